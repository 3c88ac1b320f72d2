/*
 * Shows and prints a list of patient rows that another screen has already queried. Form_Load takes
 * over the caller's record set and sorts a vector of row numbers rather than the rows themselves.
 * The grid model asks for cell texts through that vector when it needs them, and report() walks
 * the same vector, so paper and screen share one order. The opener must set testcap, testcap2 and
 * formCAPTION before it calls Form_Load.
 */
#include "pdisplay.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <algorithm>

#include "app/core/Conversions.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/RowsModel.h"

namespace reports {

namespace {
// Matches the opener's select, the model's captions and the field list in report(); all of them go
// by column position.
constexpr int kColumns = 6;

// A value of the opened rows as the list shows it and the print takes it.
base::Value cellValue(const db::Recordset& list, int row, int col) {
    const base::Value& v = list.cell(row, col);
    // A missing date stays an empty value instead of passing through the date conversion.
    if (col == 0) return v.isNull() ? base::Value() : base::Value(core::ToDate(v));
    // 8000 is also the size of the Result field in report(), so longer results are cut alike on
    // screen and on paper.
    if (col == 5) return core::ToStr(v).left(8000);
    return core::ToStr(v);
}

QString cellText(const db::Recordset& list, int row, int col) {
    // The day only: the booking's time is not shown.
    if (col == 0) return core::ToDate(list.cell(row, 0)).format(QStringLiteral("dd/mmm/yyyy"));
    return core::ToStr(cellValue(list, row, col));
}

}  // namespace

pdisplay::pdisplay(QWidget* parent)
    : ReportScreen(QStringLiteral("pdisplay"), QStringLiteral(" Testwise  Patient  List"),
                   QStringLiteral("F5: Adjust Widths"), parent) {
    hideDates();
    Frame1->setObjectName(QStringLiteral("framevisible"));
    Label1 = new QLabel(QStringLiteral("For Test"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    addFilter(QString(), Label1);
    lblcap2 = new QLabel(QStringLiteral("For Test"), this);
    lblcap2->setObjectName(QStringLiteral("lblcap2"));
    addFilter(QString(), lblcap2);
    model_ = new ui::RowsModel({"Date", "Lab No.", "Patient Name", "Age", "Sex", "Result"}, this);
    ydisplay = ui::RowsView(this, model_, {1100, 1100, 2800, 500, 500, 1000});
    ydisplay->setObjectName(QStringLiteral("ydisplay"));
    ydisplay->setMinimumSize(520, 260);
    addFilter(QString(), ydisplay);
    zvdate = addWidthBox(QStringLiteral("zvdate"), QStringLiteral("Date"), QStringLiteral("11"));
    zvLabno = addWidthBox(QStringLiteral("zvLabno"), QStringLiteral("Labno"), QStringLiteral("10"));
    zvtname = addWidthBox(QStringLiteral("zvtname"), QStringLiteral("Name"), QStringLiteral("20"));
    zvage = addWidthBox(QStringLiteral("zvage"), QStringLiteral("Age"), QStringLiteral("5"));
    zvsex = addWidthBox(QStringLiteral("zvsex"), QStringLiteral("Sex"), QStringLiteral("3"));
    zvresult =
        addWidthBox(QStringLiteral("zvresult"), QStringLiteral("Result"), QStringLiteral("20"));
    finishLoad();
}

void pdisplay::Form_Load(db::Recordset& rs) {
    setWindowTitle(formCAPTION);
    // The caller's set is taken, not copied, and then replaced with a fresh one, so the caller is
    // left with a plain empty set rather than a moved-from one.
    list_ = std::move(rs);
    rs = db::Recordset();
    const int n = list_.recordCount();
    // By day, then lab number.
    std::vector<double> days(static_cast<size_t>(n));
    std::vector<QString> labNos(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        // Sort keys are converted once per row here, not at each comparison. Dropping the time
        // makes 08:30 and 17:00 of one day equal, so the lab number decides between them.
        days[size_t(r)] = core::ToDate(list_.cell(r, 0)).datePart().serial();
        labNos[size_t(r)] = core::ToStr(list_.cell(r, 1));
    }
    order_.resize(size_t(n));
    for (int r = 0; r < n; ++r) order_[size_t(r)] = r;
    // Works on row numbers in list_. Lab numbers compare as text, so "10" comes before "9"; rows
    // of the same day and lab number keep the order they came in.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        if (days[size_t(a)] != days[size_t(b)]) return days[size_t(a)] < days[size_t(b)];
        return labNos[size_t(a)] < labNos[size_t(b)];
    });
    Label1->setText(testcap);
    lblcap2->setText(testcap2);
    // The callback reads list_ and order_ later, whenever a cell is needed, so both have to be
    // complete before this call and stay unchanged as long as the model shows them.
    model_->setRows(int(order_.size()),
                    [this](int row, int col) { return cellText(list_, order_[size_t(row)], col); });
    // Dates and lab numbers whole at the screen's font.
    ui::widenColumnsToValues(ydisplay);
}

void pdisplay::report(int outputKind) {
    std::vector<db::Field> fields{{QStringLiteral("bdate"), db::ado::Date, 8, {}},
                                  {QStringLiteral("labno"), db::ado::VarWChar, 15, {}},
                                  {QStringLiteral("PatName"), db::ado::VarWChar, 150, {}},
                                  {QStringLiteral("age"), db::ado::VarWChar, 20, {}},
                                  {QStringLiteral("sex"), db::ado::VarWChar, 6, {}},
                                  {QStringLiteral("Result"), db::ado::LongVarWChar, 8000, {}}};
    if (order_.empty()) {
        ui::msgBox(QStringLiteral("No data found"), ui::OkOnly);
        return;
    }
    // Takes values row after row, so the inner loop must follow the order of fields exactly. With
    // order_ 2, 0, 1 the third opened row is printed first.
    db::Recordset::Builder b(fields.size());
    for (int r : order_)
        for (int c = 0; c < kColumns; ++c) b.add(cellValue(list_, r, c));
    db::Recordset rs = b.finish(fields, QStringLiteral("patientlist"));
    printing::ReportColumns cols;
    printing::ColumnOptions o;
    printing::AddReportColumn(cols, QStringLiteral("Date"), QStringLiteral("Bdate"),
                              widthOf(zvdate), o);
    printing::AddReportColumn(cols, QStringLiteral("Labno"), QStringLiteral("labno"),
                              widthOf(zvLabno), o);
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("Patname"),
                              widthOf(zvtname), o);
    printing::AddReportColumn(cols, QStringLiteral("Age"), QStringLiteral("age"), widthOf(zvage),
                              o);
    printing::AddReportColumn(cols, QStringLiteral("Sex"), QStringLiteral("sex"), widthOf(zvsex),
                              o);
    printing::AddReportColumn(cols, QStringLiteral("Result"), QStringLiteral("result"),
                              widthOf(zvresult), o);
    rs.moveFirst();
    printing::ReportJob job = standardJob(rs, testcap);
    job.titles[1] = testcap2;
    run(outputKind, cols, job);
}

}  // namespace reports

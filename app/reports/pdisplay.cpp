#include "pdisplay.h"

#include <QGroupBox>
#include <QLabel>
#include <algorithm>

#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace reports {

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
    ydisplay = new ui::Grid(this);
    ydisplay->setObjectName(QStringLiteral("ydisplay"));
    ydisplay->setMinimumSize(520, 260);
    ydisplay->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addFilter(QString(), ydisplay);
    LoadFg();
    ydisplay->setRows(1);
    zvdate = addWidthBox(QStringLiteral("zvdate"), QStringLiteral("Date"), QStringLiteral("11"));
    zvLabno = addWidthBox(QStringLiteral("zvLabno"), QStringLiteral("Labno"), QStringLiteral("10"));
    zvtname = addWidthBox(QStringLiteral("zvtname"), QStringLiteral("Name"), QStringLiteral("20"));
    zvage = addWidthBox(QStringLiteral("zvage"), QStringLiteral("Age"), QStringLiteral("5"));
    zvsex = addWidthBox(QStringLiteral("zvsex"), QStringLiteral("Sex"), QStringLiteral("3"));
    zvresult =
        addWidthBox(QStringLiteral("zvresult"), QStringLiteral("Result"), QStringLiteral("20"));
    finishLoad();
}

void pdisplay::LoadFg() {
    ydisplay->setCols(6);
    ydisplay->setFixedRows(1);
    ydisplay->setFixedCols(0);
    static const char* captions[] = {"Date", "Lab No.", "Patient Name", "Age", "Sex", "Result"};
    static const int widths[] = {1100, 1100, 2800, 500, 500, 1000};
    for (int c = 0; c < 6; ++c) {
        ydisplay->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        ydisplay->setColWidth(c, widths[c]);
    }
}

void pdisplay::Form_Load(db::Recordset& rs) {
    setWindowTitle(formCAPTION);
    rows_.clear();
    for (; !rs.eof(); rs.moveNext()) {
        Row r;
        r.bdate = core::ToDate(rs.value(0));
        r.labno = core::ToStr(rs.value(1));
        r.name = core::ToStr(rs.value(2));
        r.age = core::ToStr(rs.value(3));
        r.sex = core::ToStr(rs.value(4));
        r.result = core::ToStr(rs.value(5)).left(8000);
        rows_.push_back(r);
    }
    rs.close();
    // By day, then lab number.
    std::stable_sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        if (a.bdate.datePart() != b.bdate.datePart()) return a.bdate < b.bdate;
        return a.labno < b.labno;
    });
    Label1->setText(testcap);
    lblcap2->setText(testcap2);
    ydisplay->setRedraw(false);
    ydisplay->setRows(int(rows_.size()) + 1);
    LoadFg();
    int row = 1;
    for (const Row& r : rows_) {
        // The day only: the booking's time is not shown.
        const QStringList cells{
            r.bdate.format(QStringLiteral("dd/mmm/yyyy")), r.labno, r.name, r.age, r.sex, r.result};
        for (int c = 0; c < 6; ++c) ydisplay->setTextMatrix(row, c, cells[c]);
        ++row;
    }
    // Dates and lab numbers whole at the screen's font.
    core::WidenColumnsToTexts(ydisplay);
    ydisplay->setRedraw(true);
}

void pdisplay::report(int outputKind) {
    std::vector<db::Field> fields{{QStringLiteral("bdate"), db::ado::Date, 8, {}},
                                  {QStringLiteral("labno"), db::ado::VarWChar, 15, {}},
                                  {QStringLiteral("PatName"), db::ado::VarWChar, 150, {}},
                                  {QStringLiteral("age"), db::ado::VarWChar, 20, {}},
                                  {QStringLiteral("sex"), db::ado::VarWChar, 6, {}},
                                  {QStringLiteral("Result"), db::ado::LongVarWChar, 8000, {}}};
    if (rows_.empty()) {
        ui::msgBox(QStringLiteral("No data found"), ui::OkOnly);
        return;
    }
    db::Recordset::Builder b(fields.size());
    for (const Row& r : rows_) {
        b.add(r.bdate);
        b.add(r.labno);
        b.add(r.name);
        b.add(r.age);
        b.add(r.sex);
        b.add(r.result);
    }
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

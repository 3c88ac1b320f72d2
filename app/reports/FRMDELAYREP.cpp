#include "FRMDELAYREP.h"

#include <QHash>
#include <QPushButton>

#include "app/core/Conversions.h"
#include "app/core/HoverColours.h"
#include "app/core/TextUtilities.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/datepicker/zvDate.h"
#include "controls/printframe/PrintFrame.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"

namespace reports {

FRMDELAYREP::FRMDELAYREP(QWidget* parent)
    : ReportScreen(QStringLiteral("FRMDELAYREP"), QStringLiteral("Test Delay Report"), QString(),
                   parent) {
    zvDate1->setObjectName(QStringLiteral("fromdte"));
    zvDate2->setObjectName(QStringLiteral("todte"));
    const base::DateTime today = base::DateTime::now().datePart();
    zvDate1->setValue(today);
    zvDate2->setValue(today);
    cmdok = addButton(QStringLiteral("cmdok"), QStringLiteral("Refresh Report"));
    hover_ = new core::HoverColours(this, {cmdok});
    MSHFlexGrid1 = new ui::Grid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setMinimumSize(620, 260);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setCols(4);
    MSHFlexGrid1->setRows(1);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    static const char* captions[] = {"Test_Code", "Test_Name", "Report_Time", "Test_Rate"};
    static const int widths[] = {2000, 3000, 2000, 2000};
    for (int c = 0; c < 4; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        MSHFlexGrid1->setColWidth(c, widths[c]);
    }
    addFilter(QString(), MSHFlexGrid1);
    MSHFlexGrid1->hide();
    setEscapeCloses(false);
    setF5ShowsWidths(false);
    setRemembersValues(false);
    // The print needs no refresh first: it lists the library, whatever the grid holds.
    PrintFrame1->callform = this;
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });
}

FRMDELAYREP::~FRMDELAYREP() = default;

void FRMDELAYREP::Defaultcolor() {
    hover_->Defaultcolor();
}

void FRMDELAYREP::cmdok_Click() {
    const ReportPeriod p = period();
    // The tests that carry a report time, a few of the library, read once with
    // their cells as the grid shows them; each booked row then only names its test.
    QHash<QString, std::vector<QStringList>> tests;
    {
        db::Recordset rs = openReport(
            QStringLiteral("select code, name, rptime, rate from testlib where rptime > 0"), {});
        for (; !rs.eof(); rs.moveNext()) {
            const QString code = core::ToStr(rs.value(0));
            tests[core::TrimUpper(code)].push_back({code, core::ToStr(rs.value(1)),
                                                    core::ToStr(rs.value(2)),
                                                    core::ToStr(rs.value(3))});
        }
    }
    // Every test row of the period through labtest(tdate), composite members and
    // cancelled bookings as well. A booked code finds its test as the database
    // matches codes (without case and trailing blanks), worked out once per code.
    std::vector<const QStringList*> rows;
    db::Recordset rs =
        openReport(QStringLiteral("select T.tcode from labtest T where 1 = 1") +
                       p.condition(QStringLiteral("T.tdate")) + QStringLiteral(" order by T.tdate"),
                   p.params());
    QHash<QString, const std::vector<QStringList>*> ofCode;
    rows.reserve(size_t(rs.recordCount()));
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = core::ToStr(rs.value(0));
        auto known = ofCode.constFind(code);
        if (known == ofCode.cend()) {
            const auto test = tests.constFind(core::TrimUpper(code));
            known = ofCode.insert(code, test == tests.cend() ? nullptr : &*test);
        }
        if (*known)
            for (const QStringList& cells : **known) rows.push_back(&cells);
    }
    rs.close();
    MSHFlexGrid1->setRedraw(false);
    // Every cell of every row is written again, so the cells of the last refresh
    // are reused rather than made anew.
    MSHFlexGrid1->setRows(int(rows.size()) + 1);
    static const char* captions[] = {"Test_Code", "Test_Name", "Report_Time", "Test_Rate"};
    for (int c = 0; c < 4; ++c) MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    int r = 1;
    for (const QStringList* cells : rows) {
        for (int c = 0; c < 4; ++c) MSHFlexGrid1->setTextMatrix(r, c, (*cells)[c]);
        ++r;
    }
    MSHFlexGrid1->setRedraw(true);
    if (MSHFlexGrid1->isHidden()) {
        MSHFlexGrid1->show();
        fitWindow();
    }
}

void FRMDELAYREP::report(int outputKind) {
    printing::ReportColumns cols;
    const printing::ColumnOptions o;
    printing::AddReportColumn(cols, QStringLiteral("Test Code"), QStringLiteral("code"), 15, o);
    printing::AddReportColumn(cols, QStringLiteral("Test Name"), QStringLiteral("name"), 30, o);
    printing::AddReportColumn(cols, QStringLiteral("Rate"), QStringLiteral("rate"), 10, o);
    printing::AddReportColumn(cols, QStringLiteral("Report Time"), QStringLiteral("rptime"), 25, o);
    db::Recordset rs = openReport(
        QStringLiteral("select code, name, rptime, rate from testlib where rptime > 0"), {});
    run(outputKind, cols, standardJob(rs, QStringLiteral("List of the Tests")));
}

}  // namespace reports

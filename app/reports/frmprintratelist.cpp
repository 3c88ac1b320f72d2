/*
 * Builds a screen without a date range that prints tests with their rates and bounds under their
 * heads. The constructor lays out the filters and the width boxes; printpending reads them afresh
 * at each print, so the widgets themselves are the only state carried between the two. The
 * department box has three effects: it narrows the head list, the rows printed and the wording of
 * the title. toggleWidths replaces the base screen's way of showing the width panel.
 */
#include "frmprintratelist.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "app/core/SqlDialect.h"
#include "app/printing/tabular/prnclass.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/Twips.h"

namespace reports {

frmprintratelist::frmprintratelist(QWidget* parent)
    : ReportScreen(QStringLiteral("frmprintratelist"), QStringLiteral("Print Rate List"),
                   QStringLiteral("F5: Adjust Widths"), parent) {
    hideDates();
    auto* heading = new QLabel(QStringLiteral("Print Rate List"), this);
    heading->setObjectName(QStringLiteral("Label3"));
    addFilter(QString(), heading);

    CodeBoxPick dept;
    dept.keyColumn = QStringLiteral("Code");
    dept.table = QStringLiteral("Dept");
    dept.listQuery = QStringLiteral("Select Code,name from dept");
    dept.orderColumn = QStringLiteral("Name");
    dept.orderableColumns = QStringLiteral("Code`Name");
    dept.whenEmpty = true;
    dept.nameTable = QStringLiteral("Dept");
    tdept = addCodeBox(QStringLiteral("tdept"), QStringLiteral("Department"), dept,
                       QStringLiteral("deptname"));
    // Needs tdept to exist already. The label is more than decoration: printpending takes the
    // department's name for the title from its text.
    deptname = nameLabel(tdept);

    // The head list shows the chosen department's heads; a typed head of any
    // department is taken as it is.
    CodeBoxPick head;
    head.keyColumn = QStringLiteral("code");
    head.table = QStringLiteral("testlibhead");
    head.orderColumn = QStringLiteral("code");
    head.orderableColumns = QStringLiteral("code`Name");
    // A function rather than a fixed query, so the department is read when the list is asked for,
    // not when the screen is built. With tdept holding BIO the list is limited to heads whose
    // dcode is BIO; with it blank every head is listed.
    head.listQueryNow = [this] {
        QString q = QStringLiteral("select * from testlibhead");
        if (!tdept->text().trimmed().isEmpty())
            q += QStringLiteral(" where dcode in ") + core::SqlInList(QStringList{tdept->text()});
        return q;
    };
    Text1 = addCodeBox(QStringLiteral("Text1"), QStringLiteral("Group From"), head);
    Text2 = addCodeBox(QStringLiteral("Text2"), QStringLiteral("Group To"), head);
    Text1->setPlaceholderText(QStringLiteral("(Blank to choose from start)"));
    Text2->setPlaceholderText(QStringLiteral("(Blank to choose upto end)"));

    auto* options = new QWidget(this);
    auto* row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    // Both buttons have the same parent, which makes them exclude each other; one is checked from
    // the start, so printpending needs to test Option2 alone.
    Option1 = new QRadioButton(QStringLiteral("&All"), options);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("Main Only"), options);
    Option2->setObjectName(QStringLiteral("Option2"));
    row->addWidget(Option1);
    row->addWidget(Option2);
    Option1->setChecked(true);
    addFilter(QString(), options);

    tcode = addWidthBox(QStringLiteral("tcode"), QStringLiteral("Code"), QStringLiteral("10"));
    tname = addWidthBox(QStringLiteral("tname"), QStringLiteral("Name"), QStringLiteral("20"));
    trate = addWidthBox(QStringLiteral("trate"), QStringLiteral("Rate"), QStringLiteral("6"));
    tlbound =
        addWidthBox(QStringLiteral("tlbound"), QStringLiteral("Lbound"), QStringLiteral("10"));
    tubound =
        addWidthBox(QStringLiteral("tubound"), QStringLiteral("Ubound"), QStringLiteral("10"));
    finishLoad();
}

void frmprintratelist::toggleWidths() {
    // The panel stands over the screen at a fixed place, not in the screen's flow.
    if (QLayout* l = layout(); l && l->indexOf(Frame1) >= 0) {
        // Happens on the first call only: once taken out, the panel is no longer found in the
        // layout. The layout then stops sizing it, hence adjustSize.
        l->removeWidget(Frame1);
        Frame1->adjustSize();
    }
    Frame1->move(ui::controlPixels(1000), ui::controlPixels(1000));
    Frame1->raise();
    // isHidden tells the panel's own hidden flag, whatever its parent's state, so each call flips
    // it.
    Frame1->setVisible(Frame1->isHidden());
}

void frmprintratelist::printpending(int outputKind) {
    QString title = QStringLiteral("Price List ");
    QString filter;
    db::Params params;
    if (Option2->isChecked()) filter = QStringLiteral(" and ismain='Y' ");
    // Both tables have a name column, so the head's is renamed TNAME, which is also the group
    // field below. Columns written without a table, such as rate and lcode, must exist in just one
    // of the two tables, or the server rejects them as ambiguous.
    QString sql = QStringLiteral(
        "Select testlib.code,testlib.name,rate,lbound,ubound,lcode,testlibhead.NAME AS TNAME "
        "from testlib,testlibhead where 1=1 ");
    // Values are bound by position, so each push_back must keep the order in which the question
    // marks enter the text. With From blank, To H20 and department BIO, params holds H20, BIO for
    // "lcode<=?" and "testlib.dcode=?".
    if (!Text1->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and lcode>=? ");
        params.push_back(Text1->text());
    }
    if (!Text2->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and lcode<=? ");
        params.push_back(Text2->text());
    }
    // This condition joins the two tables; without it every test would be paired with every head.
    // A test whose LCODE matches no head is left out.
    sql += QStringLiteral(" AND testlibhead.CODE=testlib.LCODE ") + filter;
    if (!tdept->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and testlib.dcode=? ");
        params.push_back(tdept->text());
        title = QStringLiteral("Price List ") + QStringLiteral(" Of ") + deptname->text();
    }
    // The head's name comes first so that rows of one TNAME group follow each other.
    sql += QStringLiteral("  order by testlibhead.NAME,testlib.code");
    db::Recordset rs = openReport(sql, params);

    printing::ReportColumns cols;
    printing::ColumnOptions o;
    o.group = QStringLiteral("TNAME");
    printing::AddReportColumn(cols, QStringLiteral("Code"), QStringLiteral("code"), widthOf(tcode),
                              o);
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("name"), widthOf(tname),
                              o);
    printing::AddReportColumn(cols, QStringLiteral("Rate"), QStringLiteral("Rate"), widthOf(trate),
                              o);
    printing::AddReportColumn(cols, QStringLiteral("Lower Bound"), QStringLiteral("Lbound"),
                              widthOf(tlbound), o);
    printing::AddReportColumn(cols, QStringLiteral("Upper Bound"), QStringLiteral("ubound"),
                              widthOf(tubound), o);
    run(outputKind, cols, standardJob(rs, title));
}

}  // namespace reports

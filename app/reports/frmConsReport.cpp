/*
 * Lists consultants from the master in a grid and prints what the grid holds, not a fresh query.
 * The refresh button reads the database, folds the address lines and phone numbers into one cell
 * each and writes plain text into the grid. Printing first copies those cells into rs_, then hands
 * that recordset to the shared report code. The grid is therefore the single source for the print:
 * changed criteria have no effect on paper until the list is refreshed. Grid columns, recordset
 * fields and headings share one column order.
 */
#include "frmConsReport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/HoverColours.h"
#include "app/printing/tabular/prnclass.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"

namespace reports {

namespace {

// Grid column positions. LoadRecordSet copies cells in this order into the fields of
// reportFields(), so a column added or moved here must be added or moved there, and in
// setHeadings, too.
enum { ReportCodeCol, ReportNameCol, ReportAddressCol, ReportContactCol, ReportColumnCount };

// Built once and then shared by each load. The field names are the ones reports() asks for when it
// adds its columns, so renaming one here means renaming it there.
const std::vector<db::Field>& reportFields() {
    // The contact field holds three full numbers and their separators.
    static const std::vector<db::Field> fields{
        {QStringLiteral("code"), db::ado::WChar, 10, {}},
        {QStringLiteral("name"), db::ado::VarWChar, 100, {}},
        {QStringLiteral("addr"), db::ado::VarWChar, 500, {}},
        {QStringLiteral("contact"), db::ado::VarWChar, 52, {}}};
    return fields;
}

}  // namespace

frmConsReport::frmConsReport(QWidget* parent)
    : ReportScreen(QStringLiteral("frmConsReport"), QStringLiteral("Consultant Report"),
                   QStringLiteral("F5: Adjusting Field Widths"), parent) {
    hideDates();
    setEscapeCloses(false);
    Frame1->setTitle(QStringLiteral("Field Length"));
    Check1 = new QCheckBox(QStringLiteral("All Consultant"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    addFilter(QString(), Check1);
    CodeBoxPick pick;
    pick.keyColumn = QStringLiteral("code");
    pick.table = QStringLiteral("ConsMast");
    pick.listQuery = QStringLiteral("select * from ConsMast");
    pick.orderColumn = QStringLiteral("code");
    pick.orderableColumns = QStringLiteral("Code`Name");
    pick.caption = QStringLiteral("Search Consultant");
    pick.whenEmpty = true;
    txtCons1 = addCodeBox(QStringLiteral("txtCons1"), QStringLiteral("From"), pick);
    txtCons2 = addCodeBox(QStringLiteral("txtCons2"), QStringLiteral("To"), pick);
    cmdok = addButton(QStringLiteral("cmdok"), QStringLiteral("&Refresh"));
    cmdok->setToolTip(QStringLiteral("Refresh Report"));
    MSHFlexGrid1 = new ui::Grid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setMinimumSize(ui::controlPixels(11800), ui::controlPixels(4000));
    // Second place in the base screen's layout, with stretch 1 so that the grid takes spare
    // height. If the layout were of another type, the grid would stay a child without a managed
    // place.
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) outer->insertWidget(1, MSHFlexGrid1, 1);

    zvTextBox1 = addWidthBox(QStringLiteral("zvTextBox1"), QStringLiteral("Consultant Code"),
                             QStringLiteral("10"));
    zvTextBox2 = addWidthBox(QStringLiteral("zvTextBox2"), QStringLiteral("Consultant Name"),
                             QStringLiteral("10"));
    zvTextBox3 =
        addWidthBox(QStringLiteral("zvTextBox3"), QStringLiteral("Address"), QStringLiteral("10"));
    zvTextBox4 = addWidthBox(QStringLiteral("zvTextBox4"), QStringLiteral("Contact Nos."),
                             QStringLiteral("10"));

    // clicked comes from the user's action, not from setChecked, so ticking the box in code does
    // not run this. That is why the constructor clears and disables both code boxes itself after
    // its setChecked(true).
    connect(Check1, &QCheckBox::clicked, this, [this](bool all) {
        for (QLineEdit* b : {txtCons1, txtCons2}) {
            b->clear();
            b->setEnabled(!all);
        }
    });
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, [this] { cmdok_Click(); });

    finishLoad();
    // Ticked at every opening, whatever was remembered.
    Check1->setChecked(true);
    for (QLineEdit* b : {txtCons1, txtCons2}) {
        b->clear();
        b->setEnabled(false);
    }
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    // A heading and three rows to start with; LoadRecordSet below turns rows 1 to 3 into three
    // records, so rs_ is filled before the first refresh.
    MSHFlexGrid1->setRows(4);
    setHeadings();
    LoadRecordSet();
    hover_ = new core::HoverColours(this, {cmdok});
}

// hover_ is null until the last step of the constructor, so an earlier call does nothing.
void frmConsReport::Defaultcolor() {
    if (hover_) hover_->Defaultcolor();
}

// The column count is set before the captions so that each has a cell to go into; caption c and
// width c belong to column c of the enum.
void frmConsReport::setHeadings() {
    const char* captions[ReportColumnCount] = {"Code", "Name", "Address", "Contact No"};
    const int widths[ReportColumnCount] = {990, 3700, 5000, 1900};
    MSHFlexGrid1->setCols(ReportColumnCount);
    for (int c = 0; c < ReportColumnCount; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, QLatin1String(captions[c]));
        MSHFlexGrid1->setColWidth(c, widths[c]);
    }
}

// Rebuilds the grid from the database. rs_ is not touched here; it catches up when reports() calls
// LoadRecordSet.
void frmConsReport::cmdok_Click() {
    ui::Grid* g = MSHFlexGrid1;
    g->clearCells();
    // Heading plus one row, which is what remains when no consultant matches. Otherwise the count
    // is raised below: 5 consultants need 6 rows.
    g->setRows(2);
    setHeadings();
    QString sql = QStringLiteral(
        "select code, name, addr1, addr2, addr3, phone1, phone2, cell from ConsMast where 1=1");
    db::Params params;
    // Both ends belong to the range, so the same code in both boxes lists just that code. The
    // codes are bound as parameters, in the order of the question marks.
    if (!Check1->isChecked()) {
        sql += QStringLiteral(" and (code >= ? and code <= ?)");
        params = {base::Value(txtCons1->text()), base::Value(txtCons2->text())};
    }
    db::Recordset rs = openReport(sql + QStringLiteral(" order by code"), params);
    if (rs.recordCount() > 0) g->setRows(rs.recordCount() + 1);
    // Each row starts from the heading's height, so the multiplications below never build on a
    // height the row had before.
    const double normal = g->rowHeight(0);
    int row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        g->setRowHeight(row, normal);
        g->setTextMatrix(row, ReportCodeCol, core::ToStr(rs.value(0)));
        g->setTextMatrix(row, ReportNameCol, core::ToStr(rs.value(1)));
        QString address = core::ToStr(rs.value(2));
        const QString addr2 = core::ToStr(rs.value(3)), addr3 = core::ToStr(rs.value(4));
        if (!addr2.trimmed().isEmpty()) {
            address += QStringLiteral("\r\n") + addr2;
            g->setRowHeight(row, g->rowHeight(row) * 2);
        }
        // The factors multiply: with a heading height of 20, a second address line makes 40, and a
        // third on top of it makes 40 * 1.5 = 60, three lines' worth.
        if (!addr3.trimmed().isEmpty()) {
            address += QStringLiteral("\r\n") + addr3;
            g->setRowHeight(row, std::round(g->rowHeight(row) * 1.5));
        }
        g->setTextMatrix(row, ReportAddressCol, address);
        QString contact = core::ToStr(rs.value(5));
        // Positions of phone2 and cell in the select list. Blank ones add no separator: "111",
        // blank and "333" give "111, 333".
        for (int f : {6, 7}) {
            const QString more = core::ToStr(rs.value(f));
            if (!more.trimmed().isEmpty()) contact += QStringLiteral(", ") + more;
        }
        g->setTextMatrix(row, ReportContactCol, contact);
        for (int c : {ReportCodeCol, ReportAddressCol, ReportContactCol})
            g->setCellAlignment(row, c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    rs.close();
    g->show();
    core::StripeGridRows(g, false);
}

// The builder takes one flat run of cells and cuts it into records of four, so the inner loop must
// go through the columns in field order. Row 0 is the heading and is left out. The constructor and
// cmdok_Click both leave at least one row under it, so moveFirst has a record to go to.
void frmConsReport::LoadRecordSet() {
    db::Recordset::Builder b(reportFields().size());
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        for (int c = 0; c < ReportColumnCount; ++c) b.add(MSHFlexGrid1->textMatrix(r, c));
    rs_ = b.finish(reportFields(), QStringLiteral("consultants"));
    rs_.moveFirst();
}

// Reads the grid again on each run, so rs_ matches what is on the screen at that moment. Each
// column finds its data by a field name from reportFields(), and takes its width from its box.
void frmConsReport::reports(int outputKind) {
    LoadRecordSet();
    printing::ReportColumns cols;
    printing::AddReportColumn(cols, QStringLiteral("Code"), QStringLiteral("code"),
                              widthOf(zvTextBox1));
    printing::AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("name"),
                              widthOf(zvTextBox2));
    printing::AddReportColumn(cols, QStringLiteral("Address"), QStringLiteral("addr"),
                              widthOf(zvTextBox3));
    printing::AddReportColumn(cols, QStringLiteral("Contact Nos."), QStringLiteral("contact"),
                              widthOf(zvTextBox4));
    printing::ReportJob job = standardJob(rs_, QStringLiteral("Consultant Report"));
    job.printpageno = true;
    run(outputKind, cols, job);
}

}  // namespace reports

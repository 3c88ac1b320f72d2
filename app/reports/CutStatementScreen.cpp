/*
 * Builds the part of a cut statement screen that both statements use: the buttons choosing
 * consultants and departments, the summary tick box, the common width boxes and the closing
 * department columns. The two pick buttons fill consultants_ and departments_, and compute hands
 * both lists with the period to ComputeCutStatement. addDepartmentColumns then turns the columns
 * of that result into report columns. The constructor does not run lightButtons or
 * addCommonWidths; they are left to the derived screen.
 */
#include "CutStatementScreen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "CutGrid.h"
#include "app/core/HoverColours.h"
#include "app/printing/tabular/prnclass.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace reports {

CutStatementScreen::CutStatementScreen(const QString& name, const QString& caption,
                                       const QString& heading, const QString& keysLabel,
                                       QWidget* parent)
    : ReportScreen(name, caption, keysLabel, parent) {
    lblHead = CutLabel(this, "lblHead", heading);
    // Position 0 puts the heading above whatever ReportScreen has already laid out.
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout())) outer->insertWidget(0, lblHead);
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Select Consultant"));
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Se&lect Department"));
    Check1 = new QCheckBox(QStringLiteral("Summary Only"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    addFilter(QString(), Check1);
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void CutStatementScreen::lightButtons() {
    hover_ = new core::HoverColours(this, {Command1, Command2}, QColor(255, 192, 128));
}

void CutStatementScreen::Defaultcolor() {
    // Does nothing until lightButtons has made hover_.
    if (hover_) hover_->Defaultcolor();
}

void CutStatementScreen::addCommonWidths() {
    txtlab = addWidthBox(QStringLiteral("txtlab"), QStringLiteral("Lab No."), QStringLiteral("10"));
    txtdate = addWidthBox(QStringLiteral("txtdate"), QStringLiteral("Date"), QStringLiteral("10"));
    txtcons = addWidthBox(QStringLiteral("txtcons"), QStringLiteral("Name"), QStringLiteral("15"));
    txtdcode = addWidthBox(QStringLiteral("txtdcode"), QStringLiteral("Dept"), QStringLiteral("5"));
    txttest = addWidthBox(QStringLiteral("txttest"), QStringLiteral("Tests"), QStringLiteral("15"));
    txttname = addWidthBox(QStringLiteral("txttname"), QStringLiteral("Test Name"), QString());
}

QStringList CutStatementScreen::pick(const char* neverCode, const char* table,
                                     const char* listQuery, const char* caption) {
    SeveralCodesPick p;
    // A code no row has, so that the list always opens.
    p.neverCode = QLatin1String(neverCode);
    p.keyColumn = QStringLiteral("Code");
    p.table = QLatin1String(table);
    p.listQuery = QLatin1String(listQuery);
    p.orderColumn = QStringLiteral("Name");
    p.orderableColumns = QStringLiteral("Code`Name");
    p.caption = QLatin1String(caption);
    return PickSeveral(this, p);
}

void CutStatementScreen::Command1_Click() {
    // The earlier choice goes before the list opens, so the codes returned replace it and are not
    // added to it.
    consultants_.clear();
    consultants_ = pick("~~~~~~~~", "ConsMast", "Select Code,Name From Consmast", "Search form");
}

void CutStatementScreen::Command2_Click() {
    // Nothing chosen: every department.
    departments_.clear();
    departments_ = pick("~~~~~~~~~~", "Dept", "Select Code,Name From Dept", "Select DepartMent");
}

std::optional<CutStatement> CutStatementScreen::compute(CutStatementKind kind) {
    // The bookings are selected by consultant, so one is required; an empty departments_ passes,
    // since the calculation reads it as every department.
    if (consultants_.isEmpty()) {
        ui::msgBox(QStringLiteral("First Select a Consultant"), ui::OkOnly);
        Command1->setFocus();
        return std::nullopt;
    }
    // Set after the check, so that the message box above does not come up under the hourglass.
    Hourglass wait;
    return ComputeCutStatement(kind, {consultants_, departments_, period()});
}

void CutStatementScreen::addDepartmentColumns(printing::ReportColumns& cols, const CutStatement& st,
                                              const printing::ColumnOptions& o,
                                              const zvTextBox* width) const {
    // A copy, so the caller's options keep their own totals and zero settings for its other
    // columns.
    printing::ColumnOptions d = o;
    d.totals = true;
    d.showzero = false;
    if (st.miscUsed)
        printing::AddReportColumn(cols, QStringLiteral("Misc."), QStringLiteral("MiscDept"),
                                  widthOf(width), d);
    // The field is the name ComputeCutStatement gave the department by its place in code order:
    // with BIO and HEM chosen, the captions BIO and HEM read d0001 and d0002.
    for (const CutStatementColumn& c : st.columns)
        printing::AddReportColumn(cols, c.dept, c.field, widthOf(width), d);
}

}  // namespace reports

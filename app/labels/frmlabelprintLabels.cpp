// The label grid of the chosen booking and the printing of its sample labels.
#include <QLineEdit>
#include <QPushButton>

#include "SampleLabelPrint.h"
#include "app/core/AppState.h"
#include "app/core/GridServices.h"
#include "app/core/Statements.h"
#include "frmlabelprint.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace labels {

namespace {

QFont webdings() {
    QFont f(QStringLiteral("Webdings"));
    f.setPointSize(12);
    return f;
}

}  // namespace

void frmlabelprint::groupgridLayout() {
    fgGroup->setRows(2);
    fgGroup->setCols(6);
    fgGroup->setFixedRows(1);
    fgGroup->setFixedCols(0);
    const char* headings[] = {"Group code", "Select",       "Group Name",
                              "Type",       "No of Labels", "IsPrinted"};
    // "No of Labels" a little wider than 1200 twips, so its heading shows whole here.
    const double widths[] = {0, 700, 2500, 0, 1350, 0};
    for (int c = 0; c < 6; ++c) {
        fgGroup->setTextMatrix(0, c, QLatin1String(headings[c]));
        fgGroup->setColWidth(c, widths[c]);
    }
    fgGroup->setRowHeight(0, 250);
    for (int c : {kGroupName, kGroupSelect, kGroupQty, kGroupType}) {
        fgGroup->setCellAlignment(0, c, Qt::AlignCenter);
        QFont f = fgGroup->cellFont(0, c);
        f.setBold(true);
        f.setPointSize(9);
        fgGroup->setCellFont(0, c, f);
    }
    fgGroup->setColAlignment(kGroupQty, Qt::AlignCenter);
    fgGroup->setColAlignment(kGroupName, Qt::AlignLeft | Qt::AlignVCenter);
}

void frmlabelprint::groupgridLoad(const QString& /*pcode*/) {
    fgGroup->clearCells();
    groupgridLayout();
    fgGroup->setCurrent(1, kGroupName);
    const std::vector<LabelChoiceRow> rows =
        LoadLabelChoices(txtlabno->text().trimmed(), gettestcodes());
    int r = 1;
    for (const LabelChoiceRow& c : rows) {
        fgGroup->setTextMatrix(r, kGroupCode, c.code);
        fgGroup->setTextMatrix(r, kGroupName, c.name);
        fgGroup->setTextMatrix(r, kGroupQty, QStringLiteral("1"));
        fgGroup->setTextMatrix(r, kGroupSelect, QString());
        fgGroup->setTextMatrix(r, kGroupType, c.type);
        fgGroup->setRows(fgGroup->rows() + 1);
        if (c.printed) groupgridcolor(r);
        ++r;
    }
    core::TrySetFocus(cmdselectAll);
}

void frmlabelprint::groupgridcolor(int row) {
    for (int c = 0; c < fgGroup->cols(); ++c) fgGroup->setCellBackColor(row, c, kPrinted);
    fgGroup->setTextMatrix(row, kGroupPrinted, QStringLiteral("1"));
}

void frmlabelprint::setGroupMark(int row, bool on) {
    fgGroup->setCellFont(row, kGroupSelect, webdings());
    fgGroup->setCellAlignment(row, kGroupSelect, Qt::AlignCenter);
    fgGroup->setTextMatrix(row, kGroupSelect, on ? QStringLiteral("a") : QString());
}

void frmlabelprint::groupClicked(int row, int col) {
    cmdprntselected->setEnabled(true);
    if (col != kGroupSelect || row < 1 || row >= fgGroup->rows() - 1) return;
    setGroupMark(row, fgGroup->textMatrix(row, kGroupSelect).trimmed().isEmpty());
}

void frmlabelprint::cmdselectAll_Click() {
    if (fgGroup->rows() > 1 && !fgGroup->textMatrix(1, kGroupName).trimmed().isEmpty())
        for (int r = 1; r < fgGroup->rows() - 1; ++r)
            if (fgGroup->textMatrix(r, kGroupSelect).trimmed().isEmpty()) setGroupMark(r, true);
    cmdprntselected->setEnabled(true);
    core::TrySetFocus(cmdprntselected);
}

void frmlabelprint::deselectAll() {
    if (fgGroup->rows() > 1 && !fgGroup->textMatrix(1, kGroupName).trimmed().isEmpty())
        for (int r = 1; r < fgGroup->rows() - 1; ++r)
            if (!fgGroup->textMatrix(r, kGroupSelect).trimmed().isEmpty())
                fgGroup->setTextMatrix(r, kGroupSelect, QString());
    core::TrySetFocus(cmdselectAll);
}

void frmlabelprint::cmdprntselected_Click() {
    QStringList codes;
    std::vector<int> fresh;
    for (int r = 1; r < fgGroup->rows(); ++r) {
        if (fgGroup->textMatrix(r, kGroupSelect).trimmed().isEmpty()) continue;
        if (fgGroup->textMatrix(r, kGroupPrinted).trimmed().isEmpty()) fresh.push_back(r);
        codes << fgGroup->textMatrix(r, kGroupCode).trimmed();
    }
    if (codes.isEmpty()) {
        ui::msgBox(QStringLiteral("No Record is selected for Printing"));
        core::TrySetFocus(cmdselectAll);
        return;
    }
    const QString labno = txtlabno->text().trimmed();
    auto writeRows = [&] {
        const base::DateTime now = core::ServerNow();
        for (int r : fresh) {
            PrintLabelRow row;
            row.labno = labno;
            row.name = txtname->text();
            row.gcode = fgGroup->textMatrix(r, kGroupCode).trimmed();
            row.pdate = now;
            row.labdate = bookingDate;
            row.lgroup = fgGroup->textMatrix(r, kGroupName);
            row.ageSex = txtage->text() + QLatin1Char('/') + txtsex->text();
            row.ltype = patientType;
            row.type = fgGroup->textMatrix(r, kGroupType).trimmed();
            row.paymentType = payMode;
            InsertPrintLabel(row);
        }
    };
    if (!printLabelforLab1(labno, codes, 1, 1, 1, false, false, {}, writeRows)) return;
    // Painted printed only now that the labels are out.
    for (int r : fresh) groupgridcolor(r);
    if (!fresh.empty() && currentRow > 0 && currentRow < Display->rows()) displaycolor(currentRow);
    cmdprntselected->setEnabled(false);
    showLabnoList(false);
}

}  // namespace labels

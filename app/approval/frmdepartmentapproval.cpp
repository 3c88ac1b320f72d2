/*
 * Maintains which users approve the test heads of a department, either head by head or for all
 * heads at once. Control runs from left to right: a click on a department lists its heads, and a
 * click on a head lists its approvers. Edit then opens the list of all users, from which clicks
 * add approvers. The chosen department and head live in the captions lbldcode and lbltcode, which
 * the save reads back. Edits stay in the fgSelUser grid until cmdsave_Click passes its codes to
 * SaveHeadApprovers.
 */
#include "frmdepartmentapproval.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <utility>
#include <vector>

#include "ApprovalControls.h"
#include "ApprovalRecords.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace approval {

namespace {

// Column numbers shared by the four grids, which all have the same two-column layout.
constexpr int kCode = 0, kName = 1;

// Two columns, "Code" and "Name", a header row and one empty row.
void layOut(ui::Grid* g, double codeWidth, double nameWidth) {
    g->clearCells();
    g->setFixedCols(0);
    g->setFixedRows(1);
    g->setCols(2);
    g->setRows(2);
    g->setTextMatrix(0, kCode, QStringLiteral("Code"));
    g->setTextMatrix(0, kName, QStringLiteral("Name"));
    // The head and user grids pass 0 for the code width; the code is still kept in the cells,
    // where the clicks and the save read it.
    g->setColWidth(kCode, codeWidth);
    g->setColWidth(kName, nameWidth);
}

// One row per pair after the header, or the one empty row when there is none.
void fill(ui::Grid* g, const std::vector<std::pair<QString, QString>>& rows) {
    // Three pairs give 4 rows, the header included. No pairs would give 1, so the minimum of 2
    // keeps the empty row that the click handlers expect.
    g->setRows(std::max<int>(2, int(rows.size()) + 1));
    for (int i = 0; i < int(rows.size()); ++i) {
        g->setTextMatrix(i + 1, kCode, rows[i].first);
        g->setTextMatrix(i + 1, kName, rows[i].second);
    }
    // A code or a name longer than its column shows whole (the grid scrolls).
    core::WidenColumnsToTexts(g);
}

// Users have no separate code, so the name fills both columns and can be read from the code column
// like a department's or a head's code.
std::vector<std::pair<QString, QString>> usersAsRows(const QStringList& users) {
    std::vector<std::pair<QString, QString>> rows;
    for (const QString& u : users) rows.emplace_back(u, u);
    return rows;
}

// Takes the first two columns of each record as code and name, so a query passed here has to
// select at least two columns.
std::vector<std::pair<QString, QString>> read(const QString& sql, const db::Params& params = {}) {
    std::vector<std::pair<QString, QString>> rows;
    for (db::Recordset rs = core::SharedConnection().query(sql, params); !rs.eof(); rs.moveNext())
        rows.emplace_back(core::ToStr(rs.value(0)), core::ToStr(rs.value(1)));
    return rows;
}

// Gives one entry for each row below the header. A blank row is not skipped: it comes through as
// an empty string.
QStringList codesOf(const ui::Grid* g) {
    QStringList codes;
    for (int r = 1; r < g->rows(); ++r) codes << g->textMatrix(r, kCode).trimmed();
    return codes;
}

// The name of the chosen department or head: a long one wraps onto a second line
// instead of running past its panel.
QLabel* nameCaption(QWidget* panel, const char* name) {
    QLabel* l = caption(panel, name, QString(), 840, 840, 1740, 540);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

}  // namespace

frmdepartmentapproval::frmdepartmentapproval(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmdepartmentapproval"));
    setWindowTitle(QStringLiteral("Test Library Approval"));
    setFixedSize(ui::twipsToPixels(11400), ui::twipsToPixels(7200));
    Picture1 = panel(this, "Picture1", 120, 120, 2700, 6000);
    Label1 = caption(Picture1, "Label1", QStringLiteral("Department"), 120, 120);
    fgdept = place<ui::Grid>(Picture1, "fgdept", 120, 480, 2460, 5400);

    Picture2 = panel(this, "Picture2", 2940, 120, 2700, 6000);
    Label2 = caption(Picture2, "Label2", QStringLiteral("Test Library Head"), 120, 120);
    Label3 = caption(Picture2, "Label3", QStringLiteral("Code"), 120, 480, 700);
    lbldcode = caption(Picture2, "lbldcode", QString(), 840, 480, 1740);
    Label4 = caption(Picture2, "Label4", QStringLiteral("Name"), 120, 840, 700);
    lbldname = nameCaption(Picture2, "lbldname");
    FgTestlib = place<ui::Grid>(Picture2, "FgTestlib", 120, 1440, 2460, 3960);
    chkalltesthead = place<QCheckBox>(Picture2, "chkalltesthead", 120, 5520, 2460, 360);
    chkalltesthead->setText(QStringLiteral("All Test Library Head"));

    Picture3 = panel(this, "Picture3", 5760, 120, 2700, 6000);
    Label5 = caption(Picture3, "Label5", QStringLiteral("Selected User"), 120, 120);
    Label6 = caption(Picture3, "Label6", QStringLiteral("Code"), 120, 480, 700);
    lbltcode = caption(Picture3, "lbltcode", QString(), 840, 480, 1740);
    Label8 = caption(Picture3, "Label8", QStringLiteral("Name"), 120, 840, 700);
    lbltname = nameCaption(Picture3, "lbltname");
    fgSelUser = place<ui::Grid>(Picture3, "fgSelUser", 120, 1440, 2460, 3780);
    cmdedit = button(Picture3, "cmdedit", QStringLiteral("Edit"), 120, 5400, 1140, 420);
    cmdsave = button(Picture3, "cmdsave", QStringLiteral("Save"), 1440, 5400, 1140, 420);

    Picture4 = panel(this, "Picture4", 8580, 120, 2700, 6000);
    Label7 = caption(Picture4, "Label7", QStringLiteral("All Users"), 120, 120);
    fgUser = place<ui::Grid>(Picture4, "fgUser", 120, 480, 2460, 4740);
    cmdHide = button(Picture4, "cmdHide", QStringLiteral("Hide"), 1440, 5400, 1140, 420);

    Label10 =
        caption(this, "Label10", QStringLiteral("F6:For Delete User In Edit Time"), 120, 6240);
    Label9 =
        caption(this, "Label9",
                QStringLiteral("Department Approvals Apply When Click Accept "
                               "Test->Settings->Perform Test->Required Test  Library Approvals"),
                120, 6600);

    auto* keys = ui::FocusKeyLayer::install(this);
    // F1 + 5 is F6. It counts only while the approvers' grid has the focus, and the key is set to
    // 0 so that it is not handled further. This path does not go through connectGuarded, so the
    // call is wrapped in guarded here.
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::F1 + 5 && fgSelUser->hasFocus()) {
            key = 0;
            ui::guarded(this, [this] { fgSelUser_F6(); });
        }
    });
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
    ui::connectGuarded(fgdept, &QTableWidget::cellClicked, this, [this] { fgdept_Click(); });
    ui::connectGuarded(FgTestlib, &QTableWidget::cellClicked, this, [this] { FgTestlib_Click(); });
    ui::connectGuarded(fgUser, &QTableWidget::cellClicked, this, [this] { fgUser_Click(); });
    // A change of the box made by choosing a department counts as a click, too.
    ui::connectGuarded(chkalltesthead, &QCheckBox::toggled, this,
                       [this] { chkalltesthead_Click(); });
    ui::connectGuarded(cmdedit, &QPushButton::clicked, this, &frmdepartmentapproval::cmdedit_Click);
    ui::connectGuarded(cmdHide, &QPushButton::clicked, this, &frmdepartmentapproval::cmdHide_Click);
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, &frmdepartmentapproval::cmdsave_Click);
    ui::guarded(this, [this] { Form_Load(); });
}

// There is no separate flag for edit mode: the enabled state of the user grid is the flag.
// cmdedit_Click turns it on, browse() and Form_Load turn it off, so enabling fgUser anywhere else
// would also permit changes.
bool frmdepartmentapproval::editing() const {
    return fgUser->isEnabled();
}

void frmdepartmentapproval::Form_Load() {
    Picture4->hide();
    fgSelUser->setEnabled(false);
    fgUser->setEnabled(false);
    Picture1->setEnabled(true);
    layOut(fgdept, 600, 1600);
    layOut(FgTestlib, 0, 1900);
    layOut(fgSelUser, 0, 1600);
    layOut(fgUser, 0, 1600);
    fill(fgdept, read(QStringLiteral("select code, name from DEPT")));
    fgdept->setFocus();
}

void frmdepartmentapproval::fgdept_Click() {
    const int row = fgdept->row();
    if (row < 1) return;
    lbldcode->setText(fgdept->textMatrix(row, kCode).trimmed());
    lbldname->setText(fgdept->textMatrix(row, kName).trimmed());
    // The head shown belonged to the department before: saving under it would
    // give this department's approvers to another department's head.
    lbltcode->clear();
    lbltname->clear();
    layOut(FgTestlib, 0, 1900);
    layOut(fgSelUser, 0, 1600);
    fill(FgTestlib, read(QStringLiteral("select code, name from testlibhead where dcode = ?"),
                         {lbldcode->text()}));
    // setChecked emits toggled only when the state changes. If the box goes on,
    // chkalltesthead_Click runs at once and clears the head captions, which are already empty at
    // this point.
    chkalltesthead->setChecked(SavedForAllHeads(lbldcode->text()));
    FgTestlib->setFocus();
}

// Approvers for all heads belong to no single head, so the chosen one is dropped. Taking the tick
// away restores nothing: a head must be clicked again before cmdsave_Click accepts the entry.
void frmdepartmentapproval::chkalltesthead_Click() {
    if (!chkalltesthead->isChecked()) return;
    lbltcode->clear();
    lbltname->clear();
}

void frmdepartmentapproval::FgTestlib_Click() {
    const int row = FgTestlib->row();
    if (row < 1) return;
    // With the box ticked, the click still lists approvers, but the head captions stay empty and
    // HeadApprovers is asked for the whole department.
    const bool all = chkalltesthead->isChecked();
    if (!all) {
        lbltcode->setText(FgTestlib->textMatrix(row, kCode).trimmed());
        lbltname->setText(FgTestlib->textMatrix(row, kName).trimmed());
    }
    layOut(fgSelUser, 0, 1600);
    fill(fgSelUser, usersAsRows(HeadApprovers(lbldcode->text(), lbltcode->text(), all)));
    fgSelUser->setFocus();
}

// Starts the editing of the approvers shown. Disabling the first two panels also disables the
// controls inside them, so neither the department nor the head can change while its approvers are
// being edited.
void frmdepartmentapproval::cmdedit_Click() {
    fgUser->setEnabled(true);
    layOut(fgUser, 0, 1600);
    QStringList users;
    // The name is selected twice because read() takes two columns; the second one is not used.
    for (const auto& [name, unused] :
         read(QStringLiteral("select username, username from Userrole")))
        users << name;
    fill(fgUser, usersAsRows(users));
    Picture1->setEnabled(false);
    Picture2->setEnabled(false);
    Picture4->show();
    fgSelUser->setEnabled(true);
    fgUser->setFocus();
}

void frmdepartmentapproval::fgUser_Click() {
    if (!editing()) return;
    const int row = fgUser->row();
    if (row < 1) return;
    const QString user = fgUser->textMatrix(row, kCode);
    if (user.trimmed().isEmpty()) return;
    // Duplicates are compared without outer blanks and regardless of case, so "ab " counts as
    // already present beside "AB".
    for (int r = 1; r < fgSelUser->rows(); ++r)
        if (fgSelUser->textMatrix(r, kCode).trimmed().toUpper() == user.trimmed().toUpper()) {
            ui::msgBox(QStringLiteral("The user traying to add is already present in the List"));
            return;
        }
    // The empty row a fresh grid shows is taken first.
    int at = fgSelUser->rows() - 1;
    // A fresh grid has 2 rows, so `at` is 1 and, if blank, row 1 takes the user. With one approver
    // there, the grid grows to 3 rows and `at` becomes 2. Once there are more rows, a blank one is
    // not reused and the user goes to the end.
    const bool freshEmptyRow = at == 1 && fgSelUser->textMatrix(1, kCode).trimmed().isEmpty();
    if (!freshEmptyRow) {
        fgSelUser->setRows(fgSelUser->rows() + 1);
        at = fgSelUser->rows() - 1;
    }
    fgSelUser->setTextMatrix(at, kCode, user);
    fgSelUser->setTextMatrix(at, kName, user);
}

void frmdepartmentapproval::fgSelUser_F6() {
    if (!editing()) return;
    const int row = fgSelUser->row();
    if (row < 1 || fgSelUser->textMatrix(row, kCode).trimmed().isEmpty()) return;
    ui::msgBox(QStringLiteral("Do you want to delete the User ") +
               fgSelUser->textMatrix(row, kCode));
    // Only the texts are emptied; the row stays in the grid, so the rows below keep their numbers
    // and codesOf returns an empty string for it.
    fgSelUser->setTextMatrix(row, kCode, QString());
    fgSelUser->setTextMatrix(row, kName, QString());
}

// Ends edit mode and unlocks the department and head panels. The approvers' grid keeps its
// contents, and cmdsave_Click disables it itself.
void frmdepartmentapproval::browse() {
    Picture4->hide();
    Picture1->setEnabled(true);
    Picture2->setEnabled(true);
    fgUser->setEnabled(false);
}

// Hiding the user list stores nothing. The changed approvers remain in their grid, and the focus
// moves to Save for the next step.
void frmdepartmentapproval::cmdHide_Click() {
    browse();
    cmdsave->setFocus();
}

void frmdepartmentapproval::cmdsave_Click() {
    const QString dcode = lbldcode->text().trimmed();
    if (dcode.isEmpty()) {
        ui::msgBox(QStringLiteral("Please Select The Department"));
        return;
    }
    const bool all = chkalltesthead->isChecked();
    // A single head is required only when the box is not ticked; for all heads the head code goes
    // to the save empty.
    if (!all && lbltcode->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Please Select The Test Library Head"));
        return;
    }
    // If the save throws, the lines after it do not run: no success message appears and edit mode
    // stays on with the entries intact.
    SaveHeadApprovers(dcode, lbltcode->text().trimmed(), all, codesOf(FgTestlib),
                      codesOf(fgSelUser));
    ui::msgBox(QStringLiteral("Data Save"));
    browse();
    fgSelUser->setEnabled(false);
}

}  // namespace approval

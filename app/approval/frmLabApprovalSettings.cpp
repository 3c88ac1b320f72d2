/*
 * Lets the user decide who may approve lab reports by moving names between two lists and storing
 * the right-hand one. The constructor builds the controls, wires the buttons and ends with
 * LoadApproverLists, which Reset runs again to drop unsaved moves. The move buttons change just
 * the two list widgets, so these hold the window's whole working state, and a new selection is
 * stored when cmdsave_Click collects the names of lstdest.
 */
#include "frmLabApprovalSettings.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ApprovalControls.h"
#include "ApprovalRecords.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Prompter.h"

namespace approval {

namespace {

// Moves the current name to the end of the other list. A list can have a current item that is not
// selected, so both are checked; without a selection nothing happens.
void moveSelected(QListWidget* from, QListWidget* to) {
    QListWidgetItem* item = from->currentItem();
    if (!item || !item->isSelected()) return;
    // takeItem removes the row but hands ownership of the item to the caller, so it is deleted
    // once its text has been added to the other list.
    to->addItem(from->takeItem(from->row(item))->text());
    delete item;
}

// Copies the texts first and clears the source last, because clear() deletes the items the texts
// are read from.
void moveEvery(QListWidget* from, QListWidget* to) {
    for (int i = 0; i < from->count(); ++i) to->addItem(from->item(i)->text());
    from->clear();
}

}  // namespace

frmLabApprovalSettings::frmLabApprovalSettings(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLabApprovalSettings"));
    setWindowTitle(QStringLiteral("Lab Report Approval Settings"));
    setFixedSize(ui::twipsToPixels(7800), ui::twipsToPixels(6000));
    Label1 = titleCaption(this, "Label1", QStringLiteral("Lab Report Approval Settings"), 240, 120);
    Label2 = caption(this, "Label2", QStringLiteral("All Users"), 240, 720);
    Label3 = caption(this, "Label3", QStringLiteral("Selected Users"), 4560, 720);
    lstsource = place<QListWidget>(this, "lstsource", 240, 1020, 3000, 4200);
    lstdest = place<QListWidget>(this, "lstdest", 4560, 1020, 3000, 4200);
    cmdmoveone = button(this, "cmdmoveone", QStringLiteral(">"), 3480, 1500, 840, 420);
    cmdmoveall = button(this, "cmdmoveall", QStringLiteral(">>"), 3480, 2100, 840, 420);
    cmdbackone = button(this, "cmdbackone", QStringLiteral("<"), 3480, 2700, 840, 420);
    cmdbackall = button(this, "cmdbackall", QStringLiteral("<<"), 3480, 3300, 840, 420);
    cmdreset = button(this, "cmdreset", QStringLiteral("Reset"), 4560, 5400, 1300, 420);
    cmdsave = button(this, "cmdsave", QStringLiteral("Save"), 6260, 5400, 1300, 420);

    closeOnEscape(this);
    ui::connectGuarded(cmdmoveone, &QPushButton::clicked, this,
                       &frmLabApprovalSettings::cmdmoveone_Click);
    ui::connectGuarded(cmdmoveall, &QPushButton::clicked, this,
                       &frmLabApprovalSettings::cmdmoveall_Click);
    ui::connectGuarded(cmdbackone, &QPushButton::clicked, this,
                       &frmLabApprovalSettings::cmdbackone_Click);
    ui::connectGuarded(cmdbackall, &QPushButton::clicked, this,
                       &frmLabApprovalSettings::cmdbackall_Click);
    ui::connectGuarded(cmdreset, &QPushButton::clicked, this,
                       &frmLabApprovalSettings::cmdreset_Click);
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this,
                       &frmLabApprovalSettings::cmdsave_Click);
    ui::guarded(this, [this] { LoadApproverLists(); });
}

// Clearing first lets Reset run this again without doubling names. The approvers are read once and
// the same list goes to OtherUsers, so both sides rest on one reading.
void frmLabApprovalSettings::LoadApproverLists() {
    lstsource->clear();
    lstdest->clear();
    const QStringList approvers = ApprovalUsers();
    lstdest->addItems(approvers);
    lstsource->addItems(OtherUsers(approvers));
}

void frmLabApprovalSettings::cmdmoveone_Click() {
    moveSelected(lstsource, lstdest);
}

void frmLabApprovalSettings::cmdmoveall_Click() {
    moveEvery(lstsource, lstdest);
}

void frmLabApprovalSettings::cmdbackone_Click() {
    moveSelected(lstdest, lstsource);
}

void frmLabApprovalSettings::cmdbackall_Click() {
    moveEvery(lstdest, lstsource);
}

void frmLabApprovalSettings::cmdreset_Click() {
    LoadApproverLists();
}

void frmLabApprovalSettings::cmdsave_Click() {
    QStringList names;
    for (int i = 0; i < lstdest->count(); ++i) names << lstdest->item(i)->text();
    SaveApprovalUsers(names);
    // An empty list leaves nobody to approve; the window stays for another choice.
    if (names.isEmpty()) return;
    ui::msgBox(QStringLiteral("Data Saved Successfully"));
    accept();
}

}  // namespace approval

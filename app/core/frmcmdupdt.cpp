/*
 * Builds a small dialog around an editable grid and binds it to the caller's rows when it is first
 * shown, so RS1 and colsdisable must be filled before then.
 */
#include "frmcmdupdt.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "UpdatableRows.h"
#include "platform/ui/Prompter.h"

namespace core {

frmcmdupdt::frmcmdupdt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmcmdupdt"));
    setWindowTitle(QStringLiteral("Updating Data"));
    auto* lay = new QVBoxLayout(this);
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    lay->addWidget(DataGrid1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Without this, Enter pressed in the dialog could click the button and hide the window in the
    // middle of an edit.
    Command1->setAutoDefault(false);
    buttons->addWidget(Command1);
    lay->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &QWidget::hide);
    resize(640, 420);
}

void frmcmdupdt::load() {
    // A null RS1 leaves loaded_ false, so a later show tries again; after one binding, a replaced
    // RS1 or colsdisable is ignored.
    if (loaded_ || !RS1) return;
    loaded_ = true;
    RS1->setLockedColumns(colsdisable);
    // The view does not own its model; RS1 keeps it alive.
    DataGrid1->setModel(RS1.get());
    DataGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Rows that cannot be traced back to their table are shown, not changed.
    if (!RS1->isUpdatable()) ui::msgBox(RS1->refusal(), ui::Exclamation);
}

void frmcmdupdt::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    load();
}

}  // namespace core

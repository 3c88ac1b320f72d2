#include "frmRemoveDup.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/InTransaction.h"
#include "app/core/TempTables.h"
#include "app/testlib/LibraryScreens.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace dbtools {

namespace {

struct Button {
    const char* name;
    const char* caption;
    const char* table;  // "" for the button that has nothing to do
    const char* key;
};

constexpr Button kButtons[] = {
    {"Command1", "Remove Duplicates from TestLib", "TESTLIB", "CODE"},
    {"Command2", "Remove Duplicates from Testlibhead", "TESTLIBHEAD", "CODE"},
    {"Command3", "Remove Duplicates from Dept", "DEPT", "CODE"},
    {"Command4", "Remove Duplicates from LABM", "LABM", "LABNO"},
    {"Command6", "Remove Duplicates from PAtient", "PATIENT", "code"},
    {"Command5", "Remove Duplicates from LAB Test", "", ""},
};

}  // namespace

bool frmRemoveDup::removeFrom(const QString& table, const QString& keyColumn) {
    if (ui::msgBox(QStringLiteral("Every ") + keyColumn +
                       QStringLiteral(" that occurs more than once in ") + table +
                       QStringLiteral(" keeps only its first row; the other rows are deleted. "
                                      "Do you want to go on?"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) != ui::Yes)
        return false;
    db::Connection& conn = core::SharedConnection();
    // The removal of each key nests in this one, so the table changes whole or not at all.
    core::InTransaction(conn, QStringLiteral("Undoing Remove Duplicates"),
                        [&] { core::RemoveDuplicates(table, keyColumn, &conn); });
    return true;
}

frmRemoveDup::frmRemoveDup(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRemoveDup"));
    setWindowTitle(QStringLiteral("Remove Duplicates"));
    auto* layout = new QVBoxLayout(this);
    for (const Button& b : kButtons) {
        QPushButton* button = testlib::NewButton(this, b.name, QLatin1String(b.caption));
        layout->addWidget(button);
        const QString table = QLatin1String(b.table), key = QLatin1String(b.key);
        if (table.isEmpty()) continue;
        ui::connectGuarded(button, &QPushButton::clicked, this,
                           [table, key] { removeFrom(table, key); });
    }
    // No Exit button: Esc closes the window, as its close box does.
    ui::FocusKeyLayer::install(this)->setEscape([this] { close(); });
}

}  // namespace dbtools

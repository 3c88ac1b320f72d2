/*
 * Lets the user pick one department, then opens the test library or the booking screen for it, as
 * the code left in the shared dialog decides. ShowDepartmentChooser sets that code before the
 * modal showing, showEvent fills the lists if needed, and the accepting handlers store the
 * department's code in chosen_, hide the dialog and branch. The visible names and a hidden combo
 * box of codes are parallel lists, so a row number must mean the same department in both.
 */
#include "frmtestType.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "LibraryScreens.h"
#include "TestLibServices.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Logs.h"
#include "frmtestlibrary.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace testlib {

frmtestType& frmtestType::shared() {
    // The QPointer turns null if the dialog is ever destroyed, so the next call builds a new one
    // instead of returning a dangling reference.
    static QPointer<frmtestType> instance;
    if (!instance) instance = new frmtestType;
    return *instance;
}

void ShowDepartmentChooser(const QString& code) {
    frmtestType& chooser = frmtestType::shared();
    chooser.code = code;
    chooser.exec();
}

frmtestType::frmtestType(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmtestType"));
    setWindowTitle(QStringLiteral("Select The Department"));
    Label1 = new QLabel(QStringLiteral("Choose Department"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Never shown: it only holds each department's code at the index its name has in List1.
    cmbseqforheadcode = new QComboBox(this);
    cmbseqforheadcode->setObjectName(QStringLiteral("cmbseqforheadcode"));
    cmbseqforheadcode->hide();
    Command1 = NewButton(this, "Command1", QStringLiteral("&OK"));
    Command2 = NewButton(this, "Command2", QStringLiteral("E&xit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(List1, 1);
    layout->addLayout(buttons);
    resize(ui::twipsToPixels(5200), ui::twipsToPixels(5200));
    setTabOrder(List1, Command1);
    setTabOrder(Command1, Command2);

    auto* keys = ui::FocusKeyLayer::install(this);
    // A key set to 0 counts as consumed. Enter is taken only while the list has the focus, so on a
    // button it stays with the button.
    keys->setKeyDown([this](int& key, int) {
        if (key == ui::vbKey::Escape) {
            key = 0;
            reject();
        } else if (key == ui::vbKey::Return && focusWidget() == List1) {
            key = 0;
            if (Command1->isEnabled()) showteststep();
        }
    });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { showteststep(); });
    connect(Command1, &QPushButton::clicked, this, &frmtestType::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmtestType::reject);
}

void frmtestType::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    load();
    List1->setFocus();
}

void frmtestType::load() {
    if (loaded_) return;
    // Set before the query, so a failed read counts as loaded too, until reject() or unload()
    // clears the flag.
    loaded_ = true;
    List1->clear();
    cmbseqforheadcode->clear();
    try {
        // Every department, in the order the database keeps them.
        db::Recordset rs = core::SharedConnection().query(QStringLiteral("SELECT * FROM DEPT"));
        // Each record adds one entry to both lists; skipping one of the two would shift the codes
        // of all later departments.
        for (; !rs.eof(); rs.moveNext()) {
            List1->addItem(core::ToStr(rs.value(QStringLiteral("name"))).toUpper());
            cmbseqforheadcode->addItem(core::ToStr(rs.value(QStringLiteral("code"))).toUpper());
        }
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmtestType"));
    }
    // No department, nothing to choose: OK and Enter wait for one.
    Command1->setEnabled(List1->count() > 0);
    if (List1->count() == 0) {
        ui::msgBox(QStringLiteral("Please Enter Some Values in Department Master"));
        return;
    }
    List1->setCurrentRow(0);
    cmbseqforheadcode->setCurrentIndex(0);
}

void frmtestType::unload() {
    hide();
    loaded_ = false;
}

void frmtestType::reject() {
    QDialog::reject();
    loaded_ = false;
}

// The name passed in is ignored: the lookup goes by the current row, so two departments of the
// same name still give their own codes.
QString frmtestType::getcodeval(const QString&) const {
    const int i = List1->currentRow();
    return i >= 0 ? cmbseqforheadcode->itemText(i) : QString();
}

void frmtestType::Command1_Click() {
    if (List1->currentRow() < 0) return;
    chosen_ = getcodeval(List1->currentItem()->text());
    // Hidden first, so that the modal chooser does not block the window opened next.
    hide();
    if (code == QLatin1String("T"))
        SHOWTESTLIBRARY();
    else
        SHOWACCEPTTEST();
}

void frmtestType::showteststep() {
    if (List1->currentRow() < 0) return;
    chosen_ = getcodeval(List1->currentItem()->text());
    hide();
    if (code == QLatin1String("T"))
        SHOWTESTLIBRARY();
    else
        SHOWACCEPTTEST();
    // Only the list is dropped; chosen_ keeps its value for chosenDepartment().
    unload();
}

void frmtestType::SHOWTESTLIBRARY() {
    auto* library = new frmtestlibrary;
    // Set before the library is shown, because its first show event runs the query that filters on
    // dcode.
    library->dcode = chosen_;
    ShowLibraryScreen(library);
}

void frmtestType::SHOWACCEPTTEST() {
    try {
        if (!LibraryActionAllowed(kAcceptTestArea, kView)) {
            ui::msgBox(QStringLiteral("Sorry, You Don't Have The Power To View Accept Test"));
            return;
        }
        // The booking screen is reached through a hook that may be unset; calling it empty would
        // fail, so the user gets a message instead.
        if (const auto& open = testLibServices().openBookingScreen)
            open(chosen_);
        else
            ui::msgBox(QStringLiteral("Not available in this version"));
    } catch (const base::Error& e) {
        ReportError(e, QStringLiteral("frmtestType"));
    }
}

}  // namespace testlib

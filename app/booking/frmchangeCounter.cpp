/*
 * Shows the stored value of the counter named by countercode and replaces it with a typed one.
 * exec loads the labels before the dialog appears, cmdReset_Click can propose a value for the PAT
 * counter, and cmdsave_Click stores the box's text and closes.
 */
#include "frmchangeCounter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CounterValues.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"

namespace booking {

frmchangeCounter::frmchangeCounter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmchangeCounter"));
    setWindowTitle(QStringLiteral("Change Counter"));
    auto* grid = new QGridLayout(this);
    auto label = [this, grid](const char* name, const char* text, int row, int col) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, col);
        return l;
    };
    label("Label1", "Change counter for", 0, 0);
    lblCounterFor = label("lblCounterFor", "", 0, 1);
    label("Label3", "Previous Value", 1, 0);
    lblPrevValue = label("lblPrevValue", "", 1, 1);
    label("Label5", "New Value", 2, 0);
    txtnewval = new QLineEdit(this);
    txtnewval->setObjectName(QStringLiteral("txtnewval"));
    grid->addWidget(txtnewval, 2, 1);
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdReset = button("cmdReset", "&Reset");
    cmdsave = button("cmdsave", "&Save");
    cmdexit = button("cmdexit", "E&xit");
    grid->addWidget(cmdReset, 3, 0);
    grid->addWidget(cmdsave, 3, 1);
    grid->addWidget(cmdexit, 3, 2);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    ui::connectGuarded(cmdReset, &QPushButton::clicked, this, &frmchangeCounter::cmdReset_Click);
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, &frmchangeCounter::cmdsave_Click);
    ui::connectGuarded(cmdexit, &QPushButton::clicked, this, [this] { reject(); });
}

// Loading hangs on exec, so countercode must be set before it is called; opening the dialog with
// show() would leave the labels empty.
int frmchangeCounter::exec() {
    Form_Load();
    return QDialog::exec();
}

void frmchangeCounter::Form_Load() {
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select cvalue from ccounter where code = ?"), {countercode});
    // For a counter without a row in ccounter the previous value is left as it was, blank in a new
    // dialog.
    if (!rs.eof()) lblPrevValue->setText(core::ToStr(rs.value(0)).trimmed());
    lblCounterFor->setText(countercode.trimmed().toUpper() == QLatin1String("PAT")
                               ? QStringLiteral("Patient Code")
                               : countercode);
}

void frmchangeCounter::cmdReset_Click() {
    if (countercode.trimmed().toUpper() != QLatin1String("PAT")) return;
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select max(code) from patient"));
    // max() over an empty patient table still returns one row, holding null, so testing for the
    // end of the rows isn't enough. The value is just put in the box; nothing is stored before
    // Save.
    if (!rs.eof() && !rs.value(0).isNull()) txtnewval->setText(core::ToStr(rs.value(0)).trimmed());
}

// The store comes before accept: if it throws, the dialog stays open with the typed value.
void frmchangeCounter::cmdsave_Click() {
    StoreCounterValue(countercode, txtnewval->text());
    accept();
}

}  // namespace booking

/*
 * Lists three counters from the table ccounter and lets the user overwrite one of them. loadform
 * fills the grid; cmdChange_Click opens the choice, choose notes the counter in chosen_ and opens
 * the entry box, and cmdok_Click asks, checks the length, stores the value and updates the grid.
 * chosen_ ties these steps together, so choose has to run before cmdok_Click. The two frames stay
 * hidden until their step comes, which keeps the user in that order.
 */
#include "frmrstcntr.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "CounterValues.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "frmlabcounter.h"
#include "platform/base/Error.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace booking {

namespace {

// code is the key in ccounter, description the text in the grid, and option the caption beside the
// entry box.
struct Counter {
    const char* code;
    const char* description;
    const char* option;
};
// The index gives the grid row: entry r sits in row r + 1, so LAB at index 2 is in row 3. Another
// entry would also need the loops that count to 3 and the row count in fg1load changed.
constexpr Counter kCounters[3] = {{"PAT", "Patient Code", "Patient Code"},
                                  {"RCP", "Receipt", "Receipt No"},
                                  {"LAB", "Lab No", "Lab No"}};

}  // namespace

void frmrstcntr::openShared(QWidget* parent) {
    static QPointer<frmrstcntr> shown;
    // exec() below runs its own event loop, so a second call can arrive while the window is open;
    // it brings that window to the front and returns at once.
    if (shown) {
        shown->raise();
        shown->activateWindow();
        return;
    }
    // The window lives on the stack for the length of exec(). The QPointer clears itself when it
    // is destroyed, so the next call builds a new one.
    frmrstcntr w(parent);
    shown = &w;
    w.exec();
}

frmrstcntr::frmrstcntr(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmrstcntr"));
    setWindowTitle(QStringLiteral("Reset Counters"));
    auto* outer = new QVBoxLayout(this);
    auto* Label1 = new QLabel(QStringLiteral("Reset Counters"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    Label1->setFont(f);
    outer->addWidget(Label1);
    fg1 = new ui::Grid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setMinimumSize(4200 / 15 + 10, 110);
    outer->addWidget(fg1);
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default in Qt, and Enter in the entry box would press
        // one of them without this.
        b->setAutoDefault(false);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    cmdChange = button("cmdChange", "Change");
    cmdlabcounter = button("cmdlabcounter", "Change Lab Counter");
    cmdexit = button("cmdexit", "Exit ");
    for (QPushButton* b : {cmdChange, cmdlabcounter, cmdexit}) buttons->addWidget(b);
    outer->addLayout(buttons);

    fraSelect = new QGroupBox(QStringLiteral("Select"), this);
    fraSelect->setObjectName(QStringLiteral("fraSelect"));
    auto* options = new QHBoxLayout(fraSelect);
    optpatient = new QRadioButton(QStringLiteral("Patient Code"), fraSelect);
    optpatient->setObjectName(QStringLiteral("optpatient"));
    OptReeipt = new QRadioButton(QStringLiteral("Receipt No"), fraSelect);
    OptReeipt->setObjectName(QStringLiteral("OptReeipt"));
    Optlabno = new QRadioButton(QStringLiteral("Lab No"), fraSelect);
    Optlabno->setObjectName(QStringLiteral("Optlabno"));
    for (QRadioButton* b : {optpatient, OptReeipt, Optlabno}) options->addWidget(b);
    optpatient->setChecked(true);
    fraSelect->hide();
    outer->addWidget(fraSelect);

    fraValue = new QGroupBox(this);
    fraValue->setObjectName(QStringLiteral("fraValue"));
    auto* value = new QHBoxLayout(fraValue);
    lblCaption = new QLabel(fraValue);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    txtnewCounter = new QLineEdit(fraValue);
    txtnewCounter->setObjectName(QStringLiteral("txtnewCounter"));
    cmdok = new QPushButton(QStringLiteral("Ok"), fraValue);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdok->setAutoDefault(false);
    value->addWidget(lblCaption);
    value->addWidget(txtnewCounter);
    value->addWidget(cmdok);
    fraValue->hide();
    outer->addWidget(fraValue);

    ui::connectGuarded(cmdChange, &QPushButton::clicked, this, &frmrstcntr::cmdChange_Click);
    // clicked also comes when the option is already checked, so the user can open the entry box
    // again for the same counter after a value was stored.
    ui::connectGuarded(optpatient, &QRadioButton::clicked, this, [this] { choose("PAT"); });
    ui::connectGuarded(OptReeipt, &QRadioButton::clicked, this, [this] { choose("RCP"); });
    ui::connectGuarded(Optlabno, &QRadioButton::clicked, this, [this] { choose("LAB"); });
    ui::connectGuarded(cmdok, &QPushButton::clicked, this, &frmrstcntr::cmdok_Click);
    ui::connectGuarded(cmdlabcounter, &QPushButton::clicked, this,
                       &frmrstcntr::cmdlabcounter_Click);
    ui::connectGuarded(cmdexit, &QPushButton::clicked, this, [this] { accept(); });
    loadform();
}

void frmrstcntr::fg1load() {
    fg1->setRows(4);
    fg1->setCols(3);
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    fg1->setTextMatrix(0, 0, QStringLiteral("Counter Code"));
    fg1->setTextMatrix(0, 1, QStringLiteral("Counter Description"));
    fg1->setTextMatrix(0, 2, QStringLiteral("Value"));
    fg1->setColWidth(0, 0);
    fg1->setColWidth(1, 2000);
    fg1->setColWidth(2, 2000);
}

// All three rows get their code, but description and value are filled only for counters found in
// the table. An empty description thus marks a counter without a record, and cmdok_Click relies on
// that.
void frmrstcntr::loadform() {
    fg1load();
    for (int r = 0; r < 3; ++r) fg1->setTextMatrix(r + 1, 0, QLatin1String(kCounters[r].code));
    db::Recordset rs =
        core::SharedConnection().query(QStringLiteral("select code, cvalue from ccounter"));
    for (; !rs.eof(); rs.moveNext()) {
        // Blanks around the code and its case do not matter: a stored pat with trailing blanks
        // becomes PAT and fills row 1. Codes outside kCounters match no row and are skipped.
        const QString code = core::ToStr(rs.value(0)).trimmed().toUpper();
        for (int r = 0; r < 3; ++r)
            if (code == QLatin1String(kCounters[r].code)) {
                fg1->setTextMatrix(r + 1, 1, QLatin1String(kCounters[r].description));
                fg1->setTextMatrix(r + 1, 2, core::ToStr(rs.value(1)));
            }
    }
}

void frmrstcntr::cmdChange_Click() {
    fraSelect->show();
    optpatient->setChecked(true);
    // setChecked does not emit clicked, so the choice is made here to match the option shown.
    choose(QStringLiteral("PAT"));
}

void frmrstcntr::choose(const QString& code) {
    for (const Counter& c : kCounters)
        if (code == QLatin1String(c.code)) lblCaption->setText(QLatin1String(c.option));
    // Emptied with each choice, so that a number typed for one counter is not stored under
    // another.
    txtnewCounter->clear();
    chosen_ = code;
    fraValue->show();
    txtnewCounter->setFocus();
}

void frmrstcntr::cmdok_Click() {
    const QString value = txtnewCounter->text();
    // No is the default button, so a stray Enter changes nothing. It clears the text but leaves
    // the box open for another try.
    if (ui::msgBox(QStringLiteral("ARE YOU SURE YOU WANT TO CHANGE THE COUNTER"),
                   ui::YesNo + ui::Question + ui::DefaultButton2) == ui::No) {
        txtnewCounter->clear();
        return;
    }
    // A text of exactly kCounterWidth characters passes. A longer one stays in the box, where it
    // can be shortened.
    if (value.size() > kCounterWidth) {
        ui::msgBox(CounterTooLongMessage(), ui::OkOnly + ui::Exclamation);
        return;
    }
    // Stored before the grid is touched: if this throws, the grid still shows the old value and
    // the box stays open.
    StoreCounterValue(chosen_, value);
    for (int r = 0; r < 3; ++r)
        if (chosen_ == QLatin1String(kCounters[r].code) && !fg1->textMatrix(r + 1, 1).isEmpty())
            fg1->setTextMatrix(r + 1, 2, value);
    fraValue->hide();
}

void frmrstcntr::cmdlabcounter_Click() {
    frmlabcounter w(this);
    w.exec();
}

}  // namespace booking

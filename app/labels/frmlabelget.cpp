/*
 * Asks for a label code and a start cell, then hands the answers to the print engine.
 * PrintLabelsForQuery drives the whole path: it sets the proposals on the dialog, calls load() to
 * show them, runs the dialog modally, reads the boxes back and fills a newlprn with them. load()
 * has to come after the proposals are set, as it copies them into the boxes once. Both Ok and
 * closing end in accept(), so the result of exec() tells nothing and is not tested.
 */
#include "frmlabelget.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "app/core/Conversions.h"
#include "app/core/KeyHandling.h"
#include "app/core/ScreenMemory.h"
#include "app/masters/LookupOrPick.h"
#include "newlprn.h"
#include "platform/ui/ProgramPrinter.h"
#include "zvTextBox.h"

namespace labels {

frmlabelget::frmlabelget(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmlabelget"));
    setWindowTitle(QStringLiteral("Label Printing"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    auto caption = [&](const char* text, int row) {
        grid->addWidget(new QLabel(QString::fromLatin1(text), this), row, 0);
    };
    caption("Label Name", 0);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    grid->addWidget(Text1, 0, 1);
    caption("Starting row", 1);
    tstrow = new zvTextBox(this);
    tstrow->setObjectName(QStringLiteral("tstrow"));
    tstrow->setIsNumeric(true);
    grid->addWidget(tstrow, 1, 1);
    caption("Starting col", 2);
    tstcol = new zvTextBox(this);
    tstcol->setObjectName(QStringLiteral("tstcol"));
    tstcol->setIsNumeric(true);
    grid->addWidget(tstcol, 2, 1);
    Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Push buttons in a QDialog are auto-default, so without this Enter in a text box could press
    // Ok.
    Command1->setAutoDefault(false);
    grid->addWidget(Command1, 3, 1);
    Text1->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, [this] {
        checkLabel();
        accept();
    });
}

// The order decides which value wins: the remembered ones come first and the proposals overwrite
// them. The start cell is overwritten each time, the label only when a code was proposed. With
// labname blank and strow 3, the remembered label stays and the row box shows 3.
void frmlabelget::load() {
    core::LoadScreenValues(this);
    if (!labname.trimmed().isEmpty()) Text1->setText(labname);
    tstcol->setText(QString::number(stcol));
    tstrow->setText(QString::number(strow));
}

void frmlabelget::checkLabel() {
    Text1->setText(PickLabelToPrint(this, Text1));
}

QString PickLabelToPrint(QWidget* form, QLineEdit* box) {
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = box->text();
    r.keyColumn = QStringLiteral("code");
    r.table = QStringLiteral("labelmast");
    r.listQuery = QStringLiteral("select code,name from labelmast");
    r.orderColumn = QStringLiteral("code");
    r.orderableColumns = QStringLiteral("code`name");
    r.caption = QStringLiteral("PLease select label to print");
    r.callingForm = form;
    r.callingControl = box;
    return masters::LookupOrPick(r);
}

bool frmlabelget::eventFilter(QObject* watched, QEvent* event) {
    // A context menu over the box takes the focus with the popup reason and must not start the
    // lookup. isVisible() keeps the lookup from starting while the dialog is hidden.
    if (watched == Text1 && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && isVisible())
        checkLabel();
    return QDialog::eventFilter(watched, event);
}

void frmlabelget::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    core::EnterAsTab(this, key);
    // Enter moves on; it never presses Ok.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return;
    // Esc is handled by the base class, which calls reject().
    QDialog::keyPressEvent(event);
}

void frmlabelget::reject() {
    // The dialog has no cancel: closing it goes on as Ok does.
    accept();
}

void PrintLabelsForQuery(const QString& labelCode, const QString& statement, int startRow,
                         int startColumn, const base::CollectionPtr& records,
                         const QString& printerName) {
    // Declared before the engine, so it is destroyed after it, also when an exception leaves the
    // function.
    const ui::ProgramPrinterKept kept;
    newlprn engine;
    QString label = labelCode;
    int row = 0;
    int column = 0;
    // A blank label is asked for too: the Print Labels screen hands on a blank
    // code until a label is named there, and printing nothing without a word
    // left its Print doing nothing.
    {
        frmlabelget dialog;
        // A start row of 0 or less is proposed as 1.
        dialog.strow = std::max(startRow, 1);
        dialog.stcol = std::max(startColumn, 1);
        dialog.labname = labelCode;
        dialog.load();
        dialog.exec();
        label = dialog.Text1->text();
        // The typed number is cut to a whole one: 2.7 gives 2.
        row = int(core::ToDbl(base::Value(dialog.tstrow->text())));
        column = int(core::ToDbl(base::Value(dialog.tstcol->text())));
        core::SaveScreenValues(&dialog);
    }
    engine.labname = label;
    engine.labquery = statement;
    engine.printerName = printerName;
    if (records) engine.collcount = *records;
    engine.strow = row;
    engine.stcol = column;
    engine.Load();
}

}  // namespace labels

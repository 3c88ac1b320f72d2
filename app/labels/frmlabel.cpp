/*
 * Lets the user pick bookings by lab number and prints their labels. Command1_Click() fills
 * chosen_, the state the two steps share; Command2_Click() drops bookings cancelled since, has a
 * printer chosen, and passes a query over the rest to PrintLabelsForQuery() with the label name
 * and start cell from the options frame. Those options apply even while the frame is hidden. The
 * constructor loads the remembered screen values and done() saves them.
 */
#include "frmlabel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "SampleLabelPrint.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/ScreenMemory.h"
#include "app/core/SqlDialect.h"
#include "app/masters/LookupOrPick.h"
#include "frmlabelget.h"
#include "platform/print/RawPrint.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvTextBox.h"

namespace labels {

frmlabel::frmlabel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmlabel"));
    setWindowTitle(QStringLiteral("Print Labels"));
    setModal(true);
    // Wide enough for the whole caption in the window's title bar.
    setMinimumWidth(ui::twipsToPixels(5400));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Print Labels"), this);
    title->setObjectName(QStringLiteral("Label5"));
    layout->addWidget(title);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a QDialog are auto-default otherwise, and Enter in one of the boxes would
        // press one of them.
        b->setAutoDefault(false);
        layout->addWidget(b);
        return b;
    };
    Command1 = button("Command1", "&Select LabNos.");
    Command2 = button("Command2", "&Print");
    Command3 = button("Command3", "E&xit");
    // Light grey, light orange for the button with the focus or under the mouse.
    setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(192, 192, 192); }"
        "QPushButton:focus, QPushButton:hover { background-color: rgb(255, 192, 128); }"));
    auto* hint = new QLabel(QStringLiteral("F5:Additonal Options"), this);
    hint->setObjectName(QStringLiteral("Label4"));
    layout->addWidget(hint);
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(Frame1);
    auto* heading = new QLabel(QStringLiteral("Addition Options"), Frame1);
    grid->addWidget(heading, 0, 0, 1, 2);
    auto caption = [&](const char* name, const char* text, int row) {
        auto* l = new QLabel(QString::fromLatin1(text), Frame1);
        l->setObjectName(QLatin1String(name));
        grid->addWidget(l, row, 0);
    };
    caption("Label1", "Label Name", 1);
    deflab = new QLineEdit(Frame1);
    deflab->setObjectName(QStringLiteral("deflab"));
    deflab->setMinimumWidth(ui::twipsToPixels(2400));
    grid->addWidget(deflab, 1, 1);
    caption("Label2", "Starting Row", 2);
    strow = new zvTextBox(Frame1);
    strow->setObjectName(QStringLiteral("strow"));
    strow->setIsNumeric(true);
    strow->setDecimalPlaces(2);
    strow->setMinimumSize(ui::twipsToPixels(1500), deflab->sizeHint().height());
    grid->addWidget(strow, 2, 1);
    caption("Label3", "Starting col", 3);
    stcol = new zvTextBox(Frame1);
    stcol->setObjectName(QStringLiteral("stcol"));
    stcol->setIsNumeric(true);
    stcol->setDecimalPlaces(2);
    stcol->setMinimumSize(ui::twipsToPixels(1500), deflab->sizeHint().height());
    grid->addWidget(stcol, 3, 1);
    caption("Label6", "Press F5 to Hide", 4);
    layout->addWidget(Frame1);
    Frame1->hide();
    // The boxes are blanked before LoadScreenValues() runs at the end; in the other order the
    // blanks would wipe whatever it puts there.
    strow->setText(QString());
    stcol->setText(QString());
    // Routes the events of the label name box through eventFilter(), which looks the name up when
    // the box is left.
    deflab->installEventFilter(this);
    connect(Command1, &QPushButton::clicked, this, &frmlabel::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmlabel::Command2_Click);
    // Goes through done() so that Exit saves the screen values too.
    connect(Command3, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    core::LoadScreenValues(this);
}

frmlabel::~frmlabel() = default;

// QDialog's accept() and reject() both end here, so Esc and the window's close button save the
// values as well as Print and Exit.
void frmlabel::done(int result) {
    core::SaveScreenValues(this);
    QDialog::done(result);
}

// The boxes take two decimals, so rounding matters: 1.5 and 2.5 both give 2, while 2.51 gives 3.
int frmlabel::startCell(const QString& text) {
    return int(std::nearbyint(core::ToDbl(base::Value(text.trimmed()))));
}

// The earlier choice is dropped first, so leaving the list without picking leaves nothing to
// print. The query tests CancelLab for null as well, since in SQL a comparison with null is not
// true and those bookings would be missing from the list.
void frmlabel::Command1_Click() {
    chosen_.clear();
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = QStringLiteral("adsfsa");  // no lab number: the list always opens
    r.keyColumn = QStringLiteral("labno");
    r.table = QStringLiteral("labm");
    // A cancelled booking takes no sample labels: it is not offered.
    r.listQuery = QStringLiteral(
        "select Labno,name,age,sex,addr1,addr2,addr3,refcon,tdate from labm,patient where "
        "labm.pcode=patient.code and (labm.CancelLab is null or labm.CancelLab <> 1)");
    r.orderColumn = QStringLiteral("Labno");
    r.orderableColumns = QStringLiteral("labno`tdate`name");
    r.caption = QStringLiteral("Select Lab No. For Labels");
    r.multiSelect = true;
    r.chosen = std::make_shared<base::Collection>();
    r.callingForm = this;
    const QString first = masters::LookupOrPick(r);
    // The returned lab number may also be in the collection, so the loop skips codes already held:
    // a return of 101 with 101 and 102 ticked gives 101, 102.
    if (!first.isEmpty()) chosen_ << first;
    // The collection counts from 1, so the last index is count() itself.
    for (int i = 1; i <= r.chosen->count(); ++i) {
        const QString code = r.chosen->item(i).toText();
        if (!code.isEmpty() && !chosen_.contains(code)) chosen_ << code;
    }
}

// Expects at least one lab number; Command2_Click() returns earlier when none is left.
QString frmlabel::labelQuery(const QStringList& labnos) {
    // In lab-number order, so the labels stand across the sheet the same way
    // on every database.
    return QStringLiteral("Select * from VIEWLABPATIENTS where labno in ") +
           core::SqlInList(labnos) + QStringLiteral(" order by labno");
}

// Asks the database again at print time, because a booking can be cancelled between picking and
// printing. An empty list gives an empty answer without a query. The numbers come back trimmed and
// in no set order.
QStringList frmlabel::cancelledAmong(const QStringList& labnos) {
    QStringList cancelled;
    if (labnos.isEmpty()) return cancelled;
    db::Recordset rs = core::SharedConnection().query(
        QStringLiteral("select labno from labm where CancelLab = 1 and labno in ") +
        core::SqlInList(labnos));
    for (; !rs.eof(); rs.moveNext()) cancelled << core::ToStr(rs.value(0)).trimmed();
    return cancelled;
}

QString frmlabel::cancelledMessage(const QStringList& labnos) {
    return QStringLiteral("The labels of canceled Lab Nos. are not printed: ") +
           labnos.join(QStringLiteral(", "));
}

// chosen_ is kept when the printer chooser is closed or the printer is refused, so Print can be
// pressed again without a new pick. With 101, 102 and 103 chosen and 102 cancelled, the message
// names 102 and the query covers 101 and 103.
void frmlabel::Command2_Click() {
    if (chosen_.isEmpty()) {
        ui::msgBox(QStringLiteral("First Select The Lab Nos."));
        Command1->setFocus();
        return;
    }
    // A booking cancelled since it was picked prints nothing.
    const QStringList cancelled = cancelledAmong(chosen_);
    QStringList printed;
    // cancelledAmong() returns trimmed numbers, so the chosen one is trimmed for the comparison
    // too, and case is ignored; the number goes into the query as it was picked.
    for (const QString& labno : chosen_)
        if (!cancelled.contains(labno.trimmed(), Qt::CaseInsensitive)) printed << labno;
    if (!cancelled.isEmpty()) ui::msgBox(cancelledMessage(cancelled));
    if (printed.isEmpty()) {
        // Every choice was cancelled, so the list is emptied and the next Print asks for a new
        // selection.
        chosen_.clear();
        Command1->setFocus();
        return;
    }
    // The labels go to a label printer, asked once a run; closing the chooser
    // prints nothing and leaves the screen as it was.
    const std::optional<QString> printer = ChooseLabelPrinter();
    if (!printer) return;
    // A raw text queue is refused here, before the screen goes, so that another
    // printer can be chosen for the same Lab Nos.
    if (const QString refused = rawprint::pageJobRefusal(*printer, false); !refused.isEmpty()) {
        ui::msgBox(refused);
        Command2->setFocus();
        return;
    }
    // Only hides the dialog, so its boxes can still be read for the print call; done() afterwards
    // saves the values and sets the result.
    hide();
    PrintLabelsForQuery(deflab->text(), labelQuery(printed), startCell(strow->text()),
                        startCell(stcol->text()), nullptr, *printer);
    done(QDialog::Accepted);
}

// Looks the typed name up in labelmast and puts the result in the box, replacing what was typed.
// Print then reads the name from there.
void frmlabel::checkLabel() {
    masters::PickRequest r;
    r.keyType = QStringLiteral("S");
    r.code = deflab->text();
    r.keyColumn = QStringLiteral("CODE");
    r.table = QStringLiteral("labelmast");
    r.listQuery = QStringLiteral("select * from labelmast");
    r.orderColumn = QStringLiteral("CODE");
    r.orderableColumns = QStringLiteral("CODE");
    r.caption = QStringLiteral("Select Label ");
    r.callingForm = this;
    r.callingControl = deflab;
    deflab->setText(masters::LookupOrPick(r));
}

// Looks the label name up when its box loses the focus. A popup such as the box's context menu
// also takes the focus, but the user has not left the box then, so that reason is skipped, as are
// an empty box and a dialog that is not visible.
bool frmlabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == deflab && event->type() == QEvent::FocusOut && isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
        !deflab->text().trimmed().isEmpty())
        checkLabel();
    // The event is passed on even after a lookup, so the box still does its own focus-out work.
    return QDialog::eventFilter(watched, event);
}

// F5 shows or hides the options frame without changing its values. Other keys go to QDialog, which
// needs them for Esc.
void frmlabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        Frame1->setVisible(!Frame1->isVisible());
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace labels

/*
 * Takes one payment against a lab number. Show loads the booking, locks the lab number and
 * proposes a receipt number; a save hands the boxes and the patient code to SavePaymentBoxes and,
 * once that succeeds, returns the form to its empty state. The patient code and the proposal are
 * kept between these steps, so Show comes before a save. Save and Preview runs the same save first
 * and prints only when it succeeded.
 */
#include "frmpayments.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PaymentEntry.h"
#include "PaymentLabels.h"
#include "PaymentServices.h"
#include "ReceiptNumbers.h"
#include "app/core/Formatting.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Settings.h"
#include "app/core/Statements.h"
#include "app/testlib/LibraryScreens.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

const QString kSaveNormal = QStringLiteral("background-color: rgb(192, 192, 192);");
const QString kSaveHighlight = QStringLiteral("background-color: rgb(255, 192, 128);");

}  // namespace

frmpayments::frmpayments(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmpayments"));
    setWindowTitle(QStringLiteral("Payment Form"));
    auto* title = new QLabel(QStringLiteral("Payment Form"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(12, 8, 200, 26);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);
    Command1 = testlib::NewButton(this, "Command1", QStringLiteral("Save"));
    Command1->setToolTip(QStringLiteral("Save"));
    Command1->setGeometry(220, 6, 80, 30);
    Command1->installEventFilter(this);
    // The doubled ampersand shows as one; a single one would be taken by Qt as a shortcut mark.
    cmdsavePreview = testlib::NewButton(this, "cmdsavePreview", QStringLiteral("Save && Preview"));
    cmdsavePreview->setToolTip(QStringLiteral("Save and Preview"));
    cmdsavePreview->setGeometry(308, 6, 130, 30);

    const int field = 120;
    PaymentCaption(this, QStringLiteral("Lab No."), 12, 48);
    tlabno = testlib::NewTextBox(this, "tlabno");
    tlabno->setGeometry(field, 48, 150, 24);
    tlabno->setMaxLength(10);
    cmdShow = testlib::NewButton(this, "cmdShow", QStringLiteral("Show"));
    cmdShow->setGeometry(field + 160, 46, 70, 28);
    cmdcancel = testlib::NewButton(this, "cmdcancel", QStringLiteral("Cancel"));
    cmdcancel->setGeometry(field + 238, 46, 80, 28);
    // Cancel is exempt from validation, so a receipt number that would be refused cannot stop the
    // user from abandoning the entry.
    ui::setCausesValidation(cmdcancel, false);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(8, 84, 430, 264);
    QWidget* p = Frame1;
    // Positions from here are relative to the frame: with its left edge at 8, a caption at 4
    // starts at 12 in the window, level with the Lab No. caption.
    PaymentCaption(p, QStringLiteral("Name"), 4, 8);
    Patname = PaymentShown(p, "Patname", field - 4, 8, 300);
    PaymentCaption(p, QStringLiteral("Date "), 4, 40);
    lblDate = PaymentShown(p, "lblDate", field - 4, 40, 120);
    PaymentCaption(p, QStringLiteral("Amount"), 4, 72);
    lblamt = PaymentShown(p, "lblamt", field - 4, 72, 120);
    PaymentCaption(p, QStringLiteral("Balance"), 4, 104);
    lblBalance = PaymentShown(p, "lblBalance", field - 4, 104, 120);
    for (QLabel* l : {lblamt, lblBalance}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PaymentCaption(p, QStringLiteral("Date"), 4, 140);
    zvDate1 = new zvDate(p);
    zvDate1->setObjectName(QStringLiteral("zvDate1"));
    zvDate1->move(field - 4, 140);
    PaymentCaption(p, QStringLiteral("Receipt  No."), 4, 172);
    TRCTNO = testlib::NewTextBox(p, "TRCTNO");
    TRCTNO->setGeometry(field - 4, 172, 150, 24);
    TRCTNO->setMaxLength(10);
    PaymentCaption(p, QStringLiteral("Pay Mode"), 4, 204);
    pmode = new QComboBox(p);
    pmode->setObjectName(QStringLiteral("pmode"));
    pmode->setGeometry(field - 4, 204, 150, 26);
    PaymentCaption(p, QStringLiteral("Amount"), 4, 236);
    tamt = testlib::NewNumberBox(p, "tamt", 2, QStringLiteral("0.00"));
    tamt->setGeometry(field - 4, 236, 150, 24);
    Frame1->setGeometry(8, 84, 430, 270);
    // The payment boxes stay hidden until cmdShow_Click has found a booking to pay against.
    Frame1->hide();

    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    Frame2->setGeometry(8, 360, 430, 106);
    PaymentCaption(Frame2, QStringLiteral("Chq No."), 4, 8);
    TCHQNO = testlib::NewTextBox(Frame2, "TCHQNO");
    TCHQNO->setGeometry(field - 4, 8, 200, 24);
    TCHQNO->setMaxLength(20);
    PaymentCaption(Frame2, QStringLiteral("Bank"), 4, 40);
    TBANK = testlib::NewTextBox(Frame2, "TBANK");
    TBANK->setGeometry(field - 4, 40, 200, 24);
    TBANK->setMaxLength(20);
    PaymentCaption(Frame2, QStringLiteral("Date"), 4, 72);
    TDATE = new zvDate(Frame2);
    TDATE->setObjectName(QStringLiteral("TDATE"));
    TDATE->move(field - 4, 72);
    Frame2->hide();
    setMinimumSize(446, 474);
    setMouseTracking(true);
    Defaultcolor();

    auto* keys = ui::FocusKeyLayer::install(this);
    // The key comes by reference, so EnterAsTab can change it before the test for Esc (27);
    // setting it to 0 marks Esc as used before the window closes.
    keys->setKeyDown([this](int& key, int) {
        core::EnterAsTab(this, key);
        if (key == 27) {
            key = 0;
            close();
        }
    });
    // The text is replaced by what PickLabNumber returns, and the answer is true in every case, so
    // this check never holds the user in the box.
    keys->setValidator(tlabno, [this](bool) {
        tlabno->setText(PickLabNumber(tlabno->text(), false, this, tlabno));
        return true;
    });
    keys->setValidator(TRCTNO, [this](bool) { return TRCTNO_Validate(); });
    ui::connectGuarded(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] { blankall(); });
    // QComboBox emits activated only for a choice by the user, not when code sets the index, so
    // filling the list below does not run pmode_Click.
    ui::connectGuarded(pmode, &QComboBox::activated, this, [this](int) { pmode_Click(); });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { save(); });
    ui::connectGuarded(cmdsavePreview, &QPushButton::clicked, this,
                       [this] { cmdsavePreview_Click(); });

    FillPayModes(pmode);
    // One reading of the server's clock serves both dates, so the payment and cheque dates start
    // equal.
    const base::DateTime now = core::ServerNow();
    zvDate1->setValue(now);
    TDATE->setValue(now);
}

void frmpayments::cmdShow_Click() {
    const QString labNo = tlabno->text().trimmed();
    const LabForPayment lab = LoadLabForPayment(labNo);
    if (!lab.found) {
        ui::msgBox(QStringLiteral("There is no booking with Lab No. ") + labNo, ui::Exclamation);
        return;
    }
    // Locked until blankall, because the save reads the lab number from this box and the patient
    // code from pcode_; editing it now could pair one booking's number with another's patient.
    tlabno->setEnabled(false);
    Patname->setText(lab.name);
    lblDate->setText(lab.date.format(QStringLiteral("dd/MMM/yy")));
    lblamt->setText(PaymentAmountText(lab.billAmount));
    lblBalance->setText(PaymentAmountText(lab.balance));
    pcode_ = lab.patientCode;
    // A new entry starts without the last one's amount and cheque.
    tamt->setText(QString());
    TCHQNO->clear();
    TBANK->clear();
    TDATE->setValue(core::ServerNow());
    pmode->setCurrentIndex(0);
    // Hidden explicitly, since setting the index in code does not run pmode_Click and a panel left
    // open by an earlier entry would stay.
    Frame2->hide();
    Frame1->show();
    // Kept apart from the box, so that the receipt check and the save can tell an untouched
    // proposal from a number the user typed.
    proposed_ = NextSeriesReceiptNo();
    TRCTNO->setText(proposed_);
}

// Returning false refuses the number. An empty box passes, as does an unused number. If 105 was
// proposed and is used by now, the box gets a fresh proposal and passes; if the user typed 90 over
// it and 90 is used, the message appears and 90 is refused.
bool frmpayments::TRCTNO_Validate() {
    const QString receipt = TRCTNO->text().trimmed();
    if (receipt.isEmpty() || !ReceiptNoUsed(receipt)) return true;
    // The number proposed was taken by another desk since: the next one is proposed.
    if (receipt == proposed_) {
        proposed_ = NextSeriesReceiptNo();
        TRCTNO->setText(proposed_);
        return true;
    }
    ui::msgBox(QStringLiteral("This Receipt Number already issued"));
    return false;
}

void frmpayments::pmode_Click() {
    // The match is exact and case-sensitive: CASH hides the cheque boxes, and any other text shows
    // them.
    Frame2->setVisible(pmode->currentText() != QLatin1String("CASH"));
}

// On false the boxes keep their contents, as blankall runs only after a successful save.
bool frmpayments::save() {
    if (!SavePaymentBoxes(
            {tlabno, zvDate1, TRCTNO, pmode, tamt, TCHQNO, TBANK, TDATE, proposed_, lblBalance},
            pcode_))
        return false;
    blankall();
    return true;
}

void frmpayments::cmdsavePreview_Click() {
    // Read before the save, because blankall empties this box; the draft receipt still needs the
    // number.
    const QString labNo = tlabno->text().trimmed();
    if (!save()) return;
    // The number the payment was saved under, which may have replaced the proposal.
    const QString receipt = TRCTNO->text().trimmed();
    // The setting is compared trimmed and upper-cased, so " w" also selects the document; with no
    // setting stored, the draft is printed.
    if (core::GetSetting(QStringLiteral("lbrcprnstyl"), QString()).trimmed().toUpper() ==
        QLatin1String("W"))
        ShowPaymentReceiptDocument(receipt, receipt, QString(), this);
    else
        PrintDraftPaymentReceipt(receipt, receipt, labNo, true, this);
}

// Leaves TRCTNO filled, although hidden: cmdsavePreview_Click reads the saved receipt number from
// it after this has run. The other payment boxes also keep their contents until the next Show
// resets them.
void frmpayments::blankall() {
    proposed_.clear();
    tlabno->clear();
    tlabno->setEnabled(true);
    Frame1->hide();
    Frame2->hide();
}

void frmpayments::Defaultcolor() {
    Command1->setStyleSheet(kSaveNormal);
}

// Colours the Save button while it has the focus or the pointer, and passes the event on so that
// the button still handles it.
bool frmpayments::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Command1) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::Enter)
            Command1->setStyleSheet(kSaveHighlight);
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Leave) Defaultcolor();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace accounts

/*
 * Lets the user pick two receipt numbers within a period and hands them to the payment printing
 * functions. The constructor lays out the controls, wires keys, validators and clicks, and then
 * restores the stored screen values. Validating a number box runs lookUpReceipt, which reads both
 * dates, may replace the typed number and fills the label beside it. An event filter on the three
 * buttons keeps their colours in step with focus and mouse, and closeEvent stores the screen
 * values again.
 */
#include "frmBalancepaymentReceipt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "BalancePayment.h"
#include "PaymentServices.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Lookups.h"
#include "app/core/ScreenMemory.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "app/testlib/LibraryScreens.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

const QString kNormal = QStringLiteral("background-color: rgb(232, 234, 240);");
const QString kHighlight = QStringLiteral("background-color: rgb(255, 192, 128);");
const QString kDosFocus = QStringLiteral("background-color: rgb(255, 128, 0);");

}  // namespace

frmBalancepaymentReceipt::frmBalancepaymentReceipt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBalancepaymentReceipt"));
    setWindowTitle(QStringLiteral("Balance Payment Report"));
    auto* title = new QLabel(QStringLiteral("Print Balance PaymentReciept"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(12, 8, 400, 26);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);
    auto caption = [this](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, y, w, 24);
    };
    zvDate1 = new zvDate(this);
    zvDate1->setObjectName(QStringLiteral("zvDate1"));
    zvDate2 = new zvDate(this);
    zvDate2->setObjectName(QStringLiteral("zvDate2"));
    // The date control sets its own width, and the rest of the layout is derived from it. At a
    // width of 120 the second date starts at 344 and the right edge is 464.
    const int dateWidth = zvDate1->width();
    caption(QStringLiteral("From Date"), 12, 44, 110);
    zvDate1->move(130, 44);
    caption(QStringLiteral("To Date"), 150 + dateWidth, 44, 70);
    zvDate2->move(224 + dateWidth, 44);
    const int right = 224 + 2 * dateWidth;
    // The edit and label come in as references to the member pointers, so this lambda assigns
    // Text1, RnoFrom and their counterparts; nothing may use them before it has run.
    auto box = [&](const char* name, const QString& text, int y, QLineEdit*& edit, QLabel*& label,
                   const char* labelName) {
        caption(text, 12, y, 116);
        edit = testlib::NewTextBox(this, name);
        edit->setGeometry(130, y, dateWidth, 24);
        edit->setMaxLength(10);
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        label->setGeometry(150 + dateWidth, y, right - 150 - dateWidth, 24);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
    };
    box("Text1", QStringLiteral("Receipt No From"), 80, Text1, RnoFrom, "RnoFrom");
    box("Text2", QStringLiteral("Receipt No. UpTo"), 112, Text2, Rnoupto, "Rnoupto");
    Command1 = testlib::NewButton(this, "Command1", QStringLiteral("Win.print"));
    Command1->setToolTip(QStringLiteral("Window Print"));
    Command4 = testlib::NewButton(this, "Command4", QStringLiteral("Preview"));
    Command4->setToolTip(QStringLiteral("Preview"));
    Command2 = testlib::NewButton(this, "Command2", QStringLiteral("Dos print"));
    Command2->setToolTip(QStringLiteral("Dos Print"));
    // The buttons share what is left after the margin of 12 and two gaps of 8. With a right edge
    // of 464 that is 436 / 3, cut to 145 pixels each.
    const int w = (right - 12 - 16) / 3;
    int x = 12;
    for (QPushButton* b : {Command1, Command4, Command2}) {
        b->setGeometry(x, 152, w, 34);
        b->installEventFilter(this);
        x += w + 8;
    }
    setMinimumSize(right + 12, 198);
    setMouseTracking(true);
    Defaultcolor();

    // Enter is offered to EnterAsTab first. Escape is set to 0 before the window closes, so the
    // key counts as used.
    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) {
        core::EnterAsTab(this, key);
        if (key == 27) {
            key = 0;
            close();
        }
    });
    // Both validators return true whatever the lookup finds, so an unknown number does not hold
    // the user in the box.
    keys->setValidator(Text1, [this](bool) {
        lookUpReceipt(Text1, RnoFrom);
        return true;
    });
    keys->setValidator(Text2, [this](bool) {
        lookUpReceipt(Text2, Rnoupto);
        return true;
    });
    ui::connectGuarded(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    ui::connectGuarded(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    ui::connectGuarded(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Load: the period comes back, the receipt numbers start empty.
    const base::DateTime now = core::ServerNow();
    // The order matters: the current time is only a default, so it goes in before the stored
    // values, and the number boxes are cleared after them so that no old number comes back.
    zvDate1->setValue(now);
    zvDate2->setValue(now);
    core::LoadScreenValues(this);
    Text1->clear();
    Text2->clear();
    core::TrySetFocus(Text1);
}

// The period limits both the pick list and the extra condition, so a change of either date changes
// which receipts can be chosen. The label is looked up from the box only after the picked number
// has been written back; done earlier, it would describe the number typed before.
void frmBalancepaymentReceipt::lookUpReceipt(QLineEdit* box, QLabel* label) {
    masters::PickRequest r;
    r.code = box->text();
    r.keyColumn = QStringLiteral("rectno");
    r.table = QStringLiteral("accounts");
    r.listQuery = BalancePaymentPickQuery(zvDate1->value(), zvDate2->value());
    r.orderColumn = QStringLiteral("Rectno");
    r.orderableColumns = QStringLiteral("Rectno`Labno`Vdate");
    r.extraCondition = BalancePaymentPickCondition(zvDate1->value(), zvDate2->value());
    r.callingForm = this;
    r.callingControl = box;
    box->setText(masters::LookupOrPick(r));
    label->setText(core::LookupWhere(QStringLiteral("rectno"), box->text(),
                                     QStringLiteral("accounts"), QStringLiteral("refno"),
                                     QStringLiteral("drcr"), QStringLiteral("C"))
                       .trimmed());
}

void frmBalancepaymentReceipt::Command1_Click() {
    // A number made up of blanks counts as missing. Only the first box is tested; the second is
    // passed on as it stands.
    if (Text1->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Receipt Number not provided for Printing"));
        return;
    }
    ShowPaymentReceiptDocument(Text1->text(), Text2->text(), QString(), this);
}

// Preview and Dos print make the same call and differ only in the flag: true here, false in
// Command2_Click.
void frmBalancepaymentReceipt::Command4_Click() {
    PrintDraftPaymentReceipt(Text1->text(), Text2->text(), QString(), true, this);
}

void frmBalancepaymentReceipt::Command2_Click() {
    PrintDraftPaymentReceipt(Text1->text(), Text2->text(), QString(), false, this);
}

void frmBalancepaymentReceipt::Defaultcolor() {
    for (QPushButton* b : {Command1, Command4, Command2}) b->setStyleSheet(kNormal);
}

void frmBalancepaymentReceipt::highlight(QPushButton* button, bool focus) {
    // All three are reset first, so at most one button is coloured at a time. kDosFocus needs both
    // the focus and Command2; the mouse over that button gives the ordinary highlight.
    Defaultcolor();
    button->setStyleSheet(focus && button == Command2 ? kDosFocus : kHighlight);
}

bool frmBalancepaymentReceipt::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button) {
        if (event->type() == QEvent::FocusIn) highlight(button, true);
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            highlight(button, false);
        // Losing the focus and the mouse leaving both reset every button. The event is then passed
        // to the base class, so the buttons still react to it as usual.
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Leave) Defaultcolor();
    }
    return QWidget::eventFilter(watched, event);
}

void frmBalancepaymentReceipt::closeEvent(QCloseEvent* event) {
    // Saved while the controls still hold their values; the constructor's LoadScreenValues is the
    // other half.
    core::SaveScreenValues(this);
    QWidget::closeEvent(event);
}

}  // namespace accounts

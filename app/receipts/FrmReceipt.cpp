/*
 * Builds the reprint form in code and turns what the user enters into one call of the receipt
 * dispatch. Leaving a number box runs a lookup over the bookings of the two dates, writes the
 * chosen number back and shows the patient's name beside it. Preview and Print both go through
 * Printrecetno, which puts the range in order first. The controls hold all the state, so the
 * constructor must create them before it connects handlers and loads the saved screen values,
 * which are stored again when the form closes.
 */
#include "FrmReceipt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ReceiptDispatch.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/KeyHandling.h"
#include "app/core/Lookups.h"
#include "app/core/ScreenMemory.h"
#include "app/core/SqlDialect.h"
#include "app/core/Statements.h"
#include "app/masters/LookupOrPick.h"
#include "app/testlib/LibraryScreens.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"

namespace receipts {

namespace {

const QString kBackground = QStringLiteral("background-color: rgb(232, 234, 240);");
const QString kButtons = QStringLiteral(
    "background-color: rgb(192, 192, 192); font-family: Arial; font-size: 9.75pt; "
    "font-weight: bold;");

// Receipt numbers as the database orders them: without regard to case or
// trailing blanks.
QString ordered(const QString& receiptNo) {
    // Only blanks at the end are dropped; a leading blank still counts in the comparison.
    QString s = receiptNo;
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s.toUpper();
}

}  // namespace

FrmReceipt::FrmReceipt(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmReceipt"));
    setWindowTitle(QStringLiteral("Print Receipt"));
    setAutoFillBackground(true);
    // In a Qt style sheet the namespace separator is written as two dashes. Naming the class keeps
    // this colour rule from applying to the child controls.
    setStyleSheet(QStringLiteral("receipts--FrmReceipt { ") + kBackground + QLatin1Char('}'));
    auto* title = new QLabel(QStringLiteral("Print Reciept"), this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setGeometry(12, 8, 400, 30);
    title->setFont(QFont(QStringLiteral("Arial"), 15, QFont::Bold));
    auto caption = [this](const char* name, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(x, y, w, 24);
    };
    zvDate1 = new zvDate(this);
    zvDate1->setObjectName(QStringLiteral("zvDate1"));
    zvDate2 = new zvDate(this);
    zvDate2->setObjectName(QStringLiteral("zvDate2"));
    // The rest of the layout follows from the width of the date control. At 120 pixels the second
    // caption starts at 270, the second date at 344, and the right edge of the contents is 464.
    const int dateWidth = zvDate1->width();
    caption("Label6", QStringLiteral("From Date"), 12, 48, 116);
    zvDate1->move(130, 48);
    caption("Label5", QStringLiteral("To Date"), 150 + dateWidth, 48, 70);
    zvDate2->move(224 + dateWidth, 48);
    const int right = 224 + 2 * dateWidth;
    // The text box and its name label are handed back through references to the member pointers,
    // so both calls must come before any line that uses those members.
    auto box = [&](const char* name, const char* captionName, const QString& text, int y,
                   QLineEdit*& edit, QLabel*& label, const char* labelName) {
        caption(captionName, text, 12, y, 116);
        edit = testlib::NewTextBox(this, name);
        edit->setGeometry(130, y, dateWidth, 24);
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        label->setGeometry(150 + dateWidth, y, right - 150 - dateWidth, 24);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
    };
    box("tfromrect", "Label2", QStringLiteral("Receipt No. From"), 84, tfromrect, RnoFrom,
        "RnoFrom");
    box("ttorectno", "Label3", QStringLiteral("Receipt No. UpTo"), 116, ttorectno, Rnoupto,
        "Rnoupto");
    // A number typed into a filled box replaces it.
    ui::selectTextOnEntry(tfromrect);
    ui::selectTextOnEntry(ttorectno);
    caption("Label4", QStringLiteral("Print Mode"), 12, 148, 116);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setGeometry(130, 148, dateWidth + 40, 24);
    Combo1->addItems(
        {QStringLiteral("CASH RECIEPT"), QStringLiteral("LAB SLIP"), QStringLiteral("BOTH")});
    Combo1->setCurrentIndex(0);
    CmdPreview = testlib::NewButton(this, "CmdPreview", QStringLiteral("Preview"));
    CmdPreview->setToolTip(QStringLiteral("Window Print"));
    Cmdprint = testlib::NewButton(this, "Cmdprint", QStringLiteral("Print"));
    Cmdprint->setToolTip(QStringLiteral("Dos Print"));
    cmdexit = testlib::NewButton(this, "cmdexit", QStringLiteral("Exit"));
    // The three buttons share the width less the left margin of 12 and two gaps of 8. With a right
    // edge of 464 each is 436 / 3 = 145 pixels wide.
    const int w = (right - 12 - 16) / 3;
    int x = 12;
    for (QPushButton* b : {CmdPreview, Cmdprint, cmdexit}) {
        b->setGeometry(x, 188, w, 34);
        b->setStyleSheet(kButtons);
        x += w + 8;
    }
    setMinimumSize(right + 12, 234);
    setMouseTracking(true);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) { core::EnterAsTab(this, key); });
    // "Exit" has no access key: Esc is its key.
    keys->setEscape([this] { cmdexit->click(); });
    // Both validators return true whatever the lookup found. They are used to fill the boxes when
    // the focus leaves, not to refuse a number.
    keys->setValidator(tfromrect, [this](bool) {
        leaveFirst();
        return true;
    });
    keys->setValidator(ttorectno, [this](bool) {
        leaveLast();
        return true;
    });
    ui::connectGuarded(CmdPreview, &QPushButton::clicked, this, [this] { Printrecetno(true); });
    ui::connectGuarded(Cmdprint, &QPushButton::clicked, this, [this] { Printrecetno(false); });
    ui::connectGuarded(cmdexit, &QPushButton::clicked, this, [this] { close(); });

    // The server's time is read once for both dates, so they start out equal.
    const base::DateTime now = core::ServerNow();
    zvDate1->setValue(now);
    zvDate2->setValue(now);
    // This comes after the controls exist and the dates have their defaults; in the other order
    // the defaults would overwrite loaded values.
    core::LoadScreenValues(this);
    // The names are filled only when a box is left.
    RnoFrom->clear();
    Rnoupto->clear();
}

// From 3 March to 5 March the limits are 3 March 0:00 and, exclusive, 6 March 0:00. Bookings with
// a blank receipt number are left out, and the outer join keeps those whose patient record is
// missing.
QString FrmReceipt::PickQuery(const base::DateTime& from, const base::DateTime& to) {
    // The range ends before the next day begins, so the last minute of the day
    // is in it.
    return QStringLiteral(
               "Select labm.rctno,labm.labno,labm.tdate,labm.patname,labm.bal,patient.Mobile  "
               "from (labm left outer join patient on labm.pcode=patient.code) Where ") +
           core::SqlTrimLen(QStringLiteral("labm.rctno")) + QStringLiteral(" > 0 and tdate>=") +
           core::SqlDateTime(core::DayStart(from)) + QStringLiteral(" and tdate< ") +
           core::SqlDateTime(core::DayStart(to).addDays(1));
}

// Returns the patient name for the number that ends up in the box. The dates are read on each
// call, so a changed range counts from the next lookup on.
QString FrmReceipt::pick(QLineEdit* box) {
    masters::PickRequest r;
    r.code = box->text();
    r.keyColumn = QStringLiteral("rctno");
    r.table = QStringLiteral("labm");
    r.listQuery = PickQuery(zvDate1->value(), zvDate2->value());
    r.orderColumn = QStringLiteral("Labm.rctno");
    r.orderableColumns = QStringLiteral("`Labm.rctno,`labno`tdate`patname`Mobile");
    r.caption = QStringLiteral("Search form");
    r.callingForm = this;
    r.callingControl = box;
    // The box takes the result before the name is looked up, because the name must belong to the
    // chosen number and not to what was typed.
    box->setText(masters::LookupOrPick(r));
    return core::LookupWhere(QStringLiteral("rctno"), box->text(), QStringLiteral("labm"),
                             QStringLiteral("patname"));
}

// A single receipt needs only one number, as an empty second box takes over the first with its
// name. A second box that is already filled is left alone.
void FrmReceipt::leaveFirst() {
    RnoFrom->setText(pick(tfromrect));
    if (ttorectno->text().trimmed().isEmpty()) {
        ttorectno->setText(tfromrect->text());
        Rnoupto->setText(RnoFrom->text());
        // Filled as the focus arrives there: the number typed next replaces it.
        if (ttorectno->hasFocus()) ttorectno->selectAll();
    }
}

void FrmReceipt::leaveLast() {
    Rnoupto->setText(pick(ttorectno));
}

void FrmReceipt::Printrecetno(bool preview) {
    // A range typed the wrong way round holds no receipt: it is turned round.
    if (!tfromrect->text().trimmed().isEmpty() && !ttorectno->text().trimmed().isEmpty() &&
        ordered(tfromrect->text()) > ordered(ttorectno->text())) {
        // The names move with their numbers, so the form shows the range that is printed: r20 to
        // R10 becomes R10 to r20. With either box blank nothing is swapped.
        const QString first = tfromrect->text(), name = RnoFrom->text();
        tfromrect->setText(ttorectno->text());
        RnoFrom->setText(Rnoupto->text());
        ttorectno->setText(first);
        Rnoupto->setText(name);
    }
    PrintReceipts(tfromrect->text(), ttorectno->text(), preview ? kPreview : kPrint,
                  core::ToStr(base::Value(Combo1->currentText())), QString());
}

// Both parts set a background colour and the later one wins, so the buttons take the form's colour
// and keep the font of kButtons.
void FrmReceipt::Defaultcolor() {
    for (QPushButton* b : {cmdexit, CmdPreview, Cmdprint}) b->setStyleSheet(kButtons + kBackground);
}

// The constructor turns mouse tracking on, so this also runs while no button is held down.
void FrmReceipt::mouseMoveEvent(QMouseEvent* event) {
    Defaultcolor();
    QWidget::mouseMoveEvent(event);
}

// The Exit button and Esc end here too, since both go through close(), so the screen values are
// saved on those ways out as well.
void FrmReceipt::closeEvent(QCloseEvent* event) {
    core::SaveScreenValues(this);
    QWidget::closeEvent(event);
}

}  // namespace receipts

/*
 * Lists the open balances of a period and takes payments against one lab number at a time.
 * cmdShow_Click copies the query's rows into the grid, gridload then sets headers and amount
 * format, and a double-click in the Detail column opens the detail of that lab number.
 * CMDADD_Click narrows the list to make room for the entry panel, and cmdshowlabno_Click loads the
 * booking and leaves pcode_ and proposed_ behind for savepayment, so it has to run before a save.
 * A successful save folds the panel but leaves the boxes filled, and the preview path prints from
 * them before blankall empties them.
 */
#include "frmbalancepayment.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "PaymentEntry.h"
#include "PaymentLabels.h"
#include "PaymentServices.h"
#include "ReceiptNumbers.h"
#include "app/core/Conversions.h"
#include "app/core/Formatting.h"
#include "app/core/GridServices.h"
#include "app/core/KeyHandling.h"
#include "app/core/Statements.h"
#include "app/testlib/LibraryScreens.h"
#include "controls/datepicker/zvDate.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/base/NumberText.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace accounts {

namespace {

// Twips of the layout, as the screen was drawn, in pixels.
constexpr int px(int twips) {
    // Whole-number division drops the remainder: 11535 gives 769, and 250 gives 16 rather than
    // 16.67. Sums of converted values therefore match only when the same calls are used on both
    // sides, as the two panel-folding methods do.
    return twips / 15;
}

// Takes its place and size in twips and converts them here. The parent owns the frame.
QFrame* panel(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setGeometry(px(x), px(y), px(w), px(h));
    return f;
}

// Unlike panel, this takes x and y in pixels. The control keeps its own width, which the
// constructor reads back to place whatever stands to the right of it.
zvDate* dateBox(QWidget* parent, const char* name, int x, int y) {
    auto* d = new zvDate(parent);
    d->setObjectName(QLatin1String(name));
    d->move(x, y);
    return d;
}

}  // namespace

frmbalancepayment::frmbalancepayment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmbalancepayment"));
    setWindowTitle(QStringLiteral("Balance Payment"));

    Picture1 = panel(this, "Picture1", 120, 120, 11535, 975);
    PaymentCaption(Picture1, QStringLiteral("From"), 10, 20, 40);
    zvDate1 = dateBox(Picture1, "zvDate1", 52, 20);
    // The rest of the bar is laid out from the real width of the date box, so a wider control
    // pushes the To box and both buttons along instead of running under them.
    const int dateWidth = zvDate1->width();
    PaymentCaption(Picture1, QStringLiteral("To"), 52 + dateWidth + 16, 20, 30);
    zvDate2 = dateBox(Picture1, "zvDate2", 52 + dateWidth + 48, 20);
    cmdShow = testlib::NewButton(Picture1, "cmdShow", QStringLiteral("Show"));
    cmdShow->setGeometry(52 + 2 * dateWidth + 64, 18, 90, 28);
    CMDADD = testlib::NewButton(Picture1, "CMDADD", QStringLiteral("Add "));
    CMDADD->setGeometry(52 + 2 * dateWidth + 164, 18, 90, 28);

    Picture2 = panel(this, "Picture2", 120, 1200, 11535, 7215);
    fg1 = new ui::Grid(Picture2);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setGeometry(8, 8, Picture2->width() - px(250), Picture2->height() - 16);
    fg1->setFixedCols(0);
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Covers the right part of Picture2: it starts at pixel 368 and is 409 wide, so both panels
    // end at 777. The list has to be narrowed whenever this panel is shown.
    Picture3 = panel(this, "Picture3", 5520, 1200, 6135, 7215);
    Picture4 = panel(Picture3, "Picture4", 120, 120, 5850, 6975);
    QWidget* p = Picture4;
    const int left = 10, field = 120;
    PaymentCaption(p, QStringLiteral("Lab No."), left, 12);
    tlabno = testlib::NewTextBox(p, "tlabno");
    tlabno->setGeometry(field, 12, 150, 24);
    tlabno->setMaxLength(10);
    cmdshowlabno = testlib::NewButton(p, "cmdshowlabno", QStringLiteral("Show"));
    cmdshowlabno->setGeometry(field + 160, 10, 80, 28);
    PaymentCaption(p, QStringLiteral("Name"), left, 48);
    LblName = PaymentShown(p, "LblName", field, 48, 250);
    PaymentCaption(p, QStringLiteral("Date "), left, 80);
    lblDate = PaymentShown(p, "lblDate", field, 80, 120);
    PaymentCaption(p, QStringLiteral("Amount"), left, 112);
    lblbillamt = PaymentShown(p, "lblbillamt", field, 112, 120);
    PaymentCaption(p, QStringLiteral("Balance"), left, 144);
    lblBalance = PaymentShown(p, "lblBalance", field, 144, 120);
    for (QLabel* l : {lblbillamt, lblBalance}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PaymentCaption(p, QStringLiteral("Date"), left, 184);
    zvDate4 = dateBox(p, "zvDate4", field, 184);
    PaymentCaption(p, QStringLiteral("Receipt  No."), left, 216);
    TRCTNO = testlib::NewTextBox(p, "TRCTNO");
    TRCTNO->setGeometry(field, 216, 150, 24);
    TRCTNO->setMaxLength(10);
    PaymentCaption(p, QStringLiteral("Pay Mode"), left, 248);
    pmode = new QComboBox(p);
    pmode->setObjectName(QStringLiteral("pmode"));
    pmode->setGeometry(field, 248, 150, 26);
    PaymentCaption(p, QStringLiteral("Amount"), left, 282);
    tamt = testlib::NewNumberBox(p, "tamt", 2, QStringLiteral("0.00"));
    tamt->setGeometry(field, 282, 150, 24);

    Frame1 = new QFrame(p);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(left - 4, 314, 370, 108);
    PaymentCaption(Frame1, QStringLiteral("Cheque No."), 4, 8);
    TCHQNO = testlib::NewTextBox(Frame1, "TCHQNO");
    TCHQNO->setGeometry(field - 6, 8, 200, 24);
    TCHQNO->setMaxLength(20);
    PaymentCaption(Frame1, QStringLiteral("Bank"), 4, 40);
    TBANK = testlib::NewTextBox(Frame1, "TBANK");
    TBANK->setGeometry(field - 6, 40, 200, 24);
    TBANK->setMaxLength(20);
    PaymentCaption(Frame1, QStringLiteral("Date"), 4, 72);
    TDATE = dateBox(Frame1, "TDATE", field - 6, 72);
    Frame1->hide();

    cmdsave = testlib::NewButton(p, "cmdsave", QStringLiteral("Save"));
    cmdPreview = testlib::NewButton(p, "cmdPreview", QStringLiteral("Save && Preview"));
    cmdpreviewonly = testlib::NewButton(p, "cmdpreviewonly", QStringLiteral("Preview"));
    cmdcancel = testlib::NewButton(p, "cmdcancel", QStringLiteral("Cancel"));
    // The four buttons share the panel's width; at 80 and 120 pixels with wider
    // gaps Cancel ran past the panel's right edge and showed cut.
    int x = left;
    // With the left edge at 10, the buttons start at 10, 92, 214 and 296, and Cancel ends at 372,
    // inside the 390 pixels of Picture4.
    for (QPushButton* b : {cmdsave, cmdPreview, cmdpreviewonly, cmdcancel}) {
        const int w = b == cmdPreview ? 116 : 76;
        b->setGeometry(x, 432, w, 30);
        x += w + 6;
    }
    ui::setCausesValidation(cmdcancel, false);
    // Picture4 lies inside Picture3 but is hidden in its own right, so showing Picture3 alone
    // would bring up an empty panel. CMDADD_Click shows both.
    Picture3->hide();
    Picture4->hide();
    // QRect's right and bottom are the last pixels inside, one less than position plus size, so
    // adding 9 leaves a margin of 8: 776 + 9 is 785 wide and 560 + 9 is 569 high.
    setMinimumSize(Picture1->geometry().right() + 9, Picture2->geometry().bottom() + 9);

    // The order in which the keyboard walks the screen. A new input has to be put in this list at
    // its place, or the chain passes it by.
    QWidget* order[] = {zvDate1, zvDate2,    cmdShow,        CMDADD,   fg1,    tlabno, cmdshowlabno,
                        zvDate4, TRCTNO,     pmode,          tamt,     TCHQNO, TBANK,  TDATE,
                        cmdsave, cmdPreview, cmdpreviewonly, cmdcancel};
    // Links neighbours in pairs, so the loop stops one short of the end; order[i + 1] would
    // otherwise read past the array.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    auto* keys = ui::FocusKeyLayer::install(this);
    keys->setKeyDown([this](int& key, int) { core::EnterAsTab(this, key); });
    // No Exit button: Esc closes the window, as its close box does.
    keys->setEscape([this] { close(); });
    // Returning true in all cases means the lab number never holds the focus back. The check works
    // by rewriting the box instead.
    keys->setValidator(tlabno, [this](bool) {
        tlabno_Validate();
        return true;
    });

    ui::connectGuarded(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    ui::connectGuarded(CMDADD, &QPushButton::clicked, this, [this] { CMDADD_Click(); });
    ui::connectGuarded(fg1, &QTableWidget::cellDoubleClicked, this,
                       [this](int r, int c) { fg1_DblClick(r, c); });
    ui::connectGuarded(cmdshowlabno, &QPushButton::clicked, this, [this] { cmdshowlabno_Click(); });
    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex. That is
    // why blankall hides the cheque frame itself after resetting the mode.
    ui::connectGuarded(pmode, &QComboBox::activated, this, [this](int) { pmode_Click(); });
    ui::connectGuarded(cmdsave, &QPushButton::clicked, this, [this] { cmdsave_Click(); });
    ui::connectGuarded(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    ui::connectGuarded(cmdpreviewonly, &QPushButton::clicked, this,
                       [this] { cmdpreviewonly_Click(); });
    ui::connectGuarded(cmdcancel, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });

    // Load.
    FillPayModes(pmode);
    // The server's time is read once, so the four boxes start from the same moment.
    const base::DateTime now = core::ServerNow();
    for (zvDate* d : {zvDate1, zvDate2, zvDate4, TDATE}) d->setValue(now);
}

void frmbalancepayment::cmdShow_Click() {
    // The period is kept apart from the date boxes because these can be changed after the list is
    // filled, while a double-click still has to ask for the period used here.
    listFrom_ = zvDate1->value();
    listTo_ = zvDate2->value();
    db::Recordset rs = OpenBalanceList(listFrom_, listTo_);
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("Data Not Found"));
        return;
    }
    fg1->setRedraw(false);
    fg1->setCols(7);
    // Row 0 holds the headers, so the grid needs one row more than the query returned and the data
    // starts at row 1. Three records make four rows.
    fg1->setRows(rs.recordCount() + 1);
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r)
        for (int c = 0; c < 7; ++c) {
            // Values are taken by position, so the query's column order must agree with the
            // k...Col constants and with the headers in gridload. Changing one means changing all
            // three.
            const base::Value& v = rs.value(c);
            QString text;
            if (c == kAmountCol || c == kBillAmountCol)
                text = base::numberText(core::ToDbl(v));
            else if (c == kDateCol)
                text = core::ToDate(v).format(QStringLiteral("dd/MMM/yyyy"));
            else
                text = core::ToStr(v).trimmed();
            fg1->setTextMatrix(r, c, text);
        }
    // Has to follow the fill, because gridload also rewrites the amounts already standing in the
    // cells.
    gridload();
    fg1->setRedraw(true);
}

void frmbalancepayment::gridload() {
    static const char* headers[] = {"Detail",      "Lab No", "Name",        "Amount",
                                    "Bill Amount", "Date",   "Patient Code"};
    // A width of 0 keeps bill amount, date and patient code in the grid without giving them room
    // on the screen.
    static const int widths[] = {700, 1500, 2500, 1500, 0, 0, 0};
    fg1->setCols(7);
    for (int c = 0; c < 7; ++c) {
        fg1->setTextMatrix(0, c, QLatin1String(headers[c]));
        fg1->setColWidth(c, widths[c]);
    }
    fg1->setColAlignment(kAmountCol, Qt::AlignRight | Qt::AlignVCenter);
    convertDoubleToMyformat();
}

// Reads each amount back from its cell and writes it again in the payment format. It starts at row
// 1 so that the header is not turned into a number, and a grid with only a header is left alone.
void frmbalancepayment::convertDoubleToMyformat() {
    for (int r = 1; r < fg1->rows(); ++r)
        fg1->setTextMatrix(r, kAmountCol,
                           PaymentAmountText(core::ToDbl(fg1->textMatrix(r, kAmountCol))));
}

void frmbalancepayment::fg1_DblClick(int row, int column) {
    // Only the Detail cell of a data row reacts. The row test keeps the header's text from being
    // used as a lab number.
    if (column != kDetailCol || row < 1 || row >= fg1->rows()) return;
    OpenBalanceDetail(fg1->textMatrix(row, kLabNoCol), listFrom_, listTo_, this);
}

void frmbalancepayment::CMDADD_Click() {
    if (!PaymentActionAllowed(1)) {
        ui::msgBox(QStringLiteral("You are not authorized to take payments"));
        return;
    }
    // The panel is opened before the focus is set, since a box inside a hidden frame cannot take
    // it. Blanking comes after the rights check, so a refused user loses nothing already typed.
    LOADTRANSANCTIONPART();
    blankall();
    cmdshowlabno->setVisible(true);
    Picture4->setVisible(true);
    core::TrySetFocus(tlabno);
    newEntry_ = true;
}

void frmbalancepayment::tlabno_Validate() {
    // The box takes whatever number the picker returns, so later steps read the picked number and
    // not the typed one.
    tlabno->setText(PickLabNumber(tlabno->text(), true, this, tlabno));
}

void frmbalancepayment::cmdshowlabno_Click() {
    const QString labNo = tlabno->text().trimmed();
    const LabForPayment lab = LoadLabForPayment(labNo);
    if (!lab.found) {
        // A payment needs a booking to stand against.
        ui::msgBox(QStringLiteral("There is no booking with Lab No. ") + labNo, ui::Exclamation);
        tlabno->setEnabled(true);
        core::TrySetFocus(tlabno);
        return;
    }
    // The lab number is locked once its booking is shown, so that the name, balance and pcode_
    // below keep belonging to the number that will be saved. blankall unlocks it.
    tlabno->setEnabled(false);
    LblName->setText(lab.name);
    lblDate->setText(lab.date.format(QStringLiteral("dd/MMM/yy")));
    lblbillamt->setText(PaymentAmountText(lab.billAmount));
    lblBalance->setText(PaymentAmountText(lab.balance));
    pcode_ = lab.patientCode;
    Picture4->setVisible(true);
    // Kept beside the box because the user may overtype the receipt number. Both the box and the
    // proposal go to SavePaymentBoxes.
    proposed_ = NextSeriesReceiptNo();
    TRCTNO->setText(proposed_);
    core::TrySetFocus(tamt);
}

void frmbalancepayment::pmode_Click() {
    // The comparison ignores case and outer spaces, so "Cash " counts as cash. Any other mode
    // brings up the cheque fields. Hiding the frame does not empty them; blankall does that.
    if (pmode->currentText().trimmed().toUpper() == QLatin1String("CASH")) {
        Frame1->hide();
    } else {
        Frame1->show();
        core::TrySetFocus(TDATE);
    }
}

// Returns false with the panel still open when the save is refused. On success it folds the panel
// but does not clear the boxes, which leaves TRCTNO readable for cmdPreview_Click; clearing is up
// to the caller.
bool frmbalancepayment::savepayment() {
    if (!SavePaymentBoxes(
            {tlabno, zvDate4, TRCTNO, pmode, tamt, TCHQNO, TBANK, TDATE, proposed_, lblBalance},
            pcode_))
        return false;
    UNLOADTRANSANCTIONPART();
    return true;
}

void frmbalancepayment::cmdsave_Click() {
    // A refused save keeps what was typed.
    if (!savepayment()) return;
    blankall();
    core::TrySetFocus(CMDADD);
}

void frmbalancepayment::cmdPreview_Click() {
    const QString labNo = tlabno->text().trimmed();
    if (!savepayment()) return;
    // The number the payment was saved under, which may have replaced the proposal.
    printbill(TRCTNO->text().trimmed(), labNo);
    // Must come after the printing, because it empties the receipt number that printbill was
    // given.
    blankall();
}

void frmbalancepayment::cmdpreviewonly_Click() {
    const QString receipt = TRCTNO->text().trimmed(), labNo = tlabno->text().trimmed();
    // Only a receipt that was taken for this lab number prints.
    if (receipt.isEmpty() || !ReceiptOfLab(receipt, labNo)) {
        ui::msgBox(QStringLiteral("No Details found for Receipt"));
        return;
    }
    printbill(receipt, labNo);
}

void frmbalancepayment::cmdcancel_Click() {
    // Only folds the panel. What was typed stays in the hidden boxes until the next Add blanks
    // them.
    UNLOADTRANSANCTIONPART();
}

void frmbalancepayment::printbill(const QString& receiptNo, const QString& labNo) {
    PrintPaymentReceipt(receiptNo, receiptNo, labNo, this);
}

// Brings the entry panel back to its starting values. The proposal is cleared together with the
// receipt box, so an old proposal cannot be paired with a new entry.
void frmbalancepayment::blankall() {
    proposed_.clear();
    tlabno->clear();
    tlabno->setEnabled(true);
    for (QLabel* l : {LblName, lblDate, lblbillamt, lblBalance}) l->clear();
    zvDate4->setValue(core::ServerNow());
    TRCTNO->clear();
    tamt->setText(QString());
    pmode->setCurrentIndex(0);
    Frame1->hide();
    // A new entry never carries the last one's cheque.
    TCHQNO->clear();
    TBANK->clear();
    TDATE->setValue(core::ServerNow());
}

void frmbalancepayment::enabledisable(bool enabled) {
    tlabno->setEnabled(enabled);
    TRCTNO->setEnabled(enabled);
}

void frmbalancepayment::LOADTRANSANCTIONPART() {
    // Without this test a second Add would narrow the list twice. isHidden looks at the panel's
    // own flag, so it answers correctly even when the window itself is not on the screen.
    if (!Picture3->isHidden()) return;
    Picture3->show();
    // The list shrinks from 769 to 769 - 409 - 6 = 354 pixels. It then ends at 362, just left of
    // the panel at 368, and the grid inside becomes 338 wide.
    Picture2->resize(Picture2->width() - Picture3->width() - px(100), Picture2->height());
    fg1->resize(Picture2->width() - px(250), fg1->height());
}

void frmbalancepayment::UNLOADTRANSANCTIONPART() {
    // Widening a list that was never narrowed would push it past the window, so a folded panel
    // ends the call.
    if (Picture3->isHidden()) return;
    Picture3->hide();
    // The exact reverse of the narrowing: 409 + 354 + 6 gives 769 again. The two formulas have to
    // change together.
    Picture2->resize(Picture3->width() + Picture2->width() + px(100), Picture2->height());
    fg1->resize(Picture2->width() - px(250), fg1->height());
}

}  // namespace accounts

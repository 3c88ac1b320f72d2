/*
 * Holds the common part of the dialogs that edit one label item. exec() has the derived dialog
 * fill the boxes through load(), and leaving the caption, left or top box runs checkBox() on it.
 * Exit runs the same checks again, replaces the row in the caller's table with the boxes' values
 * and the columns the derived dialog adds, then calls handBack() and closes. The flags
 * inFontDialog_ and refusing_ keep focus changes made by the dialog itself from being taken for
 * the user's.
 */
#include "LabelItemEntry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/InTransaction.h"
#include "app/core/RowSave.h"
#include "app/core/Statements.h"
#include "app/core/TextUtilities.h"
#include "platform/ui/ErrorBarrier.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"
#include "zvTextBox.h"

namespace labels {

namespace {

// Starts at 0 with two decimals; `negative` is true for the top and left boxes only, as a width,
// height or character count has no use for a minus sign.
zvTextBox* numberBox(QWidget* parent, const char* name, bool negative) {
    auto* box = new zvTextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setIsNumeric(true);
    box->setDecimalPlaces(2);
    // A dragged item may stand partly outside the label; its place is kept.
    box->setAllowNegative(negative);
    box->setText(QStringLiteral("0"));
    // As tall as a text box beside it, so its digits show whole.
    box->setMinimumSize(ui::twipsToPixels(1200), QLineEdit().sizeHint().height());
    return box;
}

// Both the checks and the saved columns read a box through here, so a place is judged on the value
// that is stored.
double number(const zvTextBox* box) {
    return core::ToDbl(base::Value(box->text()));
}

}  // namespace

LabelItemEntry::LabelItemEntry(const char* name, const char* title, const char* captionText,
                               const char* exitCaption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QLatin1String(name));
    setWindowTitle(QLatin1String(title));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Label Parameters In Inches ::"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    grid_ = new QGridLayout(Frame1);
    auto row = [&](const char* caption, QWidget* box, int r) {
        grid_->addWidget(new QLabel(QLatin1String(caption), Frame1), r, 0);
        grid_->addWidget(box, r, 1);
    };
    lcaption = new QLineEdit(Frame1);
    lcaption->setObjectName(QStringLiteral("lcaption"));
    lcaption->setMinimumWidth(ui::twipsToPixels(3000));
    ftext = new QLineEdit(Frame1);
    ftext->setObjectName(QStringLiteral("ftext"));
    ltop = numberBox(Frame1, "ltop", true);
    lleft = numberBox(Frame1, "lleft", true);
    lwidth = numberBox(Frame1, "lwidth", false);
    lheight = numberBox(Frame1, "lheight", false);
    tnochar = numberBox(Frame1, "tnochar", false);
    // A count of characters is whole, so this overrides the two decimals numberBox() sets.
    tnochar->setDecimalPlaces(0);
    // Rows 0 to 6 of the grid are taken here; a derived dialog that adds rows through frameGrid()
    // starts at row 7.
    row(captionText, lcaption, 0);
    row("Font ::", ftext, 1);
    row("Label Top ::", ltop, 2);
    row("Label Left ::", lleft, 3);
    row("Label Width:", lwidth, 4);
    row("Label Height:", lheight, 5);
    row("Number Of Characters To Print ::", tnochar, 6);
    layout->addWidget(Frame1);
    exitcomm = new QPushButton(QLatin1String(exitCaption), this);
    exitcomm->setObjectName(QStringLiteral("exitcomm"));
    // A push button in a QDialog is an auto-default one unless told otherwise, and Enter in a box
    // could then press it; here Enter moves on like Tab.
    exitcomm->setAutoDefault(false);
    layout->addWidget(exitcomm, 0, Qt::AlignRight);
    // The numeric boxes are watched through their inner textBox(), the object eventFilter()
    // compares with. Width, height and character count have no check and need no filter.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lcaption, ftext, ltop->textBox(), lleft->textBox()})
        w->installEventFilter(this);
    ui::FocusKeyLayer::install(this)->setEnterAsTab(true);
    ui::connectGuarded(exitcomm, &QPushButton::clicked, this, [this] { exitcomm_Click(); });
}

// For Arial at 10 points this gives the name, a back-quote, two blanks and 10. fontName() and
// fontSize() split at that back-quote, so the three must change together.
QString LabelItemEntry::fontText(const QString& name, int size) {
    return name + QStringLiteral("`  ") + QString::number(size);
}

// 1.5 gives 1.500, 0.25 gives .250 and -0.25 gives -.250: after a minus sign the zero stands at
// index 1, hence the second removal.
QString LabelItemEntry::positionText(double inches) {
    QString text = QString::number(inches, 'f', 3);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

int LabelItemEntry::exec() {
    // Opened without a table (the cheque layout's use) the dialog reads and writes
    // no row: there is none it could name.
    if (!ttable.trimmed().isEmpty()) ui::guarded(this, [this] { load(); });
    return QDialog::exec();
}

// A fontsize of 0 is shown as 0 and read back as 0 by fontSize(), so an item without a size of its
// own is saved without one again.
void LabelItemEntry::loadCommon(double top, double left, double width, double height, int nochar,
                                const QString& fontname, int fontsize) {
    ltop->setText(positionText(top));
    lleft->setText(positionText(left));
    lwidth->setText(positionText(width));
    lheight->setText(positionText(height));
    tnochar->setText(QString::number(nochar));
    // The item keeps its font unless the user chooses another.
    if (!fontname.trimmed().isEmpty()) ftext->setText(fontText(fontname.trimmed(), fontsize));
}

QString LabelItemEntry::fontName() const {
    const QString name = core::Token(1, ftext->text(), QLatin1Char('`')).trimmed();
    return name.isEmpty() ? QStringLiteral("arial") : name;
}

// Without a back-quote there is no size part and the answer is 0, which openFontDialog() takes as
// no size. A fraction is cut off: 10.5 gives 10.
int LabelItemEntry::fontSize() const {
    if (!ftext->text().contains(QLatin1Char('`'))) return 0;
    return int(core::ToDbl(base::Value(core::Token(2, ftext->text(), QLatin1Char('`')).trimmed())));
}

// Places are in inches and the label's size in twips, 1440 to the inch, and at least 50 twips must
// remain. On a label 2880 twips wide, a left of 1.96 gives 2872.4 and passes, while 1.97 gives
// 2886.8 and is refused. A label size of 0 turns that check off, a negative place passes, and a
// box without a check gives true.
bool LabelItemEntry::checkBox(QWidget* box) {
    QString refusal;
    if (box == lcaption && lcaption->text().trimmed().isEmpty()) {
        refusal = emptyCaptionMessage();
    } else if (box == lleft && MAINLABWID > 0 && number(lleft) * 1440 + 50 > MAINLABWID) {
        refusal = QStringLiteral("WIDTH CANNOT BE GREATER THAN MAIN LABEL WIDTH");
    } else if (box == ltop && MAINLABHT > 0 && number(ltop) * 1440 + 50 > MAINLABHT) {
        refusal = QStringLiteral("TOP CANNOT BE GREATER THAN MAIN LABEL HEIGHT");
    }
    if (refusal.isEmpty()) return true;
    // Moving back to the refused box takes the focus from another one, whose own
    // check must not answer it with a refusal of its own.
    refusing_ = true;
    ui::msgBox(refusal);
    box->setFocus();
    refusing_ = false;
    return false;
}

// The order matters: a refusal returns before anything is written, and handBack() and accept()
// follow the save, so an exception leaving the save reaches neither and the dialog stays open.
bool LabelItemEntry::exitcomm_Click() {
    // Every checked box is checked here, not only the one the focus left: a text
    // item saved without a caption would turn into a field item.
    for (QWidget* box : std::initializer_list<QWidget*>{lcaption, lleft, ltop})
        if (!checkBox(box)) return false;
    if (!ttable.trimmed().isEmpty()) {
        core::ColumnValues cols;
        // Both codes are trimmed here just as in the delete below, so the row written now is the
        // one the next edit finds.
        core::AddColumnValue(cols, QStringLiteral("code"), code.trimmed());
        core::AddColumnValue(cols, QStringLiteral("mcode"), mcode.trimmed());
        rowColumns(cols);
        core::AddColumnValue(cols, QStringLiteral("top"), number(ltop));
        core::AddColumnValue(cols, QStringLiteral("left"), number(lleft));
        core::AddColumnValue(cols, QStringLiteral("width"), number(lwidth));
        core::AddColumnValue(cols, QStringLiteral("height"), number(lheight));
        core::AddColumnValue(cols, QStringLiteral("fontsize"), fontSize());
        core::AddColumnValue(cols, QStringLiteral("fontname"), fontName());
        core::AddColumnValue(cols, QStringLiteral("nochar"), number(tnochar));
        addBarcodeColumns(cols);
        // The old row goes only with the new one in its place.
        core::InTransaction(core::SharedConnection(), [&] {
            // A table name cannot be bound as a parameter, so it is joined into the statement,
            // while the two codes are bound. For a new item the delete matches no row, so adding
            // and editing share this path.
            core::ExecuteSqlWith(QStringLiteral("delete from ") + ttable +
                                     QStringLiteral(" where code = ? and mcode = ?"),
                                 {code.trimmed(), mcode.trimmed()});
            core::SaveRecord(ttable, QStringLiteral("I"), cols);
        });
    }
    // Runs with or without a table; without one it is the only way the values reach the caller.
    handBack();
    accept();
    return true;
}

// Starts from the font in the box, or from 10 points when the box holds no size. Cancelling leaves
// the box as it was.
void LabelItemEntry::openFontDialog() {
    inFontDialog_ = true;
    QFont start(QStringLiteral("ARial"), 10);
    if (!ftext->text().trimmed().isEmpty()) {
        start.setFamily(core::Token(1, ftext->text(), QLatin1Char('`')).trimmed());
        const int size = fontSize();
        if (size > 0) start.setPointSize(size);
    }
    const std::optional<QFont> chosen = ui::prompter().font(start);
    if (chosen) ftext->setText(fontText(chosen->family(), chosen->pointSize()));
    inFontDialog_ = false;
}

bool LabelItemEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ftext && event->type() == QEvent::FocusIn && !inFontDialog_) {
        // The focus coming back when the font dialog closes is no new entry.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::guarded(this, [this] { openFontDialog(); });
    }
    // Hiding the dialog also takes the focus from its box; isVisible() keeps that from raising a
    // refusal while it closes.
    if (event->type() == QEvent::FocusOut && isVisible() && !refusing_) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Exit makes the checks itself; a window losing the focus checks nothing.
        QWidget* box = watched == lcaption           ? static_cast<QWidget*>(lcaption)
                       : watched == lleft->textBox() ? static_cast<QWidget*>(lleft)
                       : watched == ltop->textBox()  ? static_cast<QWidget*>(ltop)
                                                     : nullptr;
        // Qt moves the focus before it sends FocusOut, so focusWidget() already names the box or
        // button being entered.
        if (box && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != exitcomm)
            checkBox(box);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace labels

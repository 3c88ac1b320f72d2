/*
 * Wraps a line edit whose text is kept in step with text_, the control's own copy. eventFilter
 * passes typed characters to typeCharacter, which rewrites the box; each resulting change runs
 * onBoxChanged, which applies the text format, takes out single quotes where they are not allowed,
 * updates text_ and emits Change. The flag changing_ keeps the corrections made there from
 * starting another round. With format_ 1 the box is a YES/NO field, where one letter sets the
 * whole word.
 */
#include "QorText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/Focus.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Prompter.h"

namespace core {

namespace {

Qt::Alignment qtAlignment(int a) {
    switch (a) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool isYesNo(const QString& t) {
    return t == QLatin1String("YES") || t == QLatin1String("NO");
}

}  // namespace

QorText::QorText(QWidget* parent) : QWidget(parent) {
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("Text1"));
    box_->installEventFilter(this);
    setFocusProxy(box_);
    setFocusPolicy(box_->focusPolicy());
    setProperty(ui::kEnterAsTabProperty, true);
    connect(box_, &QLineEdit::textChanged, this, &QorText::onBoxChanged);
    resize(box_->sizeHint());
    paintBack(backColor_);
    setForeColor(foreColor_);
    // Runs after the connection is made, so the starting text passes through onBoxChanged like any
    // other.
    setText(QStringLiteral("QorText"));
}

// Only a space starts a new word: "two-part NAME" becomes "Two-part Name".
QString QorText::GetFormattedText(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const bool first = i == 0 || out.at(i - 1) == QLatin1Char(' ');
        out[i] = first ? out.at(i).toUpper() : out.at(i).toLower();
    }
    return out;
}

QString QorText::applyTextFormat(const QString& text, int rule) {
    switch (rule) {
        case Lower:
            return text.toLower();
        case Upper:
            return text.toUpper();
        case Title:
            return GetFormattedText(text);
        // Leaves the bare code: " ab-12/c " becomes "AB12C".
        case CodeForm: {
            QString t = text.toUpper().trimmed();
            static const QString drop = QStringLiteral(" /\\.-_,");
            QString out;
            for (QChar c : t)
                if (!drop.contains(c)) out += c;
            return out;
        }
        default:
            return text;
    }
}

// Only the first character is kept, and it merely switches masking on; the mask shown is the line
// edit's own. An empty string shows the text again.
void QorText::setPasswordChar(const QString& c) {
    passwordChar_ = c.left(1);
    box_->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

bool QorText::locked() const {
    return box_->isReadOnly();
}
void QorText::setLocked(bool locked) {
    box_->setReadOnly(locked);
}

void QorText::setFormat(int format) {
    format_ = format;
    box_->setText(format == 0 ? text_ : QStringLiteral("YES"));
}

void QorText::setAlignment(int a) {
    alignment_ = a;
    box_->setAlignment(qtAlignment(a));
}

void QorText::setForeColor(const QColor& c) {
    foreColor_ = c;
    QPalette p = box_->palette();
    p.setColor(QPalette::Text, c);
    box_->setPalette(p);
}

// While the box has the focus the new colour is only stored; FocusOut paints it.
void QorText::setBackColor(const QColor& c) {
    backColor_ = c;
    if (!box_->hasFocus()) paintBack(c);
}

void QorText::paintBack(const QColor& c) {
    QPalette p = box_->palette();
    p.setColor(QPalette::Base, c);
    box_->setPalette(p);
}

void QorText::setMaxLength(int length) {
    maxLength_ = length;
    // Zero or less means no limit, for which the box gets the line edit's default maximum.
    box_->setMaxLength(length <= 0 ? 32767 : length);
}

void QorText::setText(const QString& v) {
    // Stored first, because onBoxChanged leaves text_ alone when the box is locked.
    text_ = v;
    // Setting an equal text raises no textChanged, so the handler is called directly to apply the
    // format and emit Change.
    if (box_->text() == v)
        onBoxChanged();
    else
        box_->setText(v);
    // "no" ends as "NO", and anything that is neither word shows YES. The second setText can raise
    // a further Change.
    if (format_ == 1) {
        text_ = text_.toUpper();
        box_->setText(isYesNo(text_) ? text_ : QStringLiteral("YES"));
    }
}

void QorText::onBoxChanged() {
    if (box_->isReadOnly() || changing_) return;
    changing_ = true;
    if (!box_->hasSelectedText()) {
        const QString formatted = applyTextFormat(box_->text(), textFormat_);
        if (formatted != box_->text()) box_->setText(formatted);
        // This moves the caret to the end on every change, which is why typeCharacter places it
        // again after its own setText.
        box_->setCursorPosition(int(box_->text().size()));
        text_ = box_->text();
    }
    if (!allowQuotes_ && box_->text().contains(QLatin1Char('\''))) {
        ui::msgBox(QStringLiteral("The Software Does Not Support ' (Single Quote), You Can Use ` "
                                  "(Reverse Quote Instead)"),
                   ui::OkOnly | ui::Critical);
        QString t = box_->text();
        t.remove(QLatin1Char('\''));
        box_->setText(t);
        text_ = t;
        box_->setFocus(Qt::OtherFocusReason);
    }
    // Cleared before Change goes out, so that a text set by a listener is formatted too.
    changing_ = false;
    emit Change();
}

bool QorText::typeCharacter(QChar c) {
    const QString t = box_->text();
    // Where the caret stands; typing at the very start goes in front of the text.
    const int pos = box_->hasSelectedText() ? box_->selectionStart() : box_->cursorPosition();
    const QString left = t.left(pos);
    const QString right = t.mid(pos);
    // Y or N replaces the whole text. Any other character that gets here, backspace included,
    // brings the message, changes nothing and sends no KeyPress.
    if (format_ == 1) {
        const QChar u = c.toUpper();
        if (u == QLatin1Char('Y') || u == QLatin1Char('N')) {
            box_->setText(u == QLatin1Char('Y') ? QStringLiteral("YES") : QStringLiteral("NO"));
        } else {
            ui::msgBox(QStringLiteral("PLEASE ENTER YES OR NO"), ui::OkOnly | ui::Exclamation);
            box_->setFocus(Qt::OtherFocusReason);
            return true;
        }
    } else if (c == QChar(8)) {
        if (box_->hasSelectedText()) {
            box_->del();
        } else if (pos > 0) {
            // With "ABC" and the caret behind B this leaves "AC" with the caret behind A.
            box_->setText(left.chopped(1) + right);
            box_->setCursorPosition(pos - 1);
        }
    } else if (c == QChar(13)) {
        // Enter changes nothing.
    } else if (box_->hasSelectedText()) {
        box_->setText(QString(c));
        box_->setCursorPosition(1);
    } else {
        // The line edit cuts a text that is too long at its end, so without this test an X typed
        // after the A of a full "ABC" would give "AXB" and lose the C.
        if (maxLength_ > 0 && t.size() >= maxLength_) return true;
        box_->setText(left + c + right);
        // Formatting may have shortened the text: in code form a "-" typed after "AB" is dropped
        // at once, and the caret must stay at 2, not 3.
        box_->setCursorPosition(std::min(pos + 1, int(box_->text().size())));
    }
    emit KeyPress(0);
    return true;
}

// Successive calls give the selection upper, lower and title case in turn; the counter runs on
// from one selection to the next.
void QorText::cycleCase() {
    if (!box_->hasSelectedText()) return;
    // Read before setText, which clears the selection; both are needed to put it back, so that the
    // next press works on the same letters.
    const int start = box_->selectionStart();
    const int length = int(box_->selectedText().size());
    const QString sel = box_->selectedText();
    QString changed;
    switch (caseCycle_ % 3) {
        case 0:
            changed = sel.toUpper();
            break;
        case 1:
            changed = sel.toLower();
            break;
        default:
            changed = GetFormattedText(sel);
            break;
    }
    ++caseCycle_;
    QString t = box_->text();
    t.replace(start, length, changed);
    // Keeps onBoxChanged out, so text_ and Change are seen to by hand below.
    changing_ = true;
    box_->setText(t);
    changing_ = false;
    text_ = t;
    box_->setSelection(start, length);
    emit Change();
}

bool QorText::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            // A locked box sends no KeyDown either.
            if (box_->isReadOnly()) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = ui::vbKeyCode(*key);
            const int shift = ui::vbShiftState(key->modifiers());
            // Shift+F3 changes case only where no text format is set, since a format would impose
            // its own case.
            if (code == ui::vbKey::F1 + 2 && shift == ui::vbShift::Shift && textFormat_ == 0)
                cycleCase();
            if (code != 0) emit KeyDown(code, shift);
            const QString t = key->text();
            if (t.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
                return false;
            const QChar c = t.at(0);
            // Tab, Esc and the like keep their own meaning.
            if (c.category() == QChar::Other_Control && c != QChar(8) && c != QChar(13))
                return false;
            return typeCharacter(c);
        }
        case QEvent::FocusIn:
            paintBack(focusColor_);
            return false;
        case QEvent::FocusOut:
            paintBack(backColor_);
            // A YES/NO field is not left blank: it takes text_ back if that is one of the two
            // words, otherwise YES.
            if (format_ == 1 && box_->text().trimmed().isEmpty())
                box_->setText(isYesNo(text_) ? text_ : QStringLiteral("YES"));
            return false;
        default:
            return false;
    }
}

void QorText::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    box_->setGeometry(rect());
}

}  // namespace core

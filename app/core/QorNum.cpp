/*
 * Wraps a line edit and does its key handling itself. eventFilter catches the keys sent to the
 * inner box and passes characters and backspace to typeCharacter, which works out the new text and
 * writes it through setBoxText. Whatever changes the text, be it typing, pasting or setText, ends
 * in onBoxChanged, which puts "0" in place of anything that is no number and then emits Change.
 * For a typed digit the signals therefore come as KeyDown, Change, KeyPress.
 */
#include "QorNum.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/base/NumberText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

namespace core {

namespace {
bool isNumberText(const QString& t) {
    return base::parseNumber(t).has_value();
}
}  // namespace

QorNum::QorNum(QWidget* parent) : QWidget(parent) {
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("Text1"));
    box_->setText(QStringLiteral("0"));
    box_->installEventFilter(this);
    // Focus given to the control lands on the box, so the focus events are met in eventFilter.
    setFocusProxy(box_);
    setFocusPolicy(box_->focusPolicy());
    setProperty(ui::kEnterAsTabProperty, true);
    // Connected after the first "0" is set, so that text raises no Change.
    connect(box_, &QLineEdit::textChanged, this, &QorNum::onBoxChanged);
    resize(ui::twipsToPixels(2055), ui::twipsToPixels(600));
    setBackColor(Qt::white);
    setForeColor(Qt::black);
}

bool QorNum::locked() const {
    return box_->isReadOnly();
}
void QorNum::setLocked(bool locked) {
    box_->setReadOnly(locked);
}
QString QorNum::text() const {
    return box_->text();
}

QColor QorNum::foreColor() const {
    return box_->palette().color(QPalette::Text);
}
void QorNum::setForeColor(const QColor& c) {
    QPalette p = box_->palette();
    p.setColor(QPalette::Text, c);
    box_->setPalette(p);
}
QColor QorNum::backColor() const {
    return box_->palette().color(QPalette::Base);
}
void QorNum::setBackColor(const QColor& c) {
    QPalette p = box_->palette();
    p.setColor(QPalette::Base, c);
    box_->setPalette(p);
}

// With 2 decimals the text "1.5" becomes "1.50", but "15" has no point and stays "15". With 0
// decimals 2.5 gives 2 and 3.5 gives 4. A negative count leaves the value unrounded.
QString QorNum::formatValue(const base::Value& v, int decimals) {
    if (!v.isNumeric()) return QStringLiteral("0");
    const double d = v.toDouble();
    if (decimals > 0) {
        QString pattern = QStringLiteral("0");
        const QString asText = v.isText() ? v.asText() : base::numberText(d);
        if (asText.contains(QLatin1Char('.')))
            pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return base::formatNumber(d, pattern);
    }
    if (decimals == 0) return base::numberText(base::roundHalfEven(d));
    return v.isText() ? v.asText() : base::numberText(d);
}

void QorNum::setText(const base::Value& value) {
    box_->setText(formatValue(value, decimals_));
}

void QorNum::setBoxText(const QString& t, int caret) {
    box_->setText(t);
    // An empty text has become "0" meanwhile, with its own caret.
    if (box_->text() == t) box_->setCursorPosition(std::clamp(caret, 0, int(t.size())));
}

// A locked box shows what it is given, with no check and no Change. Otherwise clearing the box
// emits Change twice, from the nested call and from this one, and both times the box already reads
// "0".
void QorNum::onBoxChanged() {
    if (box_->isReadOnly()) return;
    if (!changing_ && (box_->text().trimmed().isEmpty() || !isNumberText(box_->text()))) {
        changing_ = true;
        setBoxText(QStringLiteral("0"), 1);  // raises its own Change
        changing_ = false;
    }
    emit Change();
}

void QorNum::typeCharacter(QChar c) {
    QString t = box_->text();
    const bool selected = box_->hasSelectedText();
    // Where the caret stands; a digit typed at the very start goes in front.
    const int pos = selected ? box_->selectionStart() : box_->cursorPosition();
    const QString left = t.left(pos);
    const QString right = t.mid(pos);
    try {
        // Backspace on a lone "5" empties the box, and onBoxChanged turns that into "0" with the
        // caret behind it.
        if (c == QChar(8)) {
            if (selected)
                box_->del();
            else if (pos > 0)
                setBoxText(left.chopped(1) + right, pos - 1);
        } else if (c.isDigit() && c.unicode() <= '9') {
            // The decimals count as full only with the caret behind the point: with 2 decimals
            // "1.25" takes no further digit there, yet one typed before the point still goes in.
            const int point = int(t.indexOf(QLatin1Char('.')));
            const bool full = point >= 0 && pos > point && t.size() - point - 1 >= decimals_;
            if (!full || selected) {
                // FocusIn selects everything, so the first digit typed replaces the old value
                // instead of joining it.
                if (selected)
                    setBoxText(QString(c), 1);
                else
                    setBoxText(left + c + right, pos + 1);
            }
        } else if (c == QLatin1Char('-')) {
            // The minus goes in front wherever the caret stands, and only before a positive
            // number: "5" becomes "-5", while "0" and "-5" stay as they are.
            if (allowNegative_ && base::leadingNumber(t) > 0)
                setBoxText(QLatin1Char('-') + t, pos + 1);
        } else if (c == QLatin1Char('.')) {
            if (decimals_ > 0 && !t.contains(QLatin1Char('.'))) {
                const QString n = selected ? QStringLiteral("0.") : t + QLatin1Char('.');
                setBoxText(n, int(n.size()));
            }
        }
        if (box_->text().trimmed().isEmpty()) setBoxText(QStringLiteral("0"), 1);
    } catch (...) {
        setBoxText(QStringLiteral("0"), 1);
    }
    // Sent for refused characters as well.
    emit KeyPress(0);
}

bool QorNum::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const int code = ui::vbKeyCode(*key);
            if (code != 0) emit KeyDown(code, ui::vbShiftState(key->modifiers()));
            // KeyDown has gone out by now, so a locked box still reports its keys.
            if (box_->isReadOnly()) return false;
            const QString t = key->text();
            // Shortcuts and Delete are left to the line edit; the text they produce is checked in
            // onBoxChanged.
            if (t.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) ||
                key->key() == Qt::Key_Delete)
                return false;
            const QChar c = t.at(0);
            if (c.category() == QChar::Other_Control && c != QChar(8)) return false;
            typeCharacter(c);
            // The key is swallowed even when typeCharacter ignored it; otherwise the line edit
            // would insert the letter itself.
            return true;
        }
        case QEvent::FocusIn:
            savedBack_ = backColor();
            setBackColor(focusColor_);
            box_->selectAll();
            return false;
        case QEvent::FocusOut:
            if (savedBack_.isValid()) setBackColor(savedBack_);
            // Catches text that onBoxChanged let pass while the box was locked.
            if (!isNumberText(box_->text())) setBoxText(QStringLiteral("0"), 1);
            return false;
        default:
            return false;
    }
}

void QorNum::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int minW = ui::twipsToPixels(150), minH = ui::twipsToPixels(200);
    if (width() < minW || height() < minH) {
        // The inner resize brings its own event, which lays out the box.
        resize(std::max(width(), minW), std::max(height(), minH));
        return;
    }
    box_->setGeometry(rect());
}

}  // namespace core

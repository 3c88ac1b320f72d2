#include "zvTextBox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/base/NumberText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Prompter.h"
#include "platform/ui/Twips.h"

namespace {

// A number as the system's numeric test reads it, which also takes a trailing sign ("5-").
std::optional<double> numericValue(const QString& t) {
    if (auto v = base::parseNumber(t)) return v;
    const QString s = t.trimmed();
    if (s.endsWith(QLatin1Char('-')) && s.size() > 1) {
        const QString rest = s.left(s.size() - 1);
        if (!rest.startsWith(QLatin1Char('-')) && !rest.startsWith(QLatin1Char('+')))
            if (auto v = base::parseNumber(rest)) return -*v;
    }
    return std::nullopt;
}

// Only what the key filter lets through: digits, one point, one minus.
bool isPlainNumberText(const QString& t) {
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-')) return false;
    return true;
}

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

}  // namespace

zvTextBox::zvTextBox(QWidget* parent) : QWidget(parent) {
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("TextBox"));
    box_->setGeometry(0, 0, ui::twipsToPixels(1455), ui::twipsToPixels(285));
    box_->installEventFilter(this);
    // A number typed over the box replaces what it holds.
    ui::selectTextOnEntry(box_);
    setFocusProxy(box_);
    setFocusPolicy(box_->focusPolicy());
    setProperty(ui::kEnterAsTabProperty, true);
    resize(ui::twipsToPixels(2160), ui::twipsToPixels(285));
    connect(box_, &QLineEdit::textChanged, this, &zvTextBox::onTextChanged);
    // A pasted negative that the box refused is told to the user (not the host's
    // own writes).
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (numeric_ && !allowNegative_ && typed.contains(QLatin1Char('-'))) refuseNegative();
    });
    box_->setText(QStringLiteral("Text1"));
}

QSize zvTextBox::minimumSizeHint() const {
    // The width stays the host's; without a height a form layout squeezed the box
    // to a sliver and cut its figure.
    return {0, box_->sizeHint().height() + 2};
}

int zvTextBox::alignment() const {
    const Qt::Alignment a = box_->alignment();
    if (a & Qt::AlignRight) return 1;
    if (a & Qt::AlignHCenter) return 2;
    return 0;
}

void zvTextBox::setAlignment(int a) {
    box_->setAlignment(qtAlignment(a));
}
bool zvTextBox::locked() const {
    return box_->isReadOnly();
}
void zvTextBox::setLocked(bool locked) {
    box_->setReadOnly(locked);
}
int zvTextBox::maxLength() const {
    return box_->maxLength() >= 32767 ? 0 : box_->maxLength();
}
void zvTextBox::setMaxLength(int length) {
    box_->setMaxLength(length <= 0 ? 32767 : length);
}
QString zvTextBox::text() const {
    return box_->text();
}

void zvTextBox::setText(const QString& text) {
    box_->setText(text);
}

void zvTextBox::setIsNumeric(bool numeric) {
    numeric_ = numeric;
    if (numeric) setAlignment(1);
}

QString zvTextBox::normalise(const QString& text, int decimalPlaces, bool allowNegative,
                             const QString& previous) {
    // The first key of a number typed over the selection: a minus or a point stays,
    // so that -3 and .5 come out as typed instead of 3 and 5. Either reads as 0.
    if (text == QLatin1String("-") && allowNegative) return text;
    if (text == QLatin1String(".") && decimalPlaces > 0) return QStringLiteral("0.");
    if (text == QLatin1String("-.") && allowNegative && decimalPlaces > 0)
        return QStringLiteral("-0.");
    QString t = text;
    const auto value = numericValue(t);
    if (!value) {
        t = base::numberText(base::leadingNumber(t));
    } else if (!isPlainNumberText(t)) {
        // "1e3", "&H10", "1,000", " 5": the number they spell, in plain digits.
        t = base::numberText(*value);
    }
    if (t.contains(QLatin1Char('-'))) {
        if (!t.startsWith(QLatin1Char('-'))) t = QLatin1Char('-') + t.remove(QLatin1Char('-'));
        if (!allowNegative) {
            const bool previousAllowed = !previous.isEmpty() &&
                                         !previous.contains(QLatin1Char('-')) &&
                                         isPlainNumberText(previous) && numericValue(previous);
            return previousAllowed ? previous : QStringLiteral("0");
        }
    }
    const int point = t.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        t = t.left(point + 1 + std::max(decimalPlaces, 0));
        if (decimalPlaces <= 0) t.remove(QLatin1Char('.'));
    }
    // The 0 an emptied box holds, typed after: "04" is 4 as shown and as stored.
    const int digits = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    while (t.size() > digits + 1 && t[digits] == QLatin1Char('0') && t[digits + 1].isDigit())
        t.remove(digits, 1);
    return t;
}

void zvTextBox::refuseNegative() {
    ui::msgBox(QStringLiteral("A negative number cannot be entered here."), ui::Exclamation);
}

void zvTextBox::onTextChanged() {
    if (guard_) return;
    guard_ = true;
    if (numeric_) {
        const QString t = normalise(box_->text(), decimals_, allowNegative_, accepted_);
        if (t != box_->text()) box_->setText(t);
        box_->setCursorPosition(int(t.size()));
        box_->deselect();
    }
    accepted_ = box_->text();
    guard_ = false;
    emit Change();
}

bool zvTextBox::acceptsCharacter(QChar c) const {
    if (c.isDigit() && c.unicode() < 128) return true;
    if (c == QChar(8)) return true;
    if (c == QLatin1Char('.')) return decimals_ > 0 && !box_->text().contains(QLatin1Char('.'));
    if (c == QLatin1Char('-')) return allowNegative_ && !box_->text().contains(QLatin1Char('-'));
    return false;
}

bool zvTextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_) {
        if (event->type() == QEvent::KeyPress && numeric_) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString t = key->text();
            // Editing keys and shortcuts (Delete, Ctrl+V) are no typed characters;
            // a paste is normalised as any change is.
            const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
            // Control characters (Tab, Enter, Backspace, Esc) are no typed characters
            // either: Tab must leave the box.
            if (!t.isEmpty() && !shortcut && key->key() != Qt::Key_Delete &&
                t.at(0).unicode() >= 32 && !acceptsCharacter(t.at(0))) {
                // A minus where none may stand is refused aloud: dropped silently it
                // would turn the amount the user meant positive.
                if (t.at(0) == QLatin1Char('-') && !allowNegative_) refuseNegative();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void zvTextBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double minPx = 20 / ui::kTwipsPerPixel;
    if (height() < minPx || width() < minPx) return;
    box_->setGeometry(0, 0, width(), std::max(1, height() - 2));
}

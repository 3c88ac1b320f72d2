#include "KeyHandling.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "AppState.h"
#include "controls/datepicker/zvDate.h"
#include "platform/ui/Focus.h"
#include "platform/ui/KeyCodes.h"

namespace core {

namespace {

template <class T>
T* enclosing(QWidget* w, const QWidget* screen) {
    for (; w && w != screen; w = w->parentWidget())
        if (auto* t = qobject_cast<T*>(w)) return t;
    return nullptr;
}

std::optional<base::DateTime> shortcutDate(int keyCode, const base::DateTime& shown) {
    switch (keyCode) {
        case '1':
            return base::DateTime::today();
        case '2':
            return base::DateTime::now();
        case '3':
            return shown.addDays(1);
        case '4':
            return shown.addDays(-1);
        case '5':
            return base::DateTime::fromParts(shown.year(), shown.month(), 1);
        case '6': {
            const QDate last = QDate(shown.year(), shown.month(), 1).addMonths(1).addDays(-1);
            return base::DateTime::fromParts(last.year(), last.month(), last.day(), 23, 59);
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

void EnterAsTab(QWidget* screen, int& keyCode) {
    try {
        QWidget* f = ui::focusWidgetIn(screen);
        if (!f) return;
        if (keyCode != ui::vbKey::Return && keyCode != -1) return;
        if (!ui::takesEnterAsTab(f)) return;
        ui::focusNextField(f);
    } catch (...) {
        // The key then does what the control does with it.
    }
}

bool ExpandKeyMacro(QWidget* screen, int keyCode, int shift, db::Connection* conn) {
    QWidget* f = ui::focusWidgetIn(screen);
    if (!f) return false;
    try {
        if (auto* date = enclosing<zvDate>(f, screen)) {
            if (shift != ui::vbShift::Alt) return false;
            const auto v = shortcutDate(keyCode, date->value());
            if (v) date->setValue(*v);
            return v.has_value();
        }
        if (auto* dtp = enclosing<QDateTimeEdit>(f, screen)) {
            if (shift != ui::vbShift::Alt) return false;
            const auto v = shortcutDate(keyCode, base::DateTime::fromQDateTime(dtp->dateTime()));
            if (v) dtp->setDateTime(v->toQDateTime());
            return v.has_value();
        }
    } catch (...) {
        return false;
    }
    const bool single = ui::isStandardTextBox(f);
    if (!single && !ui::isMultiLineTextBox(f)) return false;
    if (shift != ui::vbShift::Ctrl && shift != ui::vbShift::Alt) return false;
    if (keyCode <= 0 || keyCode > 0xFFFF) return false;
    const QString key = QString(QChar(char16_t(keyCode))).toUpper();
    const QString modifiers = shift == ui::vbShift::Ctrl
                                  ? QStringLiteral("(cntrl = 'CTRL' or cntrl = 'ALT')")
                                  : QStringLiteral("cntrl = 'ALT'");
    QString text;
    try {
        db::Recordset rs =
            ConnOr(conn).query(QStringLiteral("select descr from macrotable where ") + modifiers +
                               QStringLiteral(" and mkey = ") + db::Connection::quoteLiteral(key));
        if (rs.eof()) return false;
        const base::Value& v = rs.value(0);
        text = v.isNullOrEmpty() ? QString() : v.toText();
    } catch (...) {
        // A database without macrotable has no shortcuts.
        return false;
    }
    if (auto* line = qobject_cast<QLineEdit*>(f))
        line->insert(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(f))
        plain->insertPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(f))
        rich->insertPlainText(text);
    return true;
}

}  // namespace core

#include "FocusKeyLayer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "ErrorBarrier.h"
#include "Focus.h"
#include "KeyCodes.h"

namespace ui {

namespace {

// A control inside a list's cell: an editor the list opened over it, which ends
// its edit with Esc.
bool editsAListCell(const QWidget* w) {
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p && !p->isWindow();
         p = p->parentWidget())
        if (auto* view = qobject_cast<const QAbstractItemView*>(p->parentWidget());
            view && view->viewport() == p)
            return true;
    return false;
}

}  // namespace

FocusKeyLayer::FocusKeyLayer(QWidget* screen) : QObject(screen), screen_(screen) {
    setObjectName(QStringLiteral("FocusKeyLayer"));
    // Keys go to the focus widget; only an application filter sees them before it.
    qApp->installEventFilter(this);
}

FocusKeyLayer* FocusKeyLayer::install(QWidget* screen) {
    if (!screen) return nullptr;
    if (auto* layer = of(screen)) return layer;
    return new FocusKeyLayer(screen);
}

FocusKeyLayer* FocusKeyLayer::of(const QWidget* screen) {
    if (!screen) return nullptr;
    return screen->findChild<FocusKeyLayer*>(QStringLiteral("FocusKeyLayer"),
                                             Qt::FindDirectChildrenOnly);
}

void FocusKeyLayer::setValidator(QWidget* field, FieldValidator::Check check) {
    if (!field) return;
    for (auto* v : field->findChildren<FieldValidator*>(Qt::FindDirectChildrenOnly)) {
        if (v->field() != field) continue;
        if (check) {
            v->setCheck(std::move(check));
            return;
        }
        delete v;
        return;
    }
    if (check) new FieldValidator(field, std::move(check));
}

QWidget* FocusKeyLayer::activeControl() const {
    return focusWidgetIn(screen_);
}

bool FocusKeyLayer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || resending_ || !screen_) return false;
    // A key that the focus widget ignores travels up to its parents; the preview
    // takes it once, at the focus widget.
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target != QApplication::focusWidget()) return false;
    if (target != screen_ && !screen_->isAncestorOf(target)) return false;
    return handleKeyPress(target, static_cast<QKeyEvent*>(event));
}

bool FocusKeyLayer::handleKeyPress(QWidget* target, QKeyEvent* event) {
    int code = vbKeyCode(*event);
    const int shift = vbShiftState(event->modifiers());
    // A key may close the screen, and a window it opens may see the screen deleted
    // before the key's handler returns: the handler is held here, and nothing of
    // the layer is touched once it is gone.
    QPointer<FocusKeyLayer> self(this);
    if (keyDown_ && code != 0) {
        QPointer<QWidget> alive(target);
        const KeyDownHandler keyDown = keyDown_;
        if (!guarded(screen_.data(), [&] { keyDown(code, shift); })) code = 0;
        if (!self) return true;
        // A key that moved the focus (Enter as Tab) belongs to that move.
        if (code == 0 || !alive || QApplication::focusWidget() != target) return true;
    }
    if (escape_ && code == vbKey::Escape && shift == 0 && !editsAListCell(target)) {
        const std::function<void()> escape = escape_;
        guarded(screen_.data(), [&] { escape(); });
        return true;
    }
    if (enterAsTab_ && code == vbKey::Return && shift == 0 && takesEnterAsTab(target)) {
        focusNextField(target);
        return true;
    }
    if (keyPress_ && !event->text().isEmpty()) {
        const int typed = event->text().at(0).unicode();
        int ascii = typed;
        QPointer<QWidget> alive(target);
        const KeyPressHandler keyPress = keyPress_;
        if (!guarded(screen_.data(), [&] { keyPress(ascii); })) ascii = 0;
        if (!self || !alive || ascii == 0) return true;
        if (ascii != typed) {
            // Another character in place of the typed one, delivered as if typed.
            const QString text = QString(QChar(char16_t(ascii)));
            const int key = ascii == vbKey::Return ? int(Qt::Key_Return)
                            : ascii == vbKey::Back ? int(Qt::Key_Backspace)
                            : QChar(char16_t(ascii)).isLetterOrNumber()
                                ? int(QChar(char16_t(ascii)).toUpper().unicode())
                                : 0;
            QKeyEvent replaced(QEvent::KeyPress, key, event->modifiers(), text);
            resending_ = true;
            QApplication::sendEvent(target, &replaced);
            resending_ = false;
            return true;
        }
    }
    return false;
}

}  // namespace ui

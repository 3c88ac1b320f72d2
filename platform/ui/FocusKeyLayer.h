#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

#include "FieldValidator.h"

class QWidget;
class QKeyEvent;

namespace ui {

// The key and focus behaviour every screen installs once: a key preview that sees
// every key of the screen's controls before they do, with the system's key codes
// and shift state (1 Shift, 2 Ctrl, 4 Alt), Enter as Tab outside multi-line boxes,
// and validate-on-leave per field.
//
//   auto* keys = ui::FocusKeyLayer::install(this);
//   keys->setEnterAsTab(true);
//   keys->setKeyDown([this](int& key, int shift) { if (key == ui::vbKey::F1) showHelp(); });
//   keys->setValidator(txtCode, [this](bool) { return checkCode(); });
class FocusKeyLayer : public QObject {
    Q_OBJECT
public:
    // Key down of any control of the screen: set keyCode to 0 to keep the key from
    // the control.
    using KeyDownHandler = std::function<void(int& keyCode, int shift)>;
    // A typed character (its code; 13 Enter, 8 Backspace, 27 Esc): set it to 0 to drop
    // it, or to another code to have that character typed instead.
    using KeyPressHandler = std::function<void(int& keyAscii)>;

    // The screen's layer, made on first use; it lives as long as the screen.
    static FocusKeyLayer* install(QWidget* screen);
    // The layer of a screen, or nullptr.
    static FocusKeyLayer* of(const QWidget* screen);

    QWidget* screen() const { return screen_; }

    void setEnterAsTab(bool on) { enterAsTab_ = on; }
    bool enterAsTab() const { return enterAsTab_; }

    void setKeyDown(KeyDownHandler handler) { keyDown_ = std::move(handler); }
    void setKeyPress(KeyPressHandler handler) { keyPress_ = std::move(handler); }
    // What Esc does on the screen (its Exit, or closing it): run when the key-down
    // handler leaves the key, and the control with the focus has no use of its own
    // for it (an editor open over a list's cell ends its edit with Esc).
    void setEscape(std::function<void()> action) { escape_ = std::move(action); }

    // Validation when the focus leaves the field (see FieldValidator); a second call
    // for the same field replaces its check, an empty check removes it.
    void setValidator(QWidget* field, FieldValidator::Check check);

    // The screen's control with the focus, or nullptr.
    QWidget* activeControl() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusKeyLayer(QWidget* screen);
    bool handleKeyPress(QWidget* target, QKeyEvent* event);

    QPointer<QWidget> screen_;
    bool enterAsTab_ = false;
    bool resending_ = false;
    KeyDownHandler keyDown_;
    KeyPressHandler keyPress_;
    std::function<void()> escape_;
};

}  // namespace ui

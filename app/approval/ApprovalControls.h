#pragma once
#include <QDialog>
#include <QFrame>
#include <QLabel>

#include "app/booking/TwipsControls.h"
#include "platform/ui/FocusKeyLayer.h"
#include "platform/ui/KeyCodes.h"

// What the approval windows share of their look and keys.
namespace approval {

using booking::button;
using booking::caption;
using booking::place;

// The pending-request and approval-detail windows are drawn at one design size.
constexpr int kListWindowWidth = 12120, kListWindowHeight = 8670;

// What a head-wise Save says when it approved nothing.
inline constexpr const char* kNothingTicked =
    "No head was approved: tick the heads to approve in the Approvals column first.";
inline constexpr const char* kNoLongerPending =
    "No head was approved: the requests ticked are no longer waiting for your approval.";

// Names and statuses in the approval tables are compared trimmed and upper-cased.
inline QString approvalKey(const QString& s) {
    return s.trimmed().toUpper();
}

// The bold title at the top of a window.
inline QLabel* titleCaption(QWidget* parent, const char* name, const QString& text, int left,
                            int top) {
    QLabel* l = caption(parent, name, text, left, top);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->adjustSize();
    return l;
}

// A framed panel that holds controls.
inline QFrame* panel(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* f = place<QFrame>(parent, name, left, top, width, height);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// The window's key layer, Esc closing the window without saving.
inline ui::FocusKeyLayer* closeOnEscape(QDialog* window) {
    auto* keys = ui::FocusKeyLayer::install(window);
    keys->setKeyDown([window](int& key, int) {
        if (key != ui::vbKey::Escape) return;
        key = 0;
        window->reject();
    });
    return keys;
}

}  // namespace approval

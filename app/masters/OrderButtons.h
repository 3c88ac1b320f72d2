#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "ListOrders.h"

class QObject;
class QPushButton;
class QWidget;

namespace masters {

// The order buttons of a list window: one "Command0(n)" per offered order in a
// scrolling strip, laid out from the window's hidden template button.
struct OrderButtonLayout {
    int stepTwips;      // from one button's left edge to the next
    int minStripTwips;  // the strip is at least this wide
    bool tagIsName;     // the button's "tag" holds the order's name, else its expression
};

// Replaces the buttons in `buttons` by new ones for the orders; a click calls
// `clicked` with the order's index. `filter` sees the buttons' events (key preview).
void BuildOrderButtons(std::vector<QPushButton*>& buttons, QWidget* strip, const QWidget* templateButton,
                       const OrderOffer& orders, const OrderButtonLayout& layout, QObject* filter,
                       const std::function<void(int)>& clicked);

}  // namespace masters

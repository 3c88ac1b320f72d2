/*
 * Rebuilds a window's row of order buttons from the offered orders. The old buttons are deleted
 * first, then each new one takes its size and top from the template, and the strip is sized to
 * hold them.
 */
#include "OrderButtons.h"

#include <QPushButton>

#include "platform/ui/Twips.h"

namespace masters {

void BuildOrderButtons(std::vector<QPushButton*>& buttons, QWidget* strip, const QWidget* templateButton,
                       const OrderOffer& orders, const OrderButtonLayout& layout, QObject* filter,
                       const std::function<void(int)>& clicked) {
    for (QPushButton* b : buttons) delete b;
    buttons.clear();
    const QRect t = templateButton->geometry();
    for (size_t k = 0; k < orders.entries.size(); ++k) {
        const OfferedOrder& o = orders.entries[k];
        auto* b = new QPushButton(strip);
        b->setObjectName(QStringLiteral("Command0(%1)").arg(k + 1));
        b->setText(QLatin1Char('&') + o.name);
        b->setProperty("tag", layout.tagIsName ? o.name : o.expression);
        b->setAutoDefault(false);
        // Only the left edge is computed in twips; the rest is the template's pixels. With
        // stepTwips 1500 the third button starts at 3100 twips.
        b->setGeometry(ui::twipsToPixels(100 + layout.stepTwips * int(k)), t.top(), t.width(), t.height());
        b->installEventFilter(filter);
        b->show();
        QObject::connect(b, &QPushButton::clicked, strip, [clicked, k] { clicked(int(k)); });
        buttons.push_back(b);
    }
    const int right = buttons.empty() ? 0 : buttons.back()->geometry().right() + 8;
    strip->resize(qMax(ui::twipsToPixels(layout.minStripTwips), right), t.height());
}

}  // namespace masters

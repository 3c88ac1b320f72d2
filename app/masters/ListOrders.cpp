/*
 * Turns the orderable-columns text into a list of button names with their order expressions, and
 * finds the current one among them. OfferOrders builds the entries and then uses indexOf, which
 * ignores case and outer blanks.
 */
#include "ListOrders.h"

namespace masters {

namespace {
bool same(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
}  // namespace

int OrderOffer::indexOf(const QString& nameOrExpression) const {
    if (nameOrExpression.trimmed().isEmpty()) return -1;
    // All names are tried before any expression, so a text that is one entry's name and another's
    // expression finds the name.
    for (size_t i = 0; i < entries.size(); ++i)
        if (same(entries[i].name, nameOrExpression)) return int(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (same(entries[i].expression, nameOrExpression)) return int(i);
    return -1;
}

OrderOffer OfferOrders(const QString& orderable, const QString& currentOrder, bool nameFirst) {
    OrderOffer offer;
    const QStringList parts = orderable.trimmed().split(QLatin1Char('`'));
    for (const QString& part : parts) {
        if (part.trimmed().isEmpty()) continue;
        OfferedOrder o;
        const int bars = part.indexOf(QLatin1String("||"));
        if (bars < 0) {
            o.name = o.expression = part;
        } else {
            // With nameFirst, "Patname||PatientName" gives the name Patname and the expression
            // PatientName; without it the two change places.
            const QString first = part.left(bars), second = part.mid(bars + 2);
            o.name = nameFirst ? first : second;
            o.expression = nameFirst ? second : first;
        }
        if (o.name.trimmed().isEmpty() || o.expression.trimmed().isEmpty()) continue;
        bool repeated = false;
        for (const OfferedOrder& e : offer.entries) repeated = repeated || same(e.name, o.name);
        if (!repeated) offer.entries.push_back(o);
    }
    offer.current = offer.indexOf(currentOrder);
    // An unlisted order is appended and becomes current: after two entries its index is 2.
    if (offer.current < 0 && !currentOrder.trimmed().isEmpty()) {
        offer.entries.push_back({currentOrder, currentOrder});
        offer.current = int(offer.entries.size()) - 1;
    }
    return offer;
}

}  // namespace masters

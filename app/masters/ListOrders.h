#pragma once
#include <QString>
#include <vector>

namespace masters {

// One order a list window offers as a button: the name on the button and the
// expression the list is ordered by.
struct OfferedOrder {
    QString name;
    QString expression;
};

// The orders of a list window and which of them is current.
struct OrderOffer {
    std::vector<OfferedOrder> entries;
    int current = -1;  // index into entries; -1 with no current order

    const OfferedOrder* currentOrder() const {
        return current >= 0 ? &entries[size_t(current)] : nullptr;
    }
    // Index of the entry whose name or expression is the text (trimmed, without
    // regard to case); -1 when none.
    int indexOf(const QString& nameOrExpression) const;
};

// Reads the orderable-columns text: entries separated by back-quotes, each an
// order, or two parts joined by "||". The single-select list writes the name
// first ("Patname||PatientName"), the multi-select list the column first
// ("rctno||Receipt"); nameFirst tells which. Blank entries and repeated names
// are dropped. The current order is the entry whose name or expression is the
// given order, so an order named by its expression still gets its expression;
// any other non-blank order gets a button of its own after the others.
OrderOffer OfferOrders(const QString& orderable, const QString& currentOrder, bool nameFirst);

}  // namespace masters

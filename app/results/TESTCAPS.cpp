/*
 * Looks codes up by a linear search over their normalised form, which add also uses to refuse a
 * code already held.
 */
#include "TESTCAPS.h"

namespace results {

bool MedCollection::add(MedClass med) {
    if (contains(med.code)) return false;
    // Growing the vector may move its items, so a pointer from an earlier find must not be used
    // after an add.
    items_.push_back(std::move(med));
    return true;
}

MedClass* MedCollection::find(const QString& code) {
    const QString key = keyOf(code);
    for (MedClass& m : items_)
        if (keyOf(m.code) == key) return &m;
    return nullptr;
}

const MedClass* MedCollection::find(const QString& code) const {
    return const_cast<MedCollection*>(this)->find(code);
}

}  // namespace results

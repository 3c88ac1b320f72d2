#include "Collection.h"

namespace base {

void Collection::add(const Value& item, const QString& key) {
    insertBefore(count() + 1, item, key);
}

void Collection::insertBefore(int index, const Value& item, const QString& key) {
    if (index < 1 || index > count() + 1) throw Error::standard(err::InvalidCall);
    QString folded;
    if (!key.isEmpty()) {
        folded = foldKey(key);
        if (index_.contains(folded)) throw Error::standard(err::KeyInUse);
    }
    const int pos = index - 1;
    items_.insert(items_.begin() + pos, item);
    keys_.insert(keys_.begin() + pos, folded);
    if (pos == count() - 1) {
        if (!folded.isEmpty()) index_.insert(folded, pos);
    } else {
        reindex(pos);
    }
}

void Collection::remove(int index) {
    if (index < 1 || index > count()) throw Error::standard(err::InvalidCall);
    const int pos = index - 1;
    if (!keys_[pos].isEmpty()) index_.remove(keys_[pos]);
    items_.erase(items_.begin() + pos);
    keys_.erase(keys_.begin() + pos);
    reindex(pos);
}

void Collection::remove(const QString& key) {
    const int i = indexOf(key);
    if (i == 0) throw Error::standard(err::InvalidCall);
    remove(i);
}

void Collection::clear() {
    items_.clear();
    keys_.clear();
    index_.clear();
}

void Collection::reindex(int from) {
    for (int i = from; i < count(); ++i)
        if (!keys_[i].isEmpty()) index_.insert(keys_[i], i);
}

int Collection::indexOf(const QString& key) const {
    if (key.isEmpty()) return 0;
    auto it = index_.constFind(foldKey(key));
    return it == index_.constEnd() ? 0 : it.value() + 1;
}

QString Collection::keyAt(int index) const {
    if (index < 1 || index > count()) throw Error::standard(err::InvalidCall);
    return keys_[index - 1];
}

const Value& Collection::item(int index) const {
    if (index < 1 || index > count()) throw Error::standard(err::InvalidCall);
    return items_[index - 1];
}

Value& Collection::item(int index) {
    if (index < 1 || index > count()) throw Error::standard(err::InvalidCall);
    return items_[index - 1];
}

const Value& Collection::item(const QString& key) const {
    const int i = indexOf(key);
    if (i == 0) throw Error::standard(err::InvalidCall);
    return items_[i - 1];
}

Value& Collection::item(const QString& key) {
    const int i = indexOf(key);
    if (i == 0) throw Error::standard(err::InvalidCall);
    return items_[i - 1];
}

}  // namespace base

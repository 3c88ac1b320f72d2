/*
 * Keeps items and their folded keys in two parallel vectors and finds a key by scanning while the
 * collection is small, by a hash once it is larger. Public calls check the 1-based index or fold
 * the key, then work on 0-based positions. An add first passes holdsForAdd(), which refuses
 * duplicates, and then insertFolded(), which keeps the vectors and the hash in step.
 */
#include "Collection.h"

#include <algorithm>

#include "AsciiCase.h"

namespace base {

QString Collection::foldKey(const QString& key) {
    // A plain ASCII key folds to its lower case; other texts take Unicode's folding.
    if (std::optional<QString> folded = asciiCased(key, false)) return *std::move(folded);
    return key.toCaseFolded();
}

// The result, 0 to 255, picks one bit of the four filter words. For "a" the hash is 1 * 31 + 97 =
// 128, which is bit 0 of word 2.
int Collection::filterBit(const QString& folded) {
    std::uint32_t h = std::uint32_t(folded.size());
    for (const QChar c : folded) h = h * 31 + c.unicode();
    return int((h ^ (h >> 8)) & 255);
}

int Collection::find(const QString& folded) const {
    // Reached with the index still unmade only by a lazy collection. A const lookup can therefore
    // write to the object, which matters if threads share it.
    if (!indexed_ && count() > kScanned) {
        indexed_ = true;
        reindex(0);
    }
    return indexed_ ? index_.value(folded, -1) : scanFor(folded);
}

int Collection::scanFor(const QString& folded) const {
    // Items without a key hold a blank one, which must never count as a match.
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == folded && !keys_[i].isEmpty()) return int(i);
    return -1;
}

bool Collection::holdsForAdd(const QString& folded) {
    // The filter is not kept up once the index exists. That holds because only clear() drops the
    // index, and it empties the filter as well.
    if (indexed_) return index_.contains(folded);
    // A collection not indexed goes through its keys only where the filter cannot
    // tell the key apart. Its bit is set either way: the key is added next, or is
    // present already.
    const int bit = filterBit(folded);
    std::uint64_t& word = filter_[bit >> 6];
    const std::uint64_t mask = std::uint64_t(1) << (bit & 63);
    const bool maybe = (word & mask) != 0;
    word |= mask;
    return maybe && scanFor(folded) >= 0;
}

void Collection::add(const Value& item, const QString& key) {
    insertBefore(count() + 1, item, key);
}

void Collection::insertBefore(int index, const Value& item, const QString& key) {
    if (index < 1 || index > count() + 1) throw Error::standard(err::InvalidCall);
    QString folded;
    if (!key.isEmpty()) {
        folded = foldKey(key);
        if (holdsForAdd(folded)) throw Error::standard(err::KeyInUse);
    }
    insertFolded(index - 1, item, folded);
}

void Collection::addFolded(const Value& item, const QString& folded) {
    if (!folded.isEmpty() && holdsForAdd(folded)) throw Error::standard(err::KeyInUse);
    insertFolded(count(), item, folded);
}

void Collection::insertFolded(int pos, const Value& item, const QString& folded) {
    items_.insert(items_.begin() + pos, item);
    keys_.insert(keys_.begin() + pos, folded);
    if (!indexed_) {
        // The item is already in, so the 17th one builds the index, from position 0.
        if (!lazy_ && count() > kScanned) {
            indexed_ = true;
            reindex(0);
        }
        return;
    }
    if (pos == count() - 1) {
        if (!folded.isEmpty()) index_.insert(folded, pos);
    } else {
        // Every item from here on has moved up by one, so its stored position is written again.
        reindex(pos);
    }
}

void Collection::reserve(int n) {
    items_.reserve(size_t(std::max(n, 0)));
    keys_.reserve(size_t(std::max(n, 0)));
}

void Collection::remove(int index) {
    if (index < 1 || index > count()) throw Error::standard(err::InvalidCall);
    const int pos = index - 1;
    // Taken out while the key can still be read at its position. The filter bit stays set, as
    // another key may share it; that costs a scan at most.
    if (indexed_ && !keys_[pos].isEmpty()) index_.remove(keys_[pos]);
    items_.erase(items_.begin() + pos);
    keys_.erase(keys_.begin() + pos);
    if (indexed_) reindex(pos);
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
    indexed_ = false;
    std::fill(std::begin(filter_), std::end(filter_), 0);
}

void Collection::reindex(int from) const {
    for (int i = from; i < count(); ++i)
        if (!keys_[i].isEmpty()) index_.insert(keys_[i], i);
}

int Collection::indexOf(const QString& key) const {
    if (key.isEmpty()) return 0;
    return find(foldKey(key)) + 1;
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

#pragma once
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

#include "Error.h"
#include "Value.h"

namespace base {

// The keyed collection of the system: items in the order of adding, reachable by
// a 1-based index or by a text key compared without regard to case. A key that is
// present already fails with error 457, a key or index that is missing with 5.
class Collection : public Object {
public:
    int count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    void add(const Value& item, const QString& key = QString());
    // Adds at the end under a key given as foldKey gives it (a caller that keeps its
    // keys folded spares folding them again); empty adds without a key.
    void addFolded(const Value& item, const QString& folded);
    // Inserts before the 1-based position.
    void insertBefore(int index, const Value& item, const QString& key = QString());
    // Room for n items, made at once where they would be added one by one.
    void reserve(int n);
    void remove(int index);
    void remove(const QString& key);
    void clear();

    const Value& item(int index) const;  // 1-based
    const Value& item(const QString& key) const;
    Value& item(int index);
    Value& item(const QString& key);
    bool contains(const QString& key) const { return !key.isEmpty() && find(foldKey(key)) >= 0; }
    // 1-based index of the key, 0 when missing.
    int indexOf(const QString& key) const;
    QString keyAt(int index) const;

    // Typed reach into object items.
    template <class T>
    std::shared_ptr<T> objectAt(int index) const {
        return item(index).objectAs<T>();
    }
    template <class T>
    std::shared_ptr<T> object(const QString& key) const {
        return item(key).objectAs<T>();
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The key as the collection compares it: case-folded (a text of plain letters
    // and digits without a copy's cost where nothing changes).
    static QString foldKey(const QString& key);

protected:
    // For a collection one thread fills and writes, rarely looking a key up: its
    // index is made when it is first looked up by a key, not as it grows.
    void indexWhenLookedUp() { lazy_ = true; }

private:
    void reindex(int from) const;
    // Inserts at the 0-based position under a folded key (empty: none) the caller
    // found free through holdsForAdd.
    void insertFolded(int pos, const Value& item, const QString& folded);
    // The 0-based position of a folded key, -1 when missing.
    int find(const QString& folded) const;
    // The 0-based position of a folded key found by going through the keys.
    int scanFor(const QString& folded) const;
    // Whether a folded key about to be added is present already (the key is
    // marked in the filter as added).
    bool holdsForAdd(const QString& folded);
    static int filterBit(const QString& folded);

    // A row's columns are a few dozen keys: up to this many are looked up by going
    // through them, which costs less than making and keeping a hash of them.
    static constexpr int kScanned = 16;

    std::vector<Value> items_;
    std::vector<QString> keys_;  // folded, blank for an item added without a key
    // Folded key -> 0-based position once the collection outgrows kScanned; for a
    // lazy one only when it is first looked up by a key (rows that are only filled
    // and written never are, and adding to them costs no hash).
    mutable QHash<QString, int> index_;
    mutable bool indexed_ = false;
    bool lazy_ = false;
    // A bit for each key added (by a cheap hash of it): a key whose bit is clear is
    // not present, so an add rarely goes through the keys to refuse a duplicate.
    std::uint64_t filter_[4] = {0, 0, 0, 0};
};

using CollectionPtr = std::shared_ptr<Collection>;

}  // namespace base

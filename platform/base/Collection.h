#pragma once
#include <QHash>
#include <QString>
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

private:
    void reindex(int from);
    // Inserts at the 0-based position under a folded key (empty: none) the caller
    // found free.
    void insertFolded(int pos, const Value& item, const QString& folded);
    // The 0-based position of a folded key, -1 when missing.
    int find(const QString& folded) const;

    // A row's columns are a few dozen keys: up to this many are looked up by going
    // through them, which costs less than making and keeping a hash of them.
    static constexpr int kScanned = 16;

    std::vector<Value> items_;
    std::vector<QString> keys_;  // folded, blank for an item added without a key
    QHash<QString, int> index_;  // folded key -> 0-based position, once indexed_
    bool indexed_ = false;
};

using CollectionPtr = std::shared_ptr<Collection>;

}  // namespace base

#include <gtest/gtest.h>

#include "support/ErrorOf.h"

#include "support/QtPrint.h"

#include "platform/base/Collection.h"

using base::Collection;
using base::Value;

namespace {
using testsupport::errorOf;
}  // namespace

TEST(Collection, KeysIgnoreLetterCase) {
    Collection c;
    c.add(Value("first"), QStringLiteral("SyEnableLog"));
    c.add(Value("second"), QStringLiteral("lbrq"));
    EXPECT_TRUE(c.contains(QStringLiteral("SYENABLELOG")));
    EXPECT_EQ(c.item(QStringLiteral("syenablelog")).asText(), QStringLiteral("first"));
    EXPECT_EQ(c.indexOf(QStringLiteral("LBRQ")), 2);
    // Blanks are part of a key.
    EXPECT_FALSE(c.contains(QStringLiteral("lbrq ")));
}

TEST(Collection, DuplicateKeyFailsWith457AndMissingWith5) {
    Collection c;
    c.add(Value(1), QStringLiteral("Key"));
    EXPECT_EQ(errorOf([&] { c.add(Value(2), QStringLiteral("KEY")); }), base::err::KeyInUse);
    EXPECT_EQ(c.count(), 1);
    EXPECT_EQ(errorOf([&] { c.item(QStringLiteral("other")); }), base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { c.item(0); }), base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { c.item(2); }), base::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { c.remove(QStringLiteral("other")); }), base::err::InvalidCall);
    // Items without a key do not collide.
    c.add(Value(3));
    c.add(Value(4));
    EXPECT_EQ(c.count(), 3);
}

TEST(Collection, KeysFollowTheirItemsWhenPositionsShift) {
    Collection c;
    c.add(Value("a"), QStringLiteral("a"));
    c.add(Value("c"), QStringLiteral("c"));
    c.insertBefore(2, Value("b"), QStringLiteral("b"));
    c.insertBefore(1, Value("z"));
    ASSERT_EQ(c.count(), 4);
    EXPECT_EQ(c.item(QStringLiteral("a")).asText(), QStringLiteral("a"));
    EXPECT_EQ(c.item(QStringLiteral("B")).asText(), QStringLiteral("b"));
    EXPECT_EQ(c.item(QStringLiteral("c")).asText(), QStringLiteral("c"));
    EXPECT_EQ(c.indexOf(QStringLiteral("c")), 4);

    c.remove(QStringLiteral("A"));
    EXPECT_FALSE(c.contains(QStringLiteral("a")));
    EXPECT_EQ(c.indexOf(QStringLiteral("b")), 2);
    EXPECT_EQ(c.item(QStringLiteral("c")).asText(), QStringLiteral("c"));
    c.remove(1);
    EXPECT_EQ(c.item(1).asText(), QStringLiteral("b"));
    EXPECT_EQ(c.keyAt(2), QStringLiteral("c"));
    // A removed key can be added again.
    c.add(Value("a2"), QStringLiteral("a"));
    EXPECT_EQ(c.indexOf(QStringLiteral("a")), 3);

    c.clear();
    EXPECT_TRUE(c.isEmpty());
    EXPECT_FALSE(c.contains(QStringLiteral("b")));
}

// A collection whose index is made when it is first looked up by a key.
struct LazyCollection : Collection {
    LazyCollection() { indexWhenLookedUp(); }
};

// Small collections are looked up by going through their keys, large ones by a
// hash, made as they grow or when first looked up: all find, refuse and shift keys
// alike, also across the change.
TEST(Collection, KeysBehaveAlikeInSmallAndLargeCollections) {
    for (const bool lazy : {false, true})
    for (int size : {3, 16, 17, 40, 300}) {
        SCOPED_TRACE(testing::Message() << size << (lazy ? " lazy" : ""));
        std::unique_ptr<Collection> made =
            lazy ? std::make_unique<LazyCollection>() : std::make_unique<Collection>();
        Collection& c = *made;
        for (int i = 0; i < size; ++i) c.add(Value(i), QStringLiteral("Col%1").arg(i));
        // Refused before any key was looked up, and with nothing left behind.
        EXPECT_EQ(errorOf([&] { c.add(Value(0), QStringLiteral("COL%1").arg(size - 1)); }),
                  base::err::KeyInUse);
        EXPECT_EQ(c.count(), size);
        c.add(Value("straße"), QStringLiteral("STRASSE Ä"));
        EXPECT_EQ(c.indexOf(QStringLiteral("strasse ä")), size + 1);
        EXPECT_EQ(errorOf([&] { c.add(Value(0), QStringLiteral("COL0")); }), base::err::KeyInUse);
        // A key given folded is refused alike, and the refusal leaves nothing behind.
        const int count = c.count();
        EXPECT_EQ(errorOf([&] { c.addFolded(Value(1), QStringLiteral("col1")); }),
                  base::err::KeyInUse);
        EXPECT_EQ(c.count(), count);
        c.addFolded(Value("last"), QStringLiteral("last"));
        EXPECT_EQ(c.indexOf(QStringLiteral("LAST")), count + 1);
        EXPECT_EQ(c.item(QStringLiteral("col1")).toInteger(), 1);
        c.remove(QStringLiteral("last"));
        EXPECT_EQ(c.keyAt(1), QStringLiteral("col0"));
        c.insertBefore(1, Value("first"), QStringLiteral("First"));
        EXPECT_EQ(c.indexOf(QStringLiteral("col0")), 2);
        EXPECT_EQ(c.indexOf(QStringLiteral("COL%1").arg(size - 1)), size + 1);
        c.remove(QStringLiteral("col0"));
        EXPECT_FALSE(c.contains(QStringLiteral("Col0")));
        EXPECT_EQ(c.item(QStringLiteral("FIRST")).asText(), QStringLiteral("first"));
        EXPECT_EQ(c.indexOf(QStringLiteral("strasse Ä")), size + 1);
        EXPECT_EQ(c.indexOf(QStringLiteral("")), 0);
        EXPECT_FALSE(c.contains(QString()));
    }
}

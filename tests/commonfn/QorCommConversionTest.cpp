#include <gtest/gtest.h>

#include "support/ErrorOf.h"

#include "support/QtPrint.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include "qorComm.h"
#include "syprop.h"

using base::DateTime;
using base::Value;

namespace {

using testsupport::errorOf;

// An object the program might hand as a setting: anything with a readable varval.
class OtherSetting : public base::Object {
public:
    Value member(const QString& name) const override {
        if (name.compare(QLatin1String("varval"), Qt::CaseInsensitive) == 0) return Value(42);
        return Object::member(name);
    }
};

}  // namespace

TEST(QorCommConversions, TextFallsBackOnlyForNullAndEmpty) {
    qorComm c;
    const Value arial(QStringLiteral("Arial"));
    EXPECT_EQ(c.mycstr(Value::null(), arial), "Arial");
    EXPECT_EQ(c.mycstr(Value(QString()), arial), "Arial");
    EXPECT_EQ(c.mycstr(Value(), arial), "Arial");
    EXPECT_EQ(c.mycstr(Value::null()), "");
    EXPECT_EQ(c.mycstr(Value::null(), Value::null()), "");
    EXPECT_EQ(c.mycstr(Value(QString()), Value::null()), "");
    EXPECT_EQ(c.mycstr(Value("Times"), arial), "Times");
    EXPECT_EQ(c.mycstr(Value(" "), arial), " ");
    EXPECT_EQ(c.mycstr(Value(12.5)), "12.5");
    EXPECT_EQ(c.mycstr(Value(true)), "True");
    EXPECT_EQ(c.mycstr(Value(DateTime::fromParts(2026, 12, 16, 10, 15))), "16/12/2026 10:15:00");
    EXPECT_EQ(c.mycstr(Value::null(), Value(7)), "7");
}

TEST(QorCommConversions, ValueWithoutTextGivesEmptyTextAndAnErrorLine) {
    testsupport::TempProgramFolder folder;
    qorComm c;
    c.setLogfile(folder.file(QStringLiteral("Error.txt")));
    c.setUser(QStringLiteral("anita"));
    EXPECT_EQ(c.mycstr(Value(std::make_shared<base::Object>()), Value("x")), "");
    const QString log = folder.read(QStringLiteral("Error.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral(" : anita 1:")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("QORDLL | 13 | Type mismatch |test 0 | |in mycstr()\r\n")))
        << log.toStdString();
}

TEST(QorCommConversions, NumbersReadFromTheirTextOrGiveZero) {
    qorComm c;
    struct Case {
        Value value;
        double expected;
    };
    const Case cases[] = {
        {Value(" 12.5 "), 12.5},
        {Value("12a"), 0},
        {Value::null(), 0},
        {Value(true), 0},
        {Value(false), 0},
        {Value(), 0},
        {Value(""), 0},
        {Value("1,234.5"), 1234.5},
        {Value("-1E3"), -1000},
        {Value(7), 7},
        {Value(-2.25), -2.25},
        {Value(DateTime::fromParts(2026, 1, 1)), 0},
        {Value(QByteArray("42")), 42},
    };
    for (const auto& cs : cases) EXPECT_DOUBLE_EQ(c.myCdbl(cs.value), cs.expected);
    // The number is read back from its text form, so binary noise is gone.
    EXPECT_EQ(c.myCdbl(Value(0.1 + 0.2)), 0.3);
}

TEST(QorCommConversions, BooleansConvertOrRaiseTypeMismatch) {
    qorComm c;
    EXPECT_FALSE(c.myCbool(Value::null()));
    EXPECT_FALSE(c.myCbool(Value()));
    EXPECT_TRUE(c.myCbool(Value(2)));
    EXPECT_FALSE(c.myCbool(Value(0.0)));
    EXPECT_TRUE(c.myCbool(Value("true")));
    EXPECT_FALSE(c.myCbool(Value(" FALSE ")));
    EXPECT_TRUE(c.myCbool(Value("-1")));
    EXPECT_FALSE(c.myCbool(Value("0")));
    EXPECT_EQ(errorOf([&] { c.myCbool(Value("Y")); }), base::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { c.myCbool(Value("")); }), base::err::TypeMismatch);
}

TEST(QorCommConversions, FlagTextIsNormalisedInPlace) {
    qorComm c;
    struct Case {
        const char* text;
        bool expected;
        const char* after;
    };
    const Case cases[] = {
        {"  yes ", true, "YES"},
        {"y", true, "Y"},
        {"True", true, "TRUE"},
        {"N", false, "N"},
        {"", false, ""},
        {"1", false, "1"},
        {"no", false, "NO"},
        // Only blanks are trimmed: a tab is part of the value.
        {"Y\t", false, "Y\t"},
    };
    for (const auto& cs : cases) {
        QString v = QString::fromUtf8(cs.text);
        EXPECT_EQ(c.mycboolean(v), cs.expected) << cs.text;
        EXPECT_EQ(v, QString::fromUtf8(cs.after));
    }
}

TEST(QorCommConversions, DatesOrTheFallback) {
    qorComm c;
    const DateTime fallback = DateTime::fromParts(2000, 1, 1);
    EXPECT_EQ(c.mycdate(Value("no date")), DateTime::zero());
    EXPECT_EQ(c.mycdate(Value("no date"), fallback), fallback);
    EXPECT_EQ(c.mycdate(Value::null(), fallback), fallback);
    EXPECT_EQ(c.mycdate(Value(), fallback), fallback);
    EXPECT_EQ(c.mycdate(Value(5), fallback), fallback);
    EXPECT_EQ(c.mycdate(Value(true), fallback), fallback);
    EXPECT_EQ(c.mycdate(Value("16/Dec/2026 10:15")), DateTime::fromParts(2026, 12, 16, 10, 15));
    const DateTime d = DateTime::fromParts(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(c.mycdate(Value(d), fallback), d);
}

TEST(QorCommTests, FieldTypes) {
    qorComm c;
    for (int t = -1; t <= 300; ++t) {
        const bool num = (t >= 2 && t <= 6) || t == 131;
        EXPECT_EQ(c.isnumtype(t), num) << t;
        EXPECT_EQ(c.isFloattype(t), t >= 4 && t <= 6) << t;
        EXPECT_EQ(c.isDatetype(t), t == 135) << t;
    }
}

TEST(QorCommTests, DatabaseTypes) {
    qorComm c;
    EXPECT_TRUE(c.isAccess(QStringLiteral("access")));
    EXPECT_FALSE(c.isAccess(QStringLiteral(" access")));
    EXPECT_TRUE(c.isSQL(QStringLiteral("Sql")));
    EXPECT_FALSE(c.isSQL(QStringLiteral("SQL ")));
    EXPECT_FALSE(c.isSQL(QStringLiteral("MYSQL")));
    EXPECT_TRUE(c.isOracle(QStringLiteral("  oracle ")));
    EXPECT_FALSE(c.isOracle(QStringLiteral("ORACLE8")));
}

TEST(QorCommLayout, FixedWidthsCutAndFill) {
    qorComm c;
    EXPECT_EQ(c.padl(Value("abcdef"), 3), "abc");
    EXPECT_EQ(c.padr(QStringLiteral("abcdef"), 3), "def");
    EXPECT_EQ(c.padc(Value("abcdef"), 3), "abc");
    EXPECT_EQ(c.padl(Value("ab"), 5), "ab   ");
    EXPECT_EQ(c.padr(QStringLiteral("ab"), 5), "   ab");
    EXPECT_EQ(c.padl(Value::null(), 3), "   ");
    EXPECT_EQ(c.padl(Value(12.5), 6), "12.5  ");
    for (int w : {0, -1}) {
        EXPECT_EQ(c.padl(Value("abc"), w), "");
        EXPECT_EQ(c.padc(Value("abc"), w), "");
        EXPECT_EQ(c.padr(QStringLiteral("abc"), w), "");
    }
    // Centring rounds both halves to even: 3 blanks before "ab" in 7, none before "abc" in 5.
    EXPECT_EQ(c.padc(Value("ab"), 7), "   ab  ");
    EXPECT_EQ(c.padc(Value("abc"), 5), "abc  ");
    EXPECT_EQ(c.padc(Value("abc"), 9), "  abc    ");
    EXPECT_EQ(c.padc(Value(""), 4), "    ");
    EXPECT_EQ(errorOf([&] { c.padc(Value::null(), 4); }), base::err::InvalidUseOfNull);
    EXPECT_EQ(errorOf([&] { c.padl(Value("a"), 32758); }), base::err::Overflow);
    EXPECT_EQ(c.padl(Value("a"), 32757).size(), 32757);

    EXPECT_EQ(c.Spac(), " ");
    EXPECT_EQ(c.Spac(0), "");
    EXPECT_EQ(c.Spac(-3), "");
    EXPECT_EQ(c.Spac(4), "    ");
    EXPECT_EQ(c.replapwithap(QStringLiteral("O'Brien''s")), "O''Brien''''s");
    EXPECT_EQ(c.replapwithap(QStringLiteral("none")), "none");
}

TEST(QorCommSettings, CollectionItemMustBeAnObject) {
    qorComm c;
    base::Collection texts;
    texts.add(Value("x"), QStringLiteral("code"));
    EXPECT_EQ(errorOf([&] { c.chkCollItem(texts, QStringLiteral("CODE")); }),
              base::err::CollectionItem);
    EXPECT_FALSE(c.chkCollItem(texts, QStringLiteral("other")));
    base::Collection objects;
    objects.add(Value(std::make_shared<syprop>(QStringLiteral("a"), QStringLiteral("1"))),
                QStringLiteral("a"));
    EXPECT_TRUE(c.chkCollItem(objects, QStringLiteral("A")));
}

TEST(QorCommSettings, LookupGivesStoredValueOrDefault) {
    qorComm c;
    auto cache = std::make_shared<base::Collection>();
    auto add = [&](const char* code, const char* value) {
        cache->add(
            Value(std::make_shared<syprop>(QString::fromUtf8(code), QString::fromUtf8(value))),
            QString::fromUtf8(code));
    };
    add("syblank", "  ");
    add("syenablelog", "N");
    add("syfont", "Arial");
    cache->add(Value(std::make_shared<OtherSetting>()), QStringLiteral("syother"));
    c.setSysvars(cache);

    EXPECT_EQ(c.gettunvar(QStringLiteral("syblank"), QStringLiteral("Y")), "Y");
    EXPECT_EQ(c.gettunvar(QStringLiteral("syblank")), "  ");
    EXPECT_EQ(c.gettunvar(QStringLiteral("symissing")), "");
    EXPECT_EQ(c.gettunvar(QStringLiteral("symissing"), QStringLiteral("Y")), "Y");
    EXPECT_EQ(c.gettunvar(QStringLiteral("SYENABLELOG"), QStringLiteral("Y")), "N");
    EXPECT_EQ(c.gettunvar(QStringLiteral("syother")), "42");
    // A blank default is no default.
    EXPECT_EQ(c.gettunvar(QStringLiteral("symissing"), QStringLiteral("  ")), "");

    base::Collection shown;
    c.gettunvar(QStringLiteral("syfont"), {}, &shown);
    c.gettunvar(QStringLiteral("symissing"), {}, &shown);
    c.gettunvar(QStringLiteral("syfont"), {}, &shown);
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(shown.item(1).asText(), "syfont");

    // Without a cache every code is missing.
    c.setSysvars(nullptr);
    EXPECT_EQ(c.gettunvar(QStringLiteral("syfont"), QStringLiteral("Y")), "Y");
}

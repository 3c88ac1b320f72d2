#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

#include "FormulaSyntax.h"
#include "clsTableFontSettings.h"
#include "platform/db/Connection.h"

namespace testlib {

// A lower and an upper normal bound, as stored (texts; compared as numbers only
// by their users).
struct BoundPair {
    QString lower;
    QString upper;
    bool isBlank() const { return lower.trimmed().isEmpty() && upper.trimmed().isEmpty(); }
    friend bool operator==(const BoundPair&, const BoundPair&) = default;
};

// One age band: its upper age (years for C to F, months for the infant bands;
// Null or not a number reads 0) and its male and female pairs.
struct AgeBand {
    double upperAge = 0;
    BoundPair male;
    BoundPair female;
    friend bool operator==(const AgeBand&, const AgeBand&) = default;
};

// The normal ranges of a test by sex and age: the default pair and the bands in
// the order in which a patient's band is looked for.
struct NormalRangeBands {
    enum YearBand { C = 0, A, O, E, F };
    BoundPair defaults;              // lbound, Ubound
    std::array<AgeBand, 5> years;    // AgeC.. / lboundmC.. in the order C, A, O, E, F
    std::array<AgeBand, 2> infants;  // agemon1 / lbagemon1Male.., agemon2 / ..
    friend bool operator==(const NormalRangeBands&, const NormalRangeBands&) = default;
};

// The weekday schedule text (testlib.RDAY): seven characters, Monday first, "1"
// for a day the test is run. A reader takes a day as chosen only when its
// character is "1"; a short, blank or Null text chooses the days it does not reach
// as not run.
using Weekdays = std::array<bool, 7>;
Weekdays WeekdaysOf(const QString& scheduleText);
QString WeekdayScheduleText(const Weekdays& days);

// One choice of a result (a TESTLINT row): the option's text as typed and its
// interpretation (rich text).
struct TestOption {
    QString id;
    QString interpretation;
    friend bool operator==(const TestOption&, const TestOption&) = default;
};

// One consumable of a test (a labitemtest row).
struct Consumable {
    QString icode;
    double qty = 0;
    QString unit;
    friend bool operator==(const Consumable&, const Consumable&) = default;
};

// One antibiotic of a culture test (a CultureTest row) with its master name (the
// code itself when the master lacks it).
struct CultureAntibiotic {
    QString code;
    QString name;
    friend bool operator==(const CultureAntibiotic&, const CultureAntibiotic&) = default;
};

// Everything a saved test definition holds, read in one place so that booking,
// result entry and the reports share one reading of the bands, formulas and
// conditions. Texts are read null-safe (Null gives ""), numbers with ToDbl.
struct TestDefinition {
    bool found = false;  // false: no testlib row has the code; everything else is empty

    QString code;
    QString name;
    QString shortname;
    QString lcode;        // test head
    QString dcode;        // department
    QString grp;          // group-under: the main test (its own code for a main test)
    bool isMain = false;  // ISMAIN "Y" (trimmed, any case)
    bool isProfile = false, isGroup = false, isPackage = false;  // ISPF, ISGRP, ISPKG
    double rate = 0;
    double discount = 0;  // DISC of a health package
    double sno = 0;
    QString testType;  // TestType as stored: "Normal", "Table", "CULTURE", "X" ...
    QString units;

    NormalRangeBands ranges;
    QString lowVal, highVal;  // "Range From", "Range upto"
    QString defval;

    ParsedFormula formula;      // FORMULA
    ParsedCondition condition;  // condition

    QString comments, searchParam, remarks, printComments /* prcomnt */, method, narration;
    QString preSample;                    // PRESAMPLE, a VODUR_Sample_type code
    std::array<QString, 5> choices;       // option1 .. option5
    double reportDays = 0;                // rptime
    double reportHours = 0;               // rphrs
    QString scheduleText;                 // RDAY as stored
    Weekdays schedule{};                  // RDAY read
    std::array<QString, 10> detailNames;  // name1 .. name10
    std::array<QString, 10> detailTexts;  // int1 .. int10 (rich text)
    QString interpretations;              // details (rich text)
    QString precautions;                  // (rich text)
    QString tableLayout;                  // defineTab
    clsTableFontSettings tableFont;
    std::array<QString, 20> specimens;  // spec1 .. spec20 of a culture test
    double isWord = 0;                  // non-zero: the formats are word-processor documents

    std::vector<TestOption> options;             // TESTLINT rows, in stored order
    std::vector<Consumable> consumables;         // labitemtest rows, in stored order
    std::vector<CultureAntibiotic> antibiotics;  // CultureTest rows, in stored order
    // The Scode of every testlibtr row whose mCode is the code, in sno order (ties
    // by Scode): a composite's members, or a main test itself and its sub tests.
    QStringList members;

    bool isComposite() const { return isProfile || isGroup || isPackage; }
    friend bool operator==(const TestDefinition&, const TestDefinition&) = default;
    bool isCulture() const { return testType.trimmed().toUpper() == QLatin1String("CULTURE"); }
};

// The test of that code (compared as the database compares codes) with its
// options, consumables, antibiotics and members.
TestDefinition ReadTestDefinition(const QString& code, db::Connection* conn = nullptr);

// The antibiotics of a culture test in their stored order, each with its master
// name (the code itself when the master lacks it).
std::vector<CultureAntibiotic> ReadCultureAntibiotics(const QString& code,
                                                      db::Connection* conn = nullptr);

// The bands of a testlib row: the fields are read by name from the current row.
NormalRangeBands ReadNormalRangeBands(const db::Recordset& row);
// The same from a row held another way: `column` gives a column's value by its
// name as the declarations spell it (Empty or Null for a column it lacks).
NormalRangeBands ReadNormalRangeBands(const std::function<base::Value(const QString&)>& column);

}  // namespace testlib

// What result entry reads when it opens a lab number.
#include "ResultsFixture.h"
#include "app/results/LabNumberLoad.h"

using namespace resultstest;
using results::LoadLabNumberResults;

// Blanks around the type and its letter case do not matter: " culture " gives R and "sub heading"
// gives S. A filled fifth choice turns "Normal" from T into C, and option rows give C even where
// the type says TABLE or CULTURE.
TEST(EntryKind, FollowsTheTestTypeThenTheChoices) {
    // Both arrays leave the first four choices empty and differ in the fifth slot alone, so a
    // change from T to C can be put down to that slot.
    const std::array<QString, 5> none{}, fifth{"", "", "", "", "Reactive"};
    struct Case {
        const char* type;
        bool fifthChoice, optionRows;
        const char* kind;
    };
    const Case cases[] = {
        {"PARAGRAPH", false, false, "P"},   {" x ", false, false, "P"},
        {"sub heading", false, false, "S"}, {"Table", false, false, "Q"},
        {"DATE", false, false, "D"},        {"Time", false, false, "M"},
        {" culture ", false, false, "R"},   {"IMAGE", false, false, "I"},
        {"Normal", false, false, "T"},      {"Normal", true, false, "C"},
        {"TABLE", false, true, "C"},        {"CULTURE", false, true, "C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(results::EntryKindOf(c.type, c.fifthChoice ? fifth : none, c.optionRows), c.kind)
            << c.type;
}

// Adds nothing to ResultsTest; it gives these cases a suite name of their own, which the
// instantiation at the end of the file needs to run them on both databases.
class LabNumberLoad : public ResultsTest {};

// Seven codes are booked and five fields come back: CBC drops out for its ispf of Y, and GONE
// because no library row is inserted for it. A sub heading still counts as a field.
TEST_P(LabNumberLoad, MakesAFieldOfEveryBookedTestButTheComposites) {
    head("H1", "Haematology", 1);
    // The general pair 11-16 and the female pair 12-15 of band A have no bound in common, so the
    // range read back tells which pair was taken. Band A reaches to age 60.
    test("HB", "Haemoglobin", "H1", 1,
         {{"lbound", "11"},
          {"ubound", "16"},
          {"AgeA", 60},
          {"lboundfA", "12"},
          {"UboundfA", "15"},
          {"units", "g/dl"},
          {"defval", "14"},
          {"formula", "{TLC}/{|2}"}});
    test("TLC", "Total Count", "H1", 2, {{"condition", "{TLC}~<~20000"}, {"int3", "detail 3"}});
    test("CBC", "Blood Count Profile", "H1", 3, {{"ispf", "Y"}});
    test("SH", "Differential", "H1", 4, {{"TestType", "Sub Heading"}});
    // CHOICE and WID reach kind C by different ways: CHOICE through its own fifth option, WID
    // through the TESTLINT row inserted below, as it has no option of its own.
    test("CHOICE", "Blood Group", "H1", 5, {{"OPTION5", "O+"}});
    test("WID", "Widal", "H1", 6);
    insert("TESTLINT", {{"CODE", "WID"}, {"OPTIONID", "Negative"}});
    patient("P1", 30, "f");
    // CBC is booked first and HB second, yet the fields below start with HB, TLC, SH: the order
    // comes from the library's numbers, not from this list.
    booking("L1", "P1", {"CBC", "HB", "TLC", "SH", "CHOICE", "WID", "GONE"});
    // These updates have to follow the booking, which makes the rows they change. HB gets a Null
    // and TLC an empty text, two states the load must keep apart.
    exec("update labtest set tval = null where tcode = 'HB'");
    exec("update labtest set tval = '', isperf = 'Y' where tcode = 'TLC'");
    // The remark is put on the row of the last test alone, and it has to surface in the
    // information of the whole report.
    exec("update labtest set remarks = 'one remark' where tcode = 'WID'");
    exec("update labm set performby = 'D01', sampledate = '05/Mar/2024 10:30' where labno = 'L1'");

    const auto r = LoadLabNumberResults("L1", "");
    // ASSERT rather than EXPECT, because the lines below index up to fields[4] and would read past
    // the end of a shorter list.
    ASSERT_EQ(r.fields.size(), 5u);  // no profile row, no row without a library test
    EXPECT_TRUE(r.hasRows);
    EXPECT_FALSE(r.isprint);
    EXPECT_EQ(r.patient.years, 30);
    const results::TESTCAPS& hb = *r.fields[0];
    EXPECT_EQ(hb.no, 1);
    EXPECT_EQ(hb.FLDNAME.trimmed(), "HB");
    EXPECT_EQ(hb.typ, "T");
    EXPECT_EQ(hb.tval, "14");                     // a Null result shows the default ...
    EXPECT_EQ(hb.ISPERF, "Y");                    // ... and counts as performed
    EXPECT_EQ(hb.LBND + "-" + hb.UBND, "12-15");  // a woman of 30: band A
    EXPECT_EQ(hb.unit, "g/dl");
    // The formula {TLC}/{|2} has two operands in braces, a test and a constant, and is parsed into
    // two steps.
    EXPECT_EQ(hb.parsedFormula.steps.size(), 2u);
    const results::TESTCAPS& tlc = *r.fields[1];
    EXPECT_EQ(tlc.tval, "");     // a stored blank stays blank ...
    EXPECT_EQ(tlc.ISPERF, "Y");  // ... with the stored flag
    EXPECT_EQ(tlc.condition, "{TLC}~<~20000");
    // The library columns count from int1 but the array counts from 0, so int3 is found at Int[2].
    EXPECT_EQ(tlc.Int[2], "detail 3");
    EXPECT_EQ(r.fields[2]->typ, "S");
    // A sub heading has no result to enter, but it is loaded as performed all the same.
    EXPECT_EQ(r.fields[2]->ISPERF, "Y");
    EXPECT_EQ(r.fields[3]->typ, "C");
    EXPECT_EQ(r.fields[4]->typ, "C");
    // The culture parts stay unset for a field of another kind. Code that dereferences them has to
    // know first that the field is of kind R.
    EXPECT_FALSE(hb.cultureResult);
    EXPECT_FALSE(hb.cultmedcoll);
    EXPECT_FALSE(hb.collspec);
    EXPECT_EQ(r.info.remarks, "one remark");
    EXPECT_EQ(r.info.Performby.trimmed(), "D01");
    EXPECT_EQ(r.info.sampledate, "05/Mar/2024 10:30");
}

// GLU comes first because its department D2 has sno 1 against 2 for D1. Both heads have number 1,
// so they cannot decide it. Within H1 the test number puts ESR (1) before HB (2), the reverse of
// the booking.
TEST_P(LabNumberLoad, OrdersByDepartmentHeadAndTestOrByBookingWhenSet) {
    insert("dept", {{"code", "D1"}, {"name", "Haematology"}, {"sno", 2}});
    insert("dept", {{"code", "D2"}, {"name", "Biochemistry"}, {"sno", 1}});
    head("H1", "Counts", 1);
    head("H2", "Sugar", 1, "D2");
    test("HB", "Haemoglobin", "H1", 2);
    test("ESR", "ESR", "H1", 1);
    test("GLU", "Glucose", "H2", 1, {{"dcode", "D2"}});
    patient("P1", 30, "M");
    booking("L1", "P1", {"HB", "ESR", "GLU"});
    // The second argument of the load picks rows by this column. " 7 " finds the row, so blanks
    // around the number are ignored, and an argument of blanks selects the same three tests as an
    // empty one.
    exec("update labtest set dno = '7' where tcode = 'GLU'");
    auto codes = [](const results::LabNumberResults& r) {
        QStringList c;
        for (const auto& f : r.fields) c << f->FLDNAME.trimmed();
        return c.join(' ');
    };
    EXPECT_EQ(codes(LoadLabNumberResults("L1", "")), "GLU ESR HB");
    EXPECT_EQ(codes(LoadLabNumberResults("L1", " 7 ")), "GLU");
    EXPECT_EQ(codes(LoadLabNumberResults("L1", "   ")), "GLU ESR HB");
    // The setting takes effect at the next load: the same booking, read again without any change
    // to it, now comes in booked order.
    lab.setSetting("syprordbook", "Y");
    EXPECT_EQ(codes(LoadLabNumberResults("L1", "")), "HB ESR GLU");
}

// L1 has stored culture rows and L2 has none, so one test covers both the reading of stored values
// and the starting values of a fresh culture.
TEST_P(LabNumberLoad, ACultureFieldCarriesItsSpecimensAntibioticsAndStoredRows) {
    head("H1", "Microbiology", 1);
    // spec2 is left out on purpose: the specimen list closes the gap and holds Urine and Pus, with
    // no empty entry between them.
    test("CUL", "Urine Culture", "H1", 1,
         {{"TestType", "CULTURE"}, {"spec1", "Urine"}, {"spec3", "Pus"}});
    // "amk " repeats AMK in small letters with a trailing blank. Codes are compared without regard
    // to either, so four rows give three antibiotics.
    for (const char* ab : {"AMK", "amk ", "CIP", "GEN"})
        insert("CultureTest", {{"tcode", "CUL"}, {"abcode", ab}});
    insert("AntiBiotics", {{"code", "AMK"}, {"name", "Amikacin"}});
    insert("AntiBiotics", {{"code", "CIP"}, {"name", "Ciprofloxacin"}});
    insert("AntiBiotics", {{"code", "GEN"}, {"name", "Gentamicin"}});
    patient("P1", 30, "M");
    booking("L1", "P1", {"CUL"});
    booking("L2", "P1", {"CUL"});
    // ORG and RD are read back below as the organism and the report date. "zz" is a key that no
    // check refers to; it shows that a row with an odd key does not stop the load.
    const std::pair<const char*, const char*> rows[] = {
        {"ORG", "E. coli"}, {"SD", "04/Mar/2024"}, {"RD", "06/Mar/2024 09:15"}, {"zz", "?"}};
    int sno = 0;
    for (const auto& [k, v] : rows)
        insert("LabTestCult", {{"labno", "L1"},
                               {"tcode", "CUL"},
                               {"cultsno", ++sno},
                               {"cultfld", k},
                               {"cultval", v}});
    // An antibiotic row carries its code in medcode and the sensitivity in cultval. The code is
    // stored here as "cip" and must still reach the entry CIP.
    insert("LabTestCult", {{"labno", "L1"},
                           {"tcode", "CUL"},
                           {"cultsno", 7},
                           {"cultfld", "MED"},
                           {"cultval", "S"},
                           {"medcode", "cip"}});
    // This code is not among the antibiotics of the test. Its stored row must not add an entry,
    // which the count of three below proves.
    insert("LabTestCult", {{"labno", "L1"},
                           {"tcode", "CUL"},
                           {"cultsno", 7},
                           {"cultfld", "MED"},
                           {"cultval", "R"},
                           {"medcode", "REMOVED"}});

    const auto r = LoadLabNumberResults("L1", "");
    ASSERT_EQ(r.fields.size(), 1u);
    const results::TESTCAPS& c = *r.fields[0];
    EXPECT_EQ(c.typ, "R");
    EXPECT_EQ(*c.collspec, (QStringList{"Urine", "Pus"}));
    ASSERT_EQ(c.cultmedcoll->count(), 3);  // AMK once
    // Entries are counted from 1, so item(1) is the first antibiotic, AMK, shown under its name
    // from the AntiBiotics table.
    EXPECT_EQ(c.cultmedcoll->item(1).Name, "Amikacin");
    EXPECT_EQ(c.cultmedcoll->find("CIP")->tval, "S");
    EXPECT_EQ(c.cultureResult->oiso, "E. coli");
    EXPECT_EQ(c.cultureResult->RDate, "06/Mar/2024 09:15");

    // Without stored rows: the booked date as sample date, now as report date.
    const auto fresh = LoadLabNumberResults("L2", "");
    EXPECT_EQ(fresh.fields[0]->cultureResult->SDate, "05/Mar/2024");
    // RDate is text with a time in it, so it is turned into a date and compared by day only; the
    // time moves with the clock.
    const base::DateTime rd = core::ToDate(base::Value(fresh.fields[0]->cultureResult->RDate));
    EXPECT_EQ(rd.datePart(), base::DateTime::today());
}

// Only a capital N means not printed. A small n, a Y and a Null all count as printed, so the flag
// is not compared like the codes and types elsewhere, where letter case is ignored.
TEST_P(LabNumberLoad, ThePrintedStateComesFromTheFirstTestRow) {
    head("H1", "Counts", 1);
    test("HB", "Haemoglobin", "H1", 1);
    patient("P1", 30, "M");
    int n = 0;
    for (const char* flag : {"N", "n", "Y", ""}) {
        const QString labno = QStringLiteral("L%1").arg(++n);
        // A new lab number for each flag, L1 to L4, keeps the rows of one round out of the next.
        booking(labno, "P1", {"HB"});
        // The empty entry is bound as Null, so the fourth round tests a column without a value and
        // not a blank text.
        exec(
            "update labtest set isprnt = ? where labno = ?",
            {QString::fromLatin1(flag).isEmpty() ? base::Value::null() : base::Value(flag), labno});
        EXPECT_EQ(LoadLabNumberResults(labno, "").isprint,
                  QLatin1String(flag) != QLatin1String("N"))
            << flag;
    }
}

// HOSP1 is not in the lab's own patient table. The hospital database says a boy of 8, within ageC
// 12, which gives 10-13; without the link no age is known and the default 11 stands.
TEST_P(LabNumberLoad, APatientOnlyTheHospitalLinkKnowsGivesTheRanges) {
    head("H1", "Counts", 1);
    test(
        "HB", "Haemoglobin", "H1", 1,
        {{"lbound", "11"}, {"ubound", "16"}, {"AgeC", 12}, {"lboundmC", "10"}, {"UboundmC", "13"}});
    booking("L1", "HOSP1", {"HB"});
    exec("update labtest set isprnt = 'Y'");
    // Declared before the link, so that on leaving the test the local connection is let go before
    // the folder that holds its file.
    testsupport::TempProgramFolder other;
    db::ConnectionPtr link = other.openLocalDatabase("Halvermed.mdb");
    link->execute(
        "create table PATIENT (CODE varchar(10), AGE float, SEX varchar(1), mons float, "
        "days float)");
    link->execute("insert into PATIENT values ('HOSP1', 8, 'M', 0, 0)");
    EXPECT_EQ(LoadLabNumberResults("L1", "").fields[0]->LBND, "11");  // link closed: defaults
    core::app().hospitalConnection = link;
    const auto r = LoadLabNumberResults("L1", "");
    // The connection is shared by the whole application, so it is cleared at once, before a check
    // can fail. The result r is already loaded and no longer needs it.
    core::app().hospitalConnection.reset();
    EXPECT_EQ(r.fields[0]->LBND + "-" + r.fields[0]->UBND, "10-13");
    // The printed state is the report's own, whichever database knows the patient.
    EXPECT_TRUE(r.isprint);
}

// Two separate refusals: ALLOWMOD N stops a USER even on an unprinted report, while isallowedit N
// stops a USER only once the report is printed. MANAGER passes with both set to N, and a missing
// perform-test row refuses nobody.
TEST_P(LabNumberLoad, EditRightsByRoleFlagsAndPrintedState) {
    struct Case {
        const char* role;
        const char* allowmod;  // nullptr: no perform-test row
        const char* allowEdit;
        bool printed, allowed;
    };
    const Case cases[] = {
        {"USER", nullptr, "N", false, true},   {"USER", nullptr, "N", true, false},
        {" user ", nullptr, "n", true, false}, {"USER", nullptr, "Y", true, true},
        {"USER", "N", "Y", false, false},      {"USER", "n", "Y", false, false},
        {"MANAGER", "N", "N", true, true},     {"ADMIN", nullptr, "N", true, true},
        {"ADMIN", "Y", "N", false, true},
    };
    // ChkEditRights is given only the printed state; whose rights it reads comes from this
    // application-wide name.
    core::app().currentUserName = "bench";
    for (const Case& c : cases) {
        // The cases share one user, so the rows of the case before have to go, or two roles would
        // stand for "bench".
        exec("delete from userrole");
        exec("delete from userperm");
        insert("userrole", {{"username", "bench"}, {"role", c.role}, {"isallowedit", c.allowEdit}});
        if (c.allowmod)
            insert("userperm",
                   {{"username", "bench"}, {"ACTCODE", "pt"}, {"ALLOWMOD", c.allowmod}});
        EXPECT_EQ(results::ChkEditRights(c.printed), c.allowed)
            << c.role << " " << (c.allowmod ? c.allowmod : "-") << " " << c.allowEdit << " "
            << c.printed;
    }
}

// Runs the TEST_P cases of this suite once for each database. The plain EntryKind test needs no
// database and is not part of it.
INSTANTIATE_TEST_SUITE_P(Backends, LabNumberLoad, bothDatabases(), testsupport::labBackendName);

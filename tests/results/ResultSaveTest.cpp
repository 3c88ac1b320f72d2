// The save of a result entry page: results, culture rows, documents, remarks and
// the lab number's additional information, as one whole.
#include <QFile>
#include <QRegularExpression>
#include <functional>

#include "ResultsFixture.h"
#include "app/results/LabNumberLoad.h"
#include "app/results/ResultSave.h"
#include "app/results/WorksheetRecords.h"
#include "support/LostCommitDesk.h"
#include "support/TempProgramFolder.h"

using namespace resultstest;
using results::SaveLabResults;
using results::SaveOutcome;

// Nine fixed rows come first, then one for each antibiotic, so two antibiotics make eleven. The
// numbers do not follow the order of the rows, since the report date (2) stands before the sample
// date (1), and they are not unique: every antibiotic has 7 and is told apart by its code.
TEST(CultureRows, KeepTheirOrderNumbersAndWriteDatesWithoutTheZeroDate) {
    results::CultClass c;
    c.spec = "Urine";
    c.RDate = "06/Mar/2024 09:15";
    // Typed as day, month and year with hyphens; the row holds it in the stored form, 05/Mar/2024.
    c.SDate = "05-03-2024";
    c.oiso = "E. coli";
    results::MedCollection meds;
    meds.add({"AMK", "Amikacin", "S"});
    meds.add({"CIP", "Ciprofloxacin", ""});
    const auto rows = results::CultureRows(c, meds);
    QStringList order;
    for (const auto& r : rows) order << QString::number(r.cultsno);
    EXPECT_EQ(order.join(' '), "0 2 1 3 4 5 1000 2000 3000 7 7");
    EXPECT_EQ(rows[1].cultval, "06/Mar/2024 09:15");  // the report date keeps its time
    EXPECT_EQ(rows[2].cultval, "05/Mar/2024");
    EXPECT_EQ(rows[9].medcode, "AMK");
    // An antibiotic without a value still gets its row.
    EXPECT_EQ(rows[10].cultval, "");

    c.RDate = "";
    c.SDate = "not a date";
    // A date that is empty and one that cannot be read are both written as no text. The rows
    // themselves stay, so the positions do not move.
    const auto empty = results::CultureRows(c, meds);
    EXPECT_EQ(empty[1].cultval, "");  // never 30/Dec/1899
    EXPECT_EQ(empty[2].cultval, "");
}

// What counts as a result depends on the type. Text and choices need a value, an image needs its
// path, a culture needs something besides its dates, and a sub heading goes by its mark alone. A Y
// left over from earlier does not help a field that is empty now.
TEST(PerformedFlag, OnlyAFieldThatHoldsAResultCountsAsPerformed) {
    struct Case {
        const char* what;
        const char* typ;
        const char* tval;
        const char* isperf;
        const char* image;
        bool cultureEntered;
        const char* flag;
    };
    const Case cases[] = {
        {"text with a value", "T", "12", "Y", "", false, "Y"},
        {"text cleared", "T", "", "Y", "", false, "N"},
        {"choice", "C", "Reactive", "", "", false, "Y"},
        {"sub heading marked", "S", "", "Y", "", false, "Y"},
        {"sub heading unmarked", "S", "", "N", "", false, "N"},
        {"image chosen", "I", ".", "Y", "/img/a.png", false, "Y"},
        {"image dialog cancelled", "I", ".", "Y", "", false, "N"},
        {"culture with nothing entered", "R", "", "Y", "", false, "N"},
        {"culture with an organism", "R", "", "N", "", true, "Y"},
        {"paragraph editor cancelled", "P", "", "Y", "", false, "N"},
    };
    for (const Case& c : cases) {
        results::TESTCAPS f;
        f.typ = c.typ;
        f.tval = c.tval;
        f.ISPERF = c.isperf;
        f.Imagestring = c.image;
        // Only a culture field carries these two records, so they are made for that type alone.
        // The organism is the one entry that turns the flag to Y here.
        if (f.isCulture()) {
            f.cultureResult = std::make_shared<results::CultClass>();
            f.cultureResult->RDate = "06/Mar/2024";  // dates alone are no result
            if (c.cultureEntered) f.cultureResult->oiso = "E. coli";
            f.cultmedcoll = std::make_shared<results::MedCollection>();
        }
        EXPECT_EQ(results::PerformedFlagOf(f), c.flag) << c.what;
    }
}

// One lab number with a field of each kind the save treats differently: HB is text, XR an image
// and CUL a culture with two antibiotics.
class ResultSave : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        test("HB", "Haemoglobin", "H1", 1);
        test("XR", "Chest X-Ray", "H1", 2, {{"TestType", "IMAGE"}});
        test("CUL", "Urine Culture", "H1", 3, {{"TestType", "CULTURE"}});
        for (const char* ab : {"AMK", "CIP"}) {
            insert("CultureTest", {{"tcode", "CUL"}, {"abcode", ab}});
            insert("AntiBiotics", {{"code", ab}, {"name", QString::fromLatin1(ab) + " name"}});
        }
        patient("P1", 30, "M");
        booking("L1", "P1", {"HB", "XR", "CUL"});
        exec("update labtest set imageaddress = 'kept.png' where tcode = 'XR'");
    }
    results::LabNumberResults load() { return results::LoadLabNumberResults("L1", ""); }
    // Field numbers given to the save count from 1, while the fields themselves are indexed from
    // 0: the number 1 means fields[0], which is HB. This list names the whole lab number as the
    // page to be saved.
    std::vector<int> all(const results::LabNumberResults& r) {
        std::vector<int> n;
        for (int i = 1; i <= int(r.fields.size()); ++i) n.push_back(i);
        return n;
    }
    void refusedAt(const QString& table, const QString& operation);
};

// Fills every part a save can write, saves it twice and loads it again. The second save must
// replace what the first one wrote, not add to it.
TEST_P(ResultSave, WritesEveryFieldCultureRowsRemarksAndTheLabNumber) {
    auto r = load();
    r.fields[0]->tval = "13.5";
    r.fields[0]->ISPERF = "Y";
    r.fields[0]->comments = "{\\rtf1 fasting}";
    r.fields[1]->Imagestring = "/images/L1_XR.png";
    r.fields[1]->tval = ".";
    r.fields[2]->cultureResult->oiso = "E. coli";
    // Item 2 is CIP, the second antibiotic of the culture.
    r.fields[2]->cultmedcoll->item(2).tval = "R";
    r.info.remarks = "one remark";
    r.info.Performby = "D01";
    r.info.sampledate = "05/Mar/2024 10:30";
    r.info.sampletype = "S1";
    // Marks the lab number as uploaded. A save must take that mark away and set IsModified, so
    // that both columns change places below.
    exec("update labm set isuploaded = 1, IsModified = 0");

    ASSERT_EQ(SaveLabResults("L1", r.fields, all(r), r.info, r.shown), SaveOutcome::Saved);
    EXPECT_EQ(stored("L1", "HB", "tval"), "13.5");
    EXPECT_EQ(stored("L1", "HB", "isperf"), "Y");
    EXPECT_EQ(stored("L1", "HB", "comments"), "{\\rtf1 fasting}");
    EXPECT_EQ(stored("L1", "HB", "imageaddress"), "");  // a text field leaves it
    EXPECT_EQ(stored("L1", "XR", "imageaddress"), "/images/L1_XR.png");
    EXPECT_EQ(stored("L1", "XR", "isperf"), "Y");
    EXPECT_EQ(stored("L1", "CUL", "isperf"), "Y");
    for (const char* t : {"HB", "XR", "CUL"}) EXPECT_EQ(stored("L1", t, "remarks"), "one remark");
    // Nine fixed rows and one for each of the two antibiotics.
    EXPECT_EQ(lab.number("select count(*) from labtestcult where labno = 'L1'"), 11);
    EXPECT_EQ(lab.text("select cultval from labtestcult where cultfld = 'MED' and medcode = 'CIP'"),
              "R");
    EXPECT_EQ(lab.text("select performby from labm"), "D01");
    EXPECT_EQ(lab.text("select sampledate from labm"), "05/Mar/2024 10:30");
    EXPECT_EQ(lab.number("select isuploaded from labm"), 0);
    EXPECT_EQ(lab.number("select IsModified from labm"), 1);  // it had been uploaded

    // Saved again: the culture rows are replaced, not added; a lab number never
    // uploaded keeps its modified mark.
    exec("update labm set IsModified = 0");
    ASSERT_EQ(SaveLabResults("L1", r.fields, all(r), r.info, r.shown), SaveOutcome::Saved);
    EXPECT_EQ(lab.number("select count(*) from labtestcult where labno = 'L1'"), 11);
    EXPECT_EQ(lab.number("select IsModified from labm"), 0);

    // What a reload reads back is what was typed.
    const auto again = load();
    // The reload goes through the same loader the page uses, so the save and the load have to
    // agree on how each part is stored.
    EXPECT_EQ(again.fields[0]->tval, "13.5");
    EXPECT_EQ(again.fields[2]->cultureResult->oiso, "E. coli");
    EXPECT_EQ(again.fields[2]->cultmedcoll->find("CIP")->tval, "R");
    EXPECT_EQ(again.info.remarks, "one remark");
}

// The fields of the lab number are all in memory, but only those named in the list are written. XR
// is changed here and must stay as it was in the table, and no culture rows may appear.
TEST_P(ResultSave, OnlyTheFieldsOfThePageAreWrittenButTheRemarksReachEveryRow) {
    auto r = load();
    r.fields[0]->tval = "13.5";
    r.fields[1]->tval = "changed elsewhere";
    r.info.remarks = "saved from page 2";
    ASSERT_EQ(SaveLabResults("L1", r.fields, {1}, r.info, r.shown), SaveOutcome::Saved);
    EXPECT_EQ(stored("L1", "HB", "tval"), "13.5");
    EXPECT_EQ(stored("L1", "XR", "tval"), "");
    EXPECT_EQ(lab.number("select count(*) from labtestcult"), 0);
    // The remarks are one text of the lab number, whichever page saved them.
    EXPECT_EQ(stored("L1", "CUL", "remarks"), "saved from page 2");
}

// A save refused by the database at one of its statements: nothing of it stays.
void ResultSave::refusedAt(const QString& table, const QString& operation) {
    // This older culture row shows whether the save is undone as a whole. A save replaces the
    // culture rows, so after a failure Klebsiella must be back and be the only row.
    insert("LabTestCult", {{"labno", "L1"},
                           {"tcode", "CUL"},
                           {"cultsno", 3},
                           {"cultfld", "ORG"},
                           {"cultval", "Klebsiella"}});
    auto r = load();
    r.fields[0]->tval = "13.5";
    r.fields[2]->cultureResult->oiso = "E. coli";
    r.info.Performby = "D01";
    // Set only now, after the row above is inserted and the page loaded, so that the refusal hits
    // the save and not the preparation.
    lab.failOn(table, operation);
    EXPECT_THROW(SaveLabResults("L1", r.fields, all(r), r.info, r.shown), base::Error);
    // The test's value, the culture rows and the lab number's own row are each looked at, since
    // they lie in three tables and must all be unchanged.
    EXPECT_EQ(stored("L1", "HB", "tval"), "");
    EXPECT_EQ(lab.text("select cultval from labtestcult where cultfld = 'ORG'"), "Klebsiella");
    EXPECT_EQ(lab.number("select count(*) from labtestcult"), 1);
    EXPECT_EQ(lab.text("select performby from labm"), "");
}

// The lab number's row is written after the results, so refusing it shows that results already
// written are taken back.
TEST_P(ResultSave, ARefusedLabNumberRowUndoesTheResultsBeforeIt) {
    refusedAt("labm", "update");
}

// The old culture rows are removed before the new ones go in. If the insert fails and the removal
// were kept, the culture would be lost.
TEST_P(ResultSave, ARefusedCultureRowKeepsTheRowsThatWereThere) {
    refusedAt("labtestcult", "insert");
}

TEST_P(ResultSave, AnotherUsersApprovalRefusesTheSave) {
    // The approver is stored as TESTER in the first case, so the comparison of names must not
    // depend on capitals.
    core::app().currentUserName = "tester";
    // The approver's own save goes through and withdraws his approval, since he
    // changed what he approved.
    struct Case {
        const char* approver;
        const char* status;
        SaveOutcome outcome;
        const char* statusAfter;
    };
    // The three cases are the user's own approval, another user's row with status N, which holds
    // nothing back, and another user's approval in force. Only the last one refuses the save and
    // keeps its status.
    for (const Case& c : {Case{"TESTER", "Y", SaveOutcome::SavedApprovalWithdrawn, "N"},
                          Case{"chief", "N", SaveOutcome::Saved, "N"},
                          Case{"chief", "Y", SaveOutcome::ApprovedByAnother, "Y"}}) {
        exec("delete from Lab_Approval_Selection_Details");
        // Clears the value the case before may have stored, so that an empty value after a refusal
        // means that nothing was written.
        exec("update labtest set tval = null");
        insert("Lab_Approval_Selection_Details",
               {{"labno", "L1"}, {"ApprovalUser", c.approver}, {"Status", c.status}});
        auto r = load();
        r.fields[0]->tval = "13.5";
        EXPECT_EQ(SaveLabResults("L1", r.fields, all(r), r.info, r.shown), c.outcome)
            << c.approver << " " << c.status;
        const bool refused = c.outcome == SaveOutcome::ApprovedByAnother;
        EXPECT_EQ(stored("L1", "HB", "tval"), refused ? "" : "13.5") << c.approver;
        EXPECT_EQ(lab.text("select Status from Lab_Approval_Selection_Details"), c.statusAfter)
            << c.approver;
    }
}

// On an approved lab number the save withdraws the approval for a change of any
// part of the page it writes, and only for a change.
TEST_P(ResultSave, AnApprovedPageIsWithdrawnOnlyForAChange) {
    core::app().currentUserName = "tester";
    // Each case changes one part of a page that was approved as stored. The first changes nothing
    // and must leave the approval alone, though the whole page is saved again.
    struct Case {
        const char* what;
        std::function<void(results::LabNumberResults&)> change;
        SaveOutcome outcome;
    };
    const Case cases[] = {
        {"nothing", [](results::LabNumberResults&) {}, SaveOutcome::Saved},
        {"a value", [](results::LabNumberResults& r) { r.fields[0]->tval = "14"; },
         SaveOutcome::SavedApprovalWithdrawn},
        {"comments", [](results::LabNumberResults& r) { r.fields[0]->comments = "{\\rtf1 x}"; },
         SaveOutcome::SavedApprovalWithdrawn},
        {"an image", [](results::LabNumberResults& r) { r.fields[1]->Imagestring = "other.png"; },
         SaveOutcome::SavedApprovalWithdrawn},
        {"a culture",
         [](results::LabNumberResults& r) { r.fields[2]->cultureResult->oiso = "Proteus"; },
         SaveOutcome::SavedApprovalWithdrawn},
        {"the remarks",
         [](results::LabNumberResults& r) { r.info.remarks = "Sample haemolysed: repeat advised"; },
         SaveOutcome::SavedApprovalWithdrawn},
        {"the sample type", [](results::LabNumberResults& r) { r.info.sampletype = "S2"; },
         SaveOutcome::SavedApprovalWithdrawn},
        {"the investigation", [](results::LabNumberResults& r) { r.info.Investigation = "Fever"; },
         SaveOutcome::SavedApprovalWithdrawn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the approval left by the case before, so the save of the starting values
        // meets none and its outcome is plain Saved.
        exec("delete from Lab_Approval_Selection_Details");
        // Every part the cases touch, apart from comments and the image, gets a value first, so
        // those changes replace a stored text.
        auto first = load();
        first.fields[0]->tval = "13.5";
        first.fields[0]->ISPERF = "Y";  // as typing it makes it
        first.fields[2]->cultureResult->oiso = "E. coli";
        first.info.remarks = "none";
        first.info.sampletype = "S1";
        first.info.Investigation = "Routine";
        ASSERT_EQ(SaveLabResults("L1", first.fields, all(first), first.info, first.shown),
                  SaveOutcome::Saved);
        // The approval goes in after the starting values are saved. Put in earlier, that save
        // could itself have withdrawn it.
        insert("Lab_Approval_Selection_Details",
               {{"labno", "L1"}, {"ApprovalUser", "TESTER"}, {"Status", "Y"}});
        // Loaded again so that r.shown holds exactly what was approved. The save finds a change by
        // comparing the page with what was shown, and the change below touches only the page.
        auto r = load();
        c.change(r);
        EXPECT_EQ(SaveLabResults("L1", r.fields, all(r), r.info, r.shown), c.outcome);
        EXPECT_EQ(lab.text("select Status from Lab_Approval_Selection_Details"),
                  c.outcome == SaveOutcome::Saved ? "Y" : "N");
    }
}

// The document's content goes into the table, and after the save both temporary files are deleted:
// the result's document and the copy of the format.
TEST_P(ResultSave, AWordDocumentIsStoredAndItsTemporaryFilesGo) {
    testsupport::TempProgramFolder folder;
    auto r = load();
    const QString doc = folder.file("doc1.doc"), tpl = folder.file("tpl1.doc");
    for (const QString& p : {doc, tpl}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("report body");
    }
    // Sets up the field as the page does for a Word test: a mark, the path of the result's
    // document and the path of the first format.
    r.fields[0]->hasWord = true;
    r.fields[0]->wordfilename = doc;
    r.fields[0]->file[0] = tpl;
    ASSERT_EQ(SaveLabResults("L1", r.fields, {1}, r.info, r.shown), SaveOutcome::Saved);
    EXPECT_FALSE(QFile::exists(doc));
    EXPECT_FALSE(QFile::exists(tpl));
    db::Recordset rs = lab.conn->query("select PWordFile from labtest where tcode = 'HB'");
    EXPECT_EQ(rs.value(0).asBytes(), QByteArray("report body"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ResultSave, bothDatabases(), testsupport::labBackendName);

// Result entry's save and the worksheet's, their commit cut on the way: once
// connected again each says what the database holds of its own results, whatever
// another desk writes of the lab number meanwhile (another page's result, the
// upload's mark).
class ResultSaveLostCommit : public ResultSave {};

// Runs both saves against every way of cutting the commit. Whatever the user is told must agree
// with what HB holds in the database afterwards.
TEST_P(ResultSaveLostCommit, EachSaysWhatTheDatabaseKeptOfResultsWhoseCommitWasCut) {
    struct Save {
        const char* what;
        std::function<void(const results::FieldCollection&, const results::AdditionalInformation&)>
            run;
    };
    const Save saves[] = {
        {"the result entry",
         [](const results::FieldCollection& fields, const results::AdditionalInformation& info) {
             // The information shown and the information saved are the same here, so HB's value is
             // the only thing this save changes.
             results::ShownLabNumber shown;
             shown.info = info;
             SaveLabResults("L1", fields, {1}, info, shown);
         }},
        {"the worksheet",
         [](const results::FieldCollection& fields, const results::AdditionalInformation&) {
             // The worksheet takes the new value from CURRVAL and saves only fields marked as
             // updated, so both have to be set to match what the result entry would save.
             fields[0]->CURRVAL = fields[0]->tval;
             fields[0]->inWorksheetViewisUpdated = true;
             EXPECT_TRUE(results::SaveWorksheetFields(fields).empty());
         }},
    };
    int n = 0;
    for (const Save& save : saves)
        for (const testsupport::LostCase& c : testsupport::kLostCommits) {
            SCOPED_TRACE(std::string(save.what) + ", " + c.name);
            // A new number for each round. HB may still hold the value of an earlier round, and
            // only a value of its own tells whether this commit was kept.
            const QString value = QString::number(++n);
            testsupport::LostCommitDesk desk(lab);
            desk.reconnect = c.reconnect;
            // The other desk writes while the connection is down, to the same lab number but not
            // to HB. Neither its result for XR nor the upload mark may be taken for a sign that
            // this save was kept or lost.
            desk.meanwhile = [&] {
                desk.other->execute(
                    "update labtest set tval = ? where labno = 'L1' and tcode = 'XR'",
                    {"seen " + value});
                desk.other->execute("update labm set isuploaded = 1 where labno = 'L1'");
            };
            auto r = load();
            r.fields[0]->tval = value;
            // Armed after the load, so that the commit cut is the one made by the save.
            desk.arm(c.cut);
            testsupport::ExpectLostEnd(prompts, c, save.what, "lab no. L1",
                                       [&] { save.run(r.fields, r.info); });
            EXPECT_TRUE(desk.cutter.cutMade());
            EXPECT_EQ(desk.asked, 1);
            // When the cut comes before the answer, the database has already committed and only
            // the reply is lost, so the value is there. With any other cut it must not be.
            const bool kept = c.cut == testsupport::CommitCutter::Cut::BeforeTheAnswer;
            EXPECT_EQ(stored("L1", "HB", "tval") == value, kept);
        }
}

// The class adds nothing to ResultSave. Its own name lets these rounds run on MariaDb alone, while
// the other save tests run on both databases.
INSTANTIATE_TEST_SUITE_P(Backends, ResultSaveLostCommit, testing::Values(LabBackend::MariaDb),
                         testsupport::labBackendName);

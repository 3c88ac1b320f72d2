// Two benches on one lab number: each save stores only the values its user
// changed; a value the other bench changed since the page or worksheet was read is
// left as that bench stored it, and the user is told which and shown it.
#include <QLineEdit>

#include "ResultsFixture.h"
#include "app/results/OpenPerformTest.h"
#include "app/results/ResultSave.h"
#include "app/results/WorksheetRecords.h"
#include "support/DeadlockRival.h"

using namespace resultstest;
using results::SaveOutcome;

namespace {

class TwoBenches : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "Haematology", 1);
        test("PTC", "Prothrombin Time", "H1", 1);
        test("HB", "Haemoglobin", "H1", 2);
        patient("P1", 30, "M");
        booking("L1", "P1", {"PTC", "HB"});
        other = lab.openDesk();
    }
    // A bench's result entry page of L1, read on its connection.
    struct Page {
        results::LabNumberResults r;
        db::Connection* conn;
        void type(const QString& code, const QString& value) {
            for (auto& f : r.fields)
                if (f->FLDNAME == code) {
                    f->tval = f->CURRVAL = value;
                    f->ISPERF = "Y";
                }
        }
        SaveOutcome save() {
            std::vector<int> all;
            for (int i = 1; i <= int(r.fields.size()); ++i) all.push_back(i);
            return results::SaveLabResults("L1", r.fields, all, r.info, r.shown, conn);
        }
    };
    Page page(db::Connection* conn) {
        return {results::LoadLabNumberResults("L1", "", conn), conn};
    }
    // A bench's worksheet of the day, read on its connection.
    results::FieldCollection worksheet(db::Connection* conn) {
        results::WorksheetSelection sel;
        sel.from = sel.to = base::DateTime::fromParts(2024, 3, 5);
        results::FieldCollection fields;
        for (const results::WorksheetEntry& e : results::LoadWorksheet(sel, conn))
            fields.push_back(e.field);
        return fields;
    }
    static void typeInCell(const results::FieldCollection& fields, const QString& code,
                           const QString& value) {
        for (const auto& f : fields)
            if (f->FLDNAME == code) {
                f->CURRVAL = value;
                f->ISPERF = "Y";
                f->inWorksheetViewisUpdated = true;
            }
    }

    db::ConnectionPtr other;
};

// What bench B typed where bench A saved since B's page was read: result entry
// and the worksheet alike leave A's value, store the rest of B's and say which.
TEST_P(TwoBenches, AValueTheOtherBenchChangedSinceIsLeftAndNamed) {
    struct Bench {
        const char* what;
        // Bench B types PTC 14 and HB 13 and saves; the tests it was told it left.
        std::function<QStringList()> typeAndSave;
    };
    const Bench benches[] = {
        {"result entry",
         [this] {
             Page b = page(other.get());
             Page a = page(lab.conn.get());
             a.type("PTC", "12");
             EXPECT_EQ(a.save(), SaveOutcome::Saved);
             b.type("PTC", "14");
             b.type("HB", "13");
             EXPECT_EQ(b.save(), SaveOutcome::Saved);
             QStringList left;
             for (int n : b.r.shown.leftFields) left << b.r.fields[size_t(n - 1)]->caption;
             return left;
         }},
        {"the worksheet",
         [this] {
             const results::FieldCollection b = worksheet(other.get());
             Page a = page(lab.conn.get());
             a.type("PTC", "12");
             EXPECT_EQ(a.save(), SaveOutcome::Saved);
             typeInCell(b, "PTC", "14");
             typeInCell(b, "HB", "13");
             std::vector<results::TestcapsPtr> leftCells;
             const auto skipped = results::SaveWorksheetFields(b, other.get(), nullptr, &leftCells);
             EXPECT_EQ(skipped.size(), 1u);
             if (!skipped.empty()) {
                 EXPECT_EQ(skipped[0].labno, "L1");
                 EXPECT_EQ(skipped[0].reason, results::LeftCellsText({"Prothrombin Time"}));
             }
             QStringList left;
             for (const auto& f : leftCells) left << f->caption;
             return left;
         }},
    };
    for (const Bench& bench : benches) {
        SCOPED_TRACE(bench.what);
        exec("update labtest set tval = null, isperf = 'N'");
        EXPECT_EQ(bench.typeAndSave(), QStringList{"Prothrombin Time"});
        EXPECT_EQ(stored("L1", "PTC", "tval"), "12") << "the first bench's value stays";
        EXPECT_EQ(stored("L1", "HB", "tval"), "13") << "the rest of the second is stored";
    }
}

// The benches change different tests of the lab number: both are kept, whichever
// way each saves.
TEST_P(TwoBenches, DifferentTestsAtTwoBenchesAreBothKept) {
    Page a = page(lab.conn.get());
    const results::FieldCollection b = worksheet(other.get());
    Page c = page(other.get());
    a.type("PTC", "12");
    ASSERT_EQ(a.save(), SaveOutcome::Saved);
    typeInCell(b, "HB", "13");
    std::vector<results::TestcapsPtr> left;
    EXPECT_TRUE(results::SaveWorksheetFields(b, other.get(), nullptr, &left).empty());
    EXPECT_TRUE(left.empty());
    c.r.info.remarks = "Sample haemolysed: repeat advised";
    ASSERT_EQ(c.save(), SaveOutcome::Saved);
    EXPECT_FALSE(c.r.shown.leftAny());
    EXPECT_EQ(stored("L1", "PTC", "tval"), "12");
    EXPECT_EQ(stored("L1", "HB", "tval"), "13");
    EXPECT_EQ(stored("L1", "HB", "remarks"), "Sample haemolysed: repeat advised");

    // Both change the remarks: the second is told, and the first's stay.
    Page d = page(lab.conn.get()), e = page(other.get());
    d.r.info.remarks = "Repeat sample received";
    ASSERT_EQ(d.save(), SaveOutcome::Saved);
    e.r.info.remarks = "Clotted";
    ASSERT_EQ(e.save(), SaveOutcome::Saved);
    EXPECT_EQ(e.r.shown.leftParts, QStringList{"Remarks"});
    EXPECT_EQ(stored("L1", "PTC", "remarks"), "Repeat sample received");
}

// At the screen: the bench is told which result it lost to the other bench, and
// the page shows what is stored now.
TEST_P(TwoBenches, ResultEntryTellsWhichValueAndShowsWhatIsStored) {
    QString shown;
    onWindow("performtest", [&](QWidget* w) {
        Page a = page(other.get());
        a.type("PTC", "12");
        ASSERT_EQ(a.save(), SaveOutcome::Saved);
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "14");
        prompts.expectMessage(results::LeftAtAnotherDeskText("L1", {"Prothrombin Time"}));
        click(w, "Command1");
        settle();
        auto* box = fieldControl<QLineEdit>(w, "Text1", 1);
        shown = box ? box->text() : QString("no box");
        click(w, "Command4");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(shown, "12");
    EXPECT_EQ(stored("L1", "PTC", "tval"), "12");
}

// The server ends a bench's save for another desk's (a deadlock) where it marks the
// booking at the door, or as it writes the booking's row: result entry and the
// worksheet run again whole, read the page again under the door and store the
// values once, without a word.
TEST_P(TwoBenches, ASaveTheServerEndedRunsAgainWholeAndStoresOnce) {
    if (!lab.maria) GTEST_SKIP() << "a deadlock is the server's";
    const char* ends[] = {"insert into Corvantis_BookingMark", "update LABM"};
    for (const char* at : ends) {
        for (const bool onWorksheet : {false, true}) {
            SCOPED_TRACE(std::string(at) + (onWorksheet ? " / the worksheet" : " / result entry"));
            exec("update labtest set tval = null, isperf = 'N'");
            testsupport::DeadlockRival rival(*lab.maria, *lab.conn);
            rival.loseAt([at](const QString& sql) {
                return sql.startsWith(QLatin1String(at), Qt::CaseInsensitive);
            });
            if (onWorksheet) {
                const results::FieldCollection cells = worksheet(lab.conn.get());
                typeInCell(cells, "PTC", "12");
                EXPECT_TRUE(results::SaveWorksheetFields(cells, lab.conn.get()).empty());
            } else {
                Page a = page(lab.conn.get());
                a.type("PTC", "12");
                EXPECT_EQ(a.save(), SaveOutcome::Saved);
                EXPECT_TRUE(a.r.shown.leftFields.empty());
            }
            EXPECT_EQ(rival.lost(), 1);
            EXPECT_EQ(stored("L1", "PTC", "tval"), "12");
            EXPECT_EQ(lab.number("select count(*) from labtest where labno = 'L1' and tcode = "
                                 "'PTC'"),
                      1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoBenches, bothDatabases(), testsupport::labBackendName);

}  // namespace

// A result as its technologist meant it: kept with the range it was read against,
// a number in a numeric test, and, once its report has left, changed only by a
// user with the right and only once asked.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ResultsFixture.h"
#include "app/labreport/LabReport.h"
#include "app/labreport/PrintTest.h"
#include "app/labreport/TextLabReport.h"
#include "app/results/LabNumberLoad.h"
#include "app/results/NumericEntry.h"
#include "app/results/OpenPerformTest.h"
#include "app/results/PrintedResults.h"
#include "app/results/ResultSave.h"
#include "labreport/LabReportFixture.h"
#include "platform/report/Preview.h"
#include "support/PdfTools.h"

using namespace resultstest;
using labreport::Col;

namespace {

// The pure rule first: what a typed value is, whether it is flagged, and what a
// numeric test (range 0.27 to 4.2) makes of it.
TEST(NumericResult, EachTypedValueIsReadFlaggedAndTakenByOneRule) {
    using V = results::NumericEntry::Verdict;
    struct Case {
        const char* typed;
        V verdict;
        const char* stored;  // what a numeric test stores (Yes to a question)
        bool abnormal;       // against 0.27 .. 4.2
    };
    const Case cases[] = {
        {"3,2", V::Accept, "3.2", false},
        {"5,2", V::Accept, "5.2", true},
        {"0,125", V::Accept, "0.125", true},  // no thousands begin with 0
        {"<0.01", V::Accept, "<0.01", true},  // below the assay's limit: low
        {"<0,01", V::Accept, "<0.01", true},
        {"< 5", V::Accept, "< 5", false},     // could be normal
        {"<0.27", V::Accept, "<0.27", true},  // nothing under it is normal
        {">100", V::Accept, ">100", true},
        {">=4.2", V::Accept, ">=4.2", true},
        {">1", V::Accept, ">1", false},
        {" 4.2 ", V::Accept, "4.2", false},
        {"-0.5", V::Accept, "-0.5", true},
        {"1,234.5", V::Accept, "1,234.5", true},  // thousands before a point
        {"2,50,000", V::Accept, "2,50,000", true},
        {"1,500", V::AskWhichNumber, "1500", true},  // thousands, or 1.5?
        {"0.10.2", V::Refuse, "", false},
        {"2..0", V::Refuse, "", false},
        {"1.234,5", V::Refuse, "", false},
        {"haemolysed", V::AskToStore, "haemolysed", false},
        {"-", V::AskToStore, "-", false},
        {"5 mg/dl", V::AskToStore, "5 mg/dl", false},
        {"", V::Accept, "", false},
    };
    results::TESTCAPS tsh;
    tsh.typ = "T";
    tsh.caption = "TSH";
    tsh.LBND = "0.27";
    tsh.UBND = "4.2";
    results::TESTCAPS remarks = tsh;  // a text result without a range
    remarks.LBND = remarks.UBND = "";
    for (const Case& c : cases) {
        const results::NumericEntry e = results::CheckNumericEntry(tsh, c.typed);
        EXPECT_EQ(e.verdict, c.verdict) << c.typed;
        if (c.verdict != V::Refuse) {
            EXPECT_EQ(e.value, c.stored) << c.typed;
        }
        EXPECT_EQ(results::IsAbnormal(c.typed, "0.27", "4.2"), c.abnormal) << c.typed;
        // A test that is not numeric takes what was typed.
        EXPECT_EQ(results::CheckNumericEntry(remarks, c.typed).verdict, V::Accept) << c.typed;
        EXPECT_EQ(results::CheckNumericEntry(remarks, c.typed).value, c.typed) << c.typed;
    }
    EXPECT_EQ(results::CheckNumericEntry(tsh, "haemolysed").message,
              "Store 'haemolysed' as the result of TSH, a numeric test?");
    EXPECT_EQ(results::CheckNumericEntry(tsh, "0.10.2").message,
              "'0.10.2' is not a number, and TSH is a numeric test. Type its result again.");
    EXPECT_EQ(results::CheckNumericEntry(tsh, "1,500").message,
              "Store '1,500' as 1500 for TSH, a numeric test? No stores 1.500, the comma read as "
              "the decimal point.");
    EXPECT_EQ(results::CheckNumericEntry(tsh, "1,500").otherValue, "1.500");
    // A formula test is numeric without a range; a range of two zeros is none.
    EXPECT_TRUE(results::IsNumericTest("T", "{A}/{B}", "", ""));
    EXPECT_FALSE(results::IsNumericTest("T", "", "0", "0"));
    EXPECT_TRUE(results::IsNumericTest("T", "", "", "200"));
    EXPECT_FALSE(results::IsNumericTest("C", "", "1", "5"));
    EXPECT_FALSE(results::IsNumericTest("T", "", "Nil", ""));
}

class ResultAsRead : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        head("H1", "THYROID", 1);
        test("FT4", "Free T4", "H1", 1, {{"lbound", "0.8"}, {"ubound", "1.8"}, {"units", "ng/dl"}});
        test("TSH", "TSH", "H1", 2, {{"lbound", "0.27"}, {"ubound", "4.2"}, {"units", "uIU/ml"}});
        test("NOTE", "Note", "H1", 3);
        patient("P1", 30, "M");
        booking("L1", "P1", {"FT4", "TSH", "NOTE"});
    }
    // Types the values into result entry's boxes, in field order, and saves.
    void enter(const QStringList& values) {
        onWindow("performtest", [&](QWidget* w) {
            for (int i = 0; i < values.size(); ++i) {
                QLineEdit* box = fieldControl<QLineEdit>(w, "Text1", i + 1);
                if (values[i].isNull()) continue;
                if (!values[i].isEmpty()) {
                    typeAndTab(box, values[i]);
                    continue;
                }
                box->setFocus();
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClick(box, Qt::Key_Tab);
            }
            click(w, "Command1");
        });
        results::OpenPerformTest("L1", "");
    }
    const labreport::LabReportRow* row(const labreport::LabReport& r, const QString& code) {
        for (const labreport::LabReportRow& x : r.rows)
            if (x.text(Col::testcode) == code && !x.isGroupRow()) return &x;
        ADD_FAILURE() << "no row of " << code.toStdString();
        static const labreport::LabReportRow none;
        return &none;
    }
    const labreport::TextReportRow* textRow(const std::vector<labreport::TextReportRow>& rows,
                                            const QString& code) {
        for (const labreport::TextReportRow& r : rows)
            if (r.tcode.trimmed() == code) return &r;
        ADD_FAILURE() << "no text row of " << code.toStdString();
        static const labreport::TextReportRow none;
        return &none;
    }
};

// FT4 0.85 was read against 0.8 to 1.8 and sent unflagged; the range changed in the
// test library since: every paper prints it as it was read, and so does result
// entry. A result saved before ranges were kept prints as it always did.
TEST_P(ResultAsRead, AReportReprintedAfterTheRangeChangedIsTheReportThatWasSent) {
    enter({"0.85", "3", "5"});
    EXPECT_EQ(stored("L1", "FT4", "ResLBound"), "0.8");
    EXPECT_EQ(stored("L1", "FT4", "ResUBound"), "1.8");
    EXPECT_EQ(stored("L1", "FT4", "ResUnits"), "ng/dl");
    // A test without a range keeps that it had none: blank, not Null.
    EXPECT_EQ(lab.number("select count(*) from labtest where tcode = 'NOTE' and ResLBound is not "
                         "null and ResUBound is not null and ResUnits is not null"),
              1);
    // TSH as a result stored before: nothing kept with it.
    exec(
        "update labtest set ResLBound = null, ResUBound = null, ResUnits = null where tcode = "
        "'TSH'");
    exec("update testlib set lbound = '0.93', ubound = '1.7', units = 'pmol/l' where code = 'FT4'");
    exec("update testlib set lbound = '3.5', ubound = '4.2' where code = 'TSH'");
    exec("update testlib set lbound = '10', ubound = '20' where code = 'NOTE'");

    const results::LabNumberResults page = results::LoadLabNumberResults("L1", "");
    ASSERT_EQ(page.fields.size(), 3u);
    EXPECT_EQ(page.fields[0]->LBND + "-" + page.fields[0]->UBND + " " + page.fields[0]->unit,
              "0.8-1.8 ng/dl");
    EXPECT_EQ(page.fields[1]->LBND + "-" + page.fields[1]->UBND, "3.5-4.2");
    EXPECT_EQ(page.fields[2]->LBND + "-" + page.fields[2]->UBND, "-");

    labreporttest::ReportDatabase reportTables(lab);
    auto report = labreporttest::BuildReport("L1");
    EXPECT_EQ(row(*report, "FT4")->text(Col::NORANGE), "(0.8-1.8)");
    EXPECT_EQ(row(*report, "FT4")->text(Col::abnormal), "N");
    EXPECT_EQ(row(*report, "FT4")->text(Col::units), "ng/dl");
    EXPECT_EQ(row(*report, "NOTE")->text(Col::NORANGE), "");
    EXPECT_EQ(row(*report, "TSH")->text(Col::NORANGE), "(3.5-4.2)");
    EXPECT_EQ(row(*report, "TSH")->text(Col::abnormal), "Y");
    const QString pdf = lab.folder.file("reprint.pdf");
    ASSERT_TRUE(report::exportPdf(report->labReport(), pdf).done());
    const QString text = testsupport::pdfPageTexts(pdf).join("\n");
    EXPECT_TRUE(text.contains("(0.8-1.8)")) << text.toStdString();
    EXPECT_FALSE(text.contains("0.93")) << text.toStdString();
    EXPECT_TRUE(text.contains("ng/dl")) << text.toStdString();
    EXPECT_TRUE(text.contains("(3.5-4.2)")) << text.toStdString();

    const auto rows = labreport::TextReportRows("L1", {}, false);
    EXPECT_EQ(textRow(rows, "FT4")->norange, "(0.8-1.8)");
    EXPECT_FALSE(textRow(rows, "FT4")->abnormal);
    EXPECT_EQ(textRow(rows, "FT4")->units, "ng/dl");
    EXPECT_EQ(textRow(rows, "TSH")->norange, "(3.5-4.2)");
    EXPECT_TRUE(textRow(rows, "TSH")->abnormal);

    // A value cleared keeps no range: the next one is read against today's.
    enter({"", QString(), QString()});
    EXPECT_EQ(lab.number("select count(*) from labtest where tcode = 'FT4' and ResLBound is null"),
              1);
}

// On the page: "3,2" is 3.2 and not flagged; "<0.01" is flagged low; a word is
// asked about and, stored, prints unflagged; a mistyped number is refused.
TEST_P(ResultAsRead, ANumericTestTakesANumberOnThePageAndThePaperFlagsIt) {
    exec("update testlib set lbound = '0.27', ubound = '4.2' where code = 'FT4'");
    onWindow("performtest", [&](QWidget* w) {
        auto* ft4 = fieldControl<QLineEdit>(w, "Text1", 1);
        auto* tsh = fieldControl<QLineEdit>(w, "Text1", 2);
        typeAndTab(ft4, "3,2");
        EXPECT_EQ(ft4->text(), "3.2");
        EXPECT_EQ(ft4->palette().color(QPalette::Text), QColor(0, 0, 0));
        typeAndTab(tsh, "<0.01");
        EXPECT_EQ(tsh->palette().color(QPalette::Text), QColor(255, 0, 0));
        prompts.expectMessage(
            "'0.10.2' is not a number, and Free T4 is a numeric test. Type its result again.");
        typeAndTab(ft4, "0.10.2");
        ui::FieldValidator::settleAll();
        EXPECT_EQ(QApplication::focusWidget(), ft4);
        prompts.expectMessage("Store 'haemolysed' as the result of Free T4, a numeric test?",
                              ui::No);
        typeAndTab(ft4, "haemolysed");
        ui::FieldValidator::settleAll();
        EXPECT_EQ(QApplication::focusWidget(), ft4);
        prompts.expectMessage("Store 'haemolysed' as the result of Free T4, a numeric test?",
                              ui::Yes);
        typeAndTab(ft4, "haemolysed");
        ui::FieldValidator::settleAll();
        EXPECT_NE(QApplication::focusWidget(), ft4);
        EXPECT_EQ(ft4->palette().color(QPalette::Text), QColor(0, 0, 0));
        // A note is no numeric test: a word is taken as typed.
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 3), "see remarks, 3,2");
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(stored("L1", "FT4", "tval"), "haemolysed");
    EXPECT_EQ(stored("L1", "TSH", "tval"), "<0.01");
    EXPECT_EQ(stored("L1", "NOTE", "tval"), "see remarks, 3,2");
    labreporttest::ReportDatabase reportTables(lab);
    auto report = labreporttest::BuildReport("L1");
    EXPECT_EQ(row(*report, "FT4")->text(Col::abnormal), "N");
    EXPECT_EQ(row(*report, "TSH")->text(Col::abnormal), "Y");
}

// A user without "Allow Edit After Print" opening a printed report sees its boxes
// read-only and why; a test booked after the print is still the user's. A user
// with the right is asked before a printed result changes.
TEST_P(ResultAsRead, APrintedReportIsChangedOnlyWithTheRightAndOnceAsked) {
    enter({"0.85", "3", QString()});
    exec("update labtest set isprnt = 'Y', PrintedOn = ? where tcode in ('FT4', 'TSH')",
         {base::DateTime::fromParts(2024, 3, 5, 10, 30)});
    core::app().currentUserName = "bench";
    insert("userrole", {{"username", "bench"}, {"role", "USER"}, {"isallowedit", "N"}});
    const QString why =
        "This report was printed on 05/Mar/2024 10:30. Its results can be changed only by a "
        "user allowed to edit after print.";
    onWindow("performtest", [&](QWidget* w) {
        auto* ft4 = fieldControl<QLineEdit>(w, "Text1", 1);
        EXPECT_TRUE(ft4->isReadOnly());
        auto* notice = w->findChild<QLabel*>("lblreadonly");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), why);
        ft4->setFocus();
        QTest::keyClicks(ft4, "99");
        EXPECT_EQ(ft4->text(), "0.85");
        // The note was not printed: it takes a result and the page saves it.
        EXPECT_FALSE(fieldControl<QLineEdit>(w, "Text1", 3)->isReadOnly());
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 3), "fasting");
        EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "Save && &Next");
        prompts.expectMessage(why, ui::Ok);
        QTest::mouseClick(ft4, Qt::RightButton);  // no comments editor either
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(stored("L1", "FT4", "tval"), "0.85");
    EXPECT_EQ(stored("L1", "NOTE", "tval"), "fasting");

    // Every box printed: the commands lose their saving words, as without the right.
    exec("update labtest set isprnt = 'Y' where tcode = 'NOTE'");
    onWindow("performtest", [&](QWidget* w) {
        EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "&Next");
        EXPECT_TRUE(w->findChild<QLabel*>("lblreadonly")->isVisible());
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");

    exec("update userrole set isallowedit = 'Y'");
    const QString question = "This report was printed on 05/Mar/2024 10:30. Change it?";
    onWindow("performtest", [&](QWidget* w) {
        auto* ft4 = fieldControl<QLineEdit>(w, "Text1", 1);
        EXPECT_FALSE(ft4->isReadOnly());
        EXPECT_FALSE(w->findChild<QLabel*>("lblreadonly")->isVisible());
        typeAndTab(ft4, "0.95");
        prompts.expectMessage(question, ui::No);
        click(w, "Command1");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(stored("L1", "FT4", "tval"), "0.85");
        prompts.expectMessage(question, ui::Yes);
        click(w, "Command1");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(stored("L1", "FT4", "tval"), "0.95");
}

// Two desks: B read the page before A printed the report. B's save finds the
// report printed under the door: without the right nothing is stored; with it, B
// is asked (the save stores nothing unasked).
TEST_P(ResultAsRead, AReportPrintedAtAnotherDeskSinceThePageWasReadIsNotChangedUnasked) {
    enter({"0.85", "3", QString()});
    const db::ConnectionPtr deskB = lab.openDesk();
    results::LabNumberResults page = results::LoadLabNumberResults("L1", "", deskB.get());
    ASSERT_FALSE(page.fields[0]->printed);
    labreport::MarkTestsPrinted("L1", {"FT4", "TSH"}, {}, lab.conn.get());
    EXPECT_EQ(stored("L1", "FT4", "isprnt"), "Y");
    page.fields[0]->tval = "0.95";
    core::app().currentUserName = "bench";
    insert("userrole", {{"username", "bench"}, {"role", "USER"}, {"isallowedit", "N"}});
    EXPECT_EQ(results::SaveLabResults("L1", page.fields, {1, 2, 3}, page.info, page.shown, deskB.get(), nullptr,
                                      true),
              results::SaveOutcome::PrintedNotAllowed);
    exec("update userrole set isallowedit = 'Y'");
    EXPECT_EQ(results::SaveLabResults("L1", page.fields, {1, 2, 3}, page.info, page.shown, deskB.get(), nullptr,
                                      false),
              results::SaveOutcome::PrintedNotAgreed);
    EXPECT_EQ(stored("L1", "FT4", "tval"), "0.85");
    // A change of a result not printed needs no question.
    page.fields[0]->tval = "0.85";
    page.fields[2]->tval = "fasting";
    EXPECT_EQ(results::SaveLabResults("L1", page.fields, {1, 2, 3}, page.info, page.shown, deskB.get(), nullptr,
                                      false),
              results::SaveOutcome::Saved);
    EXPECT_EQ(stored("L1", "NOTE", "tval"), "fasting");
    page.fields[0]->tval = "0.95";
    EXPECT_EQ(
        results::SaveLabResults("L1", page.fields, {1}, page.info, page.shown, deskB.get(), nullptr, true),
        results::SaveOutcome::Saved);
    EXPECT_EQ(stored("L1", "FT4", "tval"), "0.95");

    // On the page of a user without the right: told, not asked, and nothing stored.
    exec("update labtest set isprnt = 'N'");
    exec("update userrole set isallowedit = 'N'");
    onWindow("performtest", [&](QWidget* w) {
        typeAndTab(fieldControl<QLineEdit>(w, "Text1", 1), "1.1");
        labreport::MarkTestsPrinted("L1", {"FT4", "TSH"}, {}, deskB.get());
        prompts.expectMessage(results::kPrintedSinceReadText);
        click(w, "Command1");
        EXPECT_TRUE(w->isVisible());
        prompts.expectMessage(
            "The results changed on this screen are not saved. Close it without saving them?",
            ui::Yes);
        click(w, "Command4");
    });
    results::OpenPerformTest("L1", "");
    EXPECT_EQ(stored("L1", "FT4", "tval"), "0.95");
}

INSTANTIATE_TEST_SUITE_P(Backends, ResultAsRead, bothDatabases(), testsupport::labBackendName);

}  // namespace

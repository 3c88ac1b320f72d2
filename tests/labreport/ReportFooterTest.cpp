/*
 * Checks what a lab report prints at its foot: remarks, end-of-report line, approvers, signatory,
 * signature picture, footer text and page numbers. The ReportFooter tests store settings and rows,
 * build a report, then read its sections and placed items from the layout, and several go on to
 * print a PDF and inspect the paper. Settings and rows last for the whole test, so a later build
 * sees everything earlier steps stored, less what was rewritten in between. PrintRunPictures
 * instead works across three bookings, to check what the reports of one run share. Layout
 * positions are in twips, 1440 to the inch and 20 to the point.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "HeaderFooterFixture.h"
#include "app/core/AppState.h"
#include "app/core/Conversions.h"
#include "app/core/Statements.h"
#include "app/labreport/testsupto.h"
#include "app/shell/LabReportMenus.h"

using namespace labreport;
using labreporttest::HeaderFooterFixture;
using labreporttest::ItemsOf;
using labreporttest::PictureCount;
using labreporttest::SetReportSetting;
using labreporttest::TextItem;

namespace {

// Encodes a plain 120 by 60 image entirely in memory, for storing in a database column. PNG is
// lossless, so a decoded pixel must come back as exactly the colour passed in, which lets a test
// tell whose picture was placed.
QByteArray PngBytes(QColor colour) {
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The helpers only write rows and settings; a report picks them up when it is next built, so call
// them before f->build(). The test parameter is the database backend.
class ReportFooter : public testsupport::LabDatabaseTest {
protected:
    void SetUp() override {
        testsupport::LabDatabaseTest::SetUp();
        // The fixture is made from lab, so the base SetUp has to open the database first; without
        // a connection f stays null.
        if (!lab.conn) return;
        f = std::make_unique<HeaderFooterFixture>(lab);
    }
    void TearDown() override {
        // The fixture was built on lab, so it goes before the base class tears the database down.
        f.reset();
        testsupport::LabDatabaseTest::TearDown();
    }
    // Requires approval and records an approval of LB1 by each user given. `complete` picks one of
    // two exclusive schemes, the complete-report one or the head-wise one. An empty list leaves
    // approval required and nobody having given it. Rows are added without clearing older ones, so
    // a second call with the same user would duplicate them.
    void approvals(const QStringList& users, bool complete = true) {
        lab.setSetting("reqaproval", "Y");
        lab.setSetting("compapprove", complete ? "Y" : "N");
        lab.setSetting("theadapprove", complete ? "N" : "Y");
        lab.setSetting("reqappsig", "Y");
        lab.setSetting("reqappas", "Approved By");
        for (const QString& u : users) {
            lab.conn->execute("insert into Lab_Approval_SelectedUsers (approvaluser) values (?)",
                              {u});
            lab.conn->execute(
                "insert into Lab_Approval_Selection_Details (labno, approvaluser, status) "
                "values ('LB1', ?, 'Y')",
                {u});
        }
    }
    // Replaces the footer picture's row, so the latest call alone counts. Sizes are inches: the
    // defaults come out as 2160 twips wide, 720 from the left and 72 from the top.
    void footerImage(const QString& file, double ht, double wid = 1.5, double lft = 0.5,
                     double tp = 0.05) {
        lab.conn->execute("delete from LogoSettingsFooter");
        lab.conn->execute(
            "insert into LogoSettingsFooter (flname, ht, wid, lft, tp) values (?, ?, ?, ?, ?)",
            {file, ht, wid, lft, tp});
    }
    // A department signature takes two things: the mark on the LAB row of dept and a row holding
    // the picture's bytes. It stands 2 inches from the left and is 1 inch wide, which is 2880 and
    // 1440 twips.
    void departmentSignature(const QByteArray& bytes, double ht = 0.5) {
        lab.conn->execute("update dept set hasdigtsign = 1 where code = 'LAB'");
        lab.conn->execute(
            "insert into QV_DigtSign (code, deptcode, ht, wid, lft, tp, digitalimage) "
            "values ('S1', 'LAB', ?, 1, 2, 0.1, ?)",
            {ht, base::Value(bytes)});
    }
    // The pictures every page of the report placed in its footers.
    std::vector<report::PlacedItem> pictures(LabReport& r) {
        std::vector<report::PlacedItem> all;
        for (int p = 0; p < r.labReport().pageCount(); ++p)
            for (const report::PlacedItem& i : ItemsOf(r, p, ""))
                if (i.kind == report::PlacedItem::Kind::Picture) all.push_back(i);
        return all;
    }

    testsupport::ScriptedPrompter prompts;
    std::unique_ptr<HeaderFooterFixture> f;
};

TEST_P(ReportFooter, SectionsInTheirOrderWithTheSignatoryAtTheFootOfTheLastPage) {
    f->tests(80);
    // The report footer shows the last row's remarks.
    f->db.testColumn("LB1", "T80", "remarks", "Repeat in a week");
    SetReportSetting("lbfntft", "Liberation Serif");
    SetReportSetting("lbszeft", "4");
    auto r = f->build();
    const int pages = r->labReport().pageCount();
    // The page count is asserted, not just expected, because the checks below look for the
    // signatory on page 3 and index the page texts up to there.
    ASSERT_EQ(pages, 3);
    const report::Area& rf = r->labReport().reportFooter();
    ASSERT_EQ(rf.count(), 3);
    EXPECT_EQ(rf.section(1).object(1).field(), "{ADO.REMREP}");
    EXPECT_EQ(rf.section(2).object(1).field(), "{ADO.EOR}");
    EXPECT_EQ(rf.section(3).object(1).field(), "{ADO.SIGN}");
    // Suppressing blank sections keeps a report without remarks, for instance, from leaving a gap
    // where they would stand.
    for (int s = 1; s <= 3; ++s) EXPECT_TRUE(rf.section(s).suppressIfBlank()) << s;
    EXPECT_TRUE(rf.section(3).printAtBottomOfPage());

    const auto last = ItemsOf(*r, pages - 1, "RF");
    const auto remarks = TextItem(last, "Repeat in a week");
    const auto eor = TextItem(last, "End of report");
    const auto sign = TextItem(last, "Dr. A. Rao");
    // The three lookups are optionals and are dereferenced below, so the test stops here if one is
    // empty and dumps the page's layout to show what was placed instead.
    ASSERT_TRUE(remarks && eor && sign)
        << QJsonDocument(r->labReport().layout().dumpPage(pages - 1)).toJson().toStdString();
    EXPECT_LT(remarks->rect.top(), eor->rect.top());
    // Footer font: size 4 prints at 9.
    EXPECT_EQ(eor->font.name, "Liberation Serif");
    EXPECT_EQ(eor->font.size, 9);
    EXPECT_EQ(sign->font.size, 9);
    // At the foot of the page body, right above the page footer.
    const auto& rep = r->labReport();
    // Starts at the bottom margin and moves up to the highest item of the page footer, giving the
    // line the signatory must stay above.
    int footerTop = rep.pageHeight() - rep.bottomMargin();
    for (const auto& i : ItemsOf(*r, pages - 1, "PF")) footerTop = qMin(footerTop, i.rect.top());
    // 800 twips is a little over half an inch: near enough to the footer to prove that the section
    // was pushed down and did not simply follow the line before it.
    EXPECT_GT(sign->rect.top(), footerTop - 800);
    EXPECT_LT(sign->rect.top(), footerTop);

    // The footer text and the page numbers on every page, on paper.
    const QString pdf = f->pdf(*r);
    const QStringList texts = testsupport::pdfPageTexts(pdf);
    const auto words = testsupport::pdfWords(pdf);
    for (int p = 1; p <= 3; ++p) {
        EXPECT_TRUE(texts[p - 1].contains("Thank you for choosing us")) << p;
        EXPECT_TRUE(texts[p - 1].contains(QString("Page %1 of 3").arg(p))) << p;
        // Compared with p == 3, so the signatory must be on the last page and must also be absent
        // from pages 1 and 2.
        EXPECT_EQ(texts[p - 1].contains("Dr. A. Rao"), p == 3) << p;
        const auto* page = testsupport::findWord(words, "Page", p);
        ASSERT_TRUE(page);
        // PageNofM 1 inch from the printable area's left edge.
        EXPECT_NEAR(page->xMin, (rep.leftMargin() + 1440) / 20.0, 1.5);
    }
    // The signatory at the top of the report footer; no page numbers.
    SetReportSetting("lbrqftbot", "y");
    SetReportSetting("lbrqpgno", "N");
    auto top = f->build();
    EXPECT_FALSE(top->labReport().reportFooter().section(3).printAtBottomOfPage());
    // With the page numbers off, the footer text is the one section left.
    EXPECT_EQ(top->labReport().pageFooter().count(), 1);
}

TEST_P(ReportFooter, SignatoryInThePageFooterOfEveryPage) {
    f->tests(70);
    // This switch moves the signatory instead of copying it: the page footer gains a first section
    // and the report footer drops from three sections to two.
    SetReportSetting("lbaspf", "TRUE");
    auto r = f->build();
    const report::Area& pf = r->labReport().pageFooter();
    ASSERT_EQ(pf.count(), 3);  // signatory, footer text, page numbers
    EXPECT_EQ(pf.section(1).object(1).field(), "{ADO.SIGN}");
    EXPECT_EQ(pf.section(2).object(1).field(), "{ADO.REPWNFT}");
    const QStringList texts = testsupport::pdfPageTexts(f->pdf(*r));
    // With a single page, "every page" would prove nothing, so at least two are demanded.
    ASSERT_GE(texts.size(), 2);
    for (const QString& t : texts) {
        EXPECT_TRUE(t.contains("Dr. A. Rao"));
        EXPECT_TRUE(t.contains("Thank you for choosing us"));
    }
    EXPECT_EQ(r->labReport().reportFooter().count(), 2);
    // lbrqft must be exactly "Y".
    SetReportSetting("lbrqft", "Yes");
    // "Yes" drops the footer text, leaving the signatory and the page numbers.
    EXPECT_EQ(f->build()->labReport().pageFooter().count(), 2);
}

TEST_P(ReportFooter, ApproversLineOnlyOnAnApprovedReport) {
    f->tests(2);
    approvals({"asha", "ravi"});
    auto r = f->build();
    // The approvers' line takes the third section of the report footer, which pushes the signatory
    // to the fourth. The users are stored in lower case and printed in upper case.
    const auto line = TextItem(ItemsOf(*r, 0, "RF3"), "Approved By");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->plainText, "Approved By ASHA,RAVI");
    const auto words = testsupport::pdfWords(f->pdf(*r));
    const auto* first = testsupport::findWord(words, "Approved");
    ASSERT_TRUE(first);
    // Half the body width past the left margin, divided by 20 to turn twips into the points that
    // the PDF words are measured in.
    const double centre = (r->labReport().leftMargin() + r->state.bodyWidth / 2) / 20.0;
    // "ASHA,RAVI" follows "By": the whole line is centred.
    const auto* names = testsupport::findWord(words, "ASHA,RAVI");
    ASSERT_TRUE(names);
    // The middle between the start of the first word and the end of the last is the middle of the
    // whole line, whatever its width.
    EXPECT_NEAR((first->xMin + names->xMax) / 2, centre, 2);
    EXPECT_EQ(r->labReport().reportFooter().section(4).object(1).field(), "{ADO.SIGN}");

    // reqappsig off: no line, and the signatory is section 3.
    lab.setSetting("reqappsig", "N");
    auto off = f->build();
    EXPECT_FALSE(TextItem(ItemsOf(*off, 0, "RF"), "Approved By"));
    EXPECT_EQ(off->labReport().reportFooter().section(3).object(1).field(), "{ADO.SIGN}");
}

TEST_P(ReportFooter, ApproversPastSeventyTwoCharactersBreakTheLine) {
    f->tests(2);
    QStringList users;
    // Padding the number to two digits makes each name exactly ten characters, which the count
    // below depends on.
    for (int i = 1; i <= 8; ++i) users << QString("approver%1").arg(i, 2, 10, QLatin1Char('0'));
    approvals(users);
    auto r = f->build();
    const auto line = TextItem(ItemsOf(*r, 0, "RF3"), "Approved By");
    ASSERT_TRUE(line);
    const QStringList lines = line->plainText.split('\n');
    // "APPROVER01" ... joined: the line breaks after the name that passes 72.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0],
              "Approved By APPROVER01,APPROVER02,APPROVER03,APPROVER04,APPROVER05,"
              "APPROVER06,APPROVER07");
    EXPECT_EQ(lines[1], ",APPROVER08");
}

TEST_P(ReportFooter, APartlyApprovedHeadWiseReportNamesNoApprovers) {
    f->tests(2);
    // Sets up the head-wise scheme with no approvals of its own; the two requests below then give
    // the same head one approval granted and one still open.
    approvals({}, false);
    lab.conn->execute(
        "insert into Lab_Approval_Request (labno, approvaluser, status, appreqd, testlibcode) "
        "values ('LB1', 'asha', 'Y', 1, 'HAEM')");
    lab.conn->execute(
        "insert into Lab_Approval_Request (labno, approvaluser, status, appreqd, testlibcode) "
        "values ('LB1', 'ravi', 'N', 1, 'HAEM')");
    auto r = f->build();
    // Someone has approved, so the missing line below comes from the report being only partly
    // approved and not from an empty list of names.
    ASSERT_FALSE(r->state.approvers.empty());
    EXPECT_FALSE(r->state.reportApproved);
    EXPECT_FALSE(TextItem(ItemsOf(*r, 0, "RF"), "Approved By"));
    EXPECT_TRUE(TextItem(ItemsOf(*r, 0, "PH3"), "UNAPPROVED REPORT"));
}

TEST_P(ReportFooter, FooterImageInTheSignatorysSectionAtItsPlaceAndSize) {
    f->tests(2);
    SetReportSetting("lbrqdifgsi", "Y");
    footerImage(f->picture("sign.png", QColor(200, 30, 30)), 0.5);
    // Listed after sign.png has been written, so that any difference later on can only come from
    // building or printing the report.
    const QStringList before = QDir(lab.folder.path()).entryList(QDir::Files);
    auto r = f->build();
    EXPECT_TRUE(r->warnings().isEmpty()) << r->warnings().join("\n").toStdString();
    const report::Section& sign = r->labReport().reportFooter().section(3);
    // The signatory's text is object 1 and the picture object 2 of the same section.
    ASSERT_EQ(sign.objectCount(), 2);
    const report::ReportObject& p = sign.object(2);
    EXPECT_EQ(p.kind(), report::ObjectKind::Picture);
    // In twips: 0.5 inch from the left is 720, 0.05 from the top is 72, 1.5 wide is 2160 and 0.5
    // high is 720.
    EXPECT_EQ(QRect(p.left(), p.top(), p.width(), p.height()), QRect(720, 72, 2160, 720));
    // Raised to the footer height (1 inch) since the picture is lower.
    EXPECT_EQ(sign.height(), 1440);
    const QString pdf = f->pdf(*r);
    const auto list = testsupport::runTool("pdfimages", {"-list", pdf});
    // Looks for an image row of page 1 that is 200 by 100 pixels, so the picture goes into the PDF
    // at its own resolution and is not resampled to its printed size.
    EXPECT_TRUE(list.out.contains(QRegularExpression("\\n\\s+1\\s+\\d+\\s+image\\s+200\\s+100")))
        << list.out.toStdString();
    QStringList after = QDir(lab.folder.path()).entryList(QDir::Files);
    // The PDF is written to the same folder and is the one new file allowed.
    after.removeAll(QFileInfo(pdf).fileName());
    EXPECT_EQ(after, before);  // no TEST.BMP, no tmppict.bmp

    // Taller than the footer height: the section takes the picture's.
    footerImage(f->picture("sign.png", QColor(200, 30, 30)), 1.5);
    // 1.5 inches is 2160 twips, more than the 1440 of the footer height. The picture's top offset
    // of 72 is not added to the section.
    EXPECT_EQ(f->build()->labReport().reportFooter().section(3).height(), 2160);
}

TEST_P(ReportFooter, TooLowOrMissingPicturesAreSaidOnceAndLeftOut) {
    f->tests(2);
    SetReportSetting("lbrqdifgsi", "Y");
    const QString file = f->picture("sign.png", QColor(200, 30, 30));
    // 0.1 inch is 144 twips: refused; 0.14 inch (202 twips) is placed.
    footerImage(file, 0.1);
    auto low = f->build();
    EXPECT_EQ(low->warnings(), QStringList{LowSignatureMessage()});
    EXPECT_TRUE(pictures(*low).empty());
    // 0.14 inch is 201.6 twips and rounds to 202. With 144 refused above, the lowest height
    // accepted lies somewhere between the two.
    footerImage(file, 0.14);
    auto placed = f->build();
    EXPECT_TRUE(placed->warnings().isEmpty());
    ASSERT_EQ(pictures(*placed).size(), 1u);
    EXPECT_EQ(pictures(*placed)[0].rect.height(), 202);

    footerImage(lab.folder.file("deleted.png"), 0.5);
    auto missing = f->build();
    EXPECT_EQ(missing->warnings(), QStringList{MissingSignatureMessage()});
    EXPECT_TRUE(pictures(*missing).empty());
    // A picture that cannot be found costs the report its signature, not its pages.
    EXPECT_GT(missing->labReport().pageCount(), 0);

    // Switched off: no picture and nothing said.
    SetReportSetting("lbrqdifgsi", "N");
    // The row still names the deleted file, so the silence shows that the switch is what decides.
    EXPECT_TRUE(f->build()->warnings().isEmpty());
}

TEST_P(ReportFooter, DepartmentSignatureFromItsStoredBytes) {
    f->tests(2);
    SetReportSetting("lbrqdifgsi", "Yes");
    // A general footer picture in red is present as well; the single blue picture found below
    // proves that the department's own takes its place.
    footerImage(f->picture("other.png", QColor(200, 30, 30)), 0.5);
    departmentSignature(PngBytes(QColor(20, 40, 220)));
    auto r = f->build();
    EXPECT_TRUE(r->warnings().isEmpty()) << r->warnings().join("\n").toStdString();
    const auto placed = pictures(*r);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].picture.pixelColor(5, 5), QColor(20, 40, 220));
    EXPECT_EQ(placed[0].section, "RF3");
    // The rectangle's top is taken from the item itself, so this checks the left edge, width and
    // height: 2, 1 and 0.5 inches make 2880, 1440 and 720 twips.
    EXPECT_EQ(placed[0].rect,
              QRect(r->labReport().leftMargin() + 2880, placed[0].rect.top(), 1440, 720));
    // At 72 dots per inch a pixel is one point, or 20 twips, so dividing layout positions by 20
    // gives pixels. The sampled point is the picture's centre: 720 is half its width and 360 half
    // its height.
    const auto page = testsupport::pdfPageImage(f->pdf(*r), 1, 72);
    const QPoint at((r->labReport().leftMargin() + 2880 + 720) / 20,
                    (placed[0].rect.top() + 360) / 20);
    const QColor shown = page.pixelColor(at);
    // A tolerance of 3 in each channel allows for small colour shifts when the page is drawn.
    EXPECT_NEAR(shown.red(), 20, 3);
    EXPECT_NEAR(shown.green(), 40, 3);
    EXPECT_NEAR(shown.blue(), 220, 3);

    // Bytes that are not a picture: one warning, the report still builds.
    lab.conn->execute("update QV_DigtSign set digitalimage = ?",
                      {base::Value(QByteArray("garbage bytes"))});
    auto bad = f->build();
    ASSERT_EQ(bad->warnings().size(), 1);
    // Only the start of the warning, which names the department, is pinned; what follows is left
    // open.
    EXPECT_TRUE(bad->warnings()[0].startsWith("Digital signature of department LAB: "));
    // The red footer picture is still in its own table, and it is not used in place of the
    // department's unreadable one.
    EXPECT_TRUE(pictures(*bad).empty());
    // The department's row deleted while it is still marked: said, not placed.
    lab.conn->execute("delete from QV_DigtSign");
    auto gone = f->build();
    EXPECT_EQ(gone->warnings(), QStringList{MissingSignatureMessage()});
}

TEST_P(ReportFooter, WithoutASignatoryThePictureTakesItsPlaceNotTheRemarks) {
    f->tests(2);
    // An empty signatory removes the text, yet the third section stays because the picture needs
    // it. It must not slip into the first section, where the remarks are.
    lab.conn->execute("update dept set signatory = ''");
    SetReportSetting("lbrqdifgsi", "Y");
    footerImage(f->picture("sign.png", QColor(200, 30, 30)), 0.5);
    auto r = f->build();
    const report::Area& rf = r->labReport().reportFooter();
    EXPECT_FALSE(r->state.allSignatoriesSet);
    ASSERT_EQ(rf.count(), 3);
    EXPECT_EQ(rf.section(1).objectCount(), 1);  // the remarks alone
    ASSERT_EQ(rf.section(3).objectCount(), 1);
    EXPECT_EQ(rf.section(3).object(1).kind(), report::ObjectKind::Picture);
    EXPECT_TRUE(rf.section(3).printAtBottomOfPage());
}

TEST_P(ReportFooter, NoSignatureWhileARequiredApprovalIsMissing) {
    f->tests(2);
    // [XUSER] in the signatory is filled from this name, so it must be set before the report is
    // built.
    core::app().currentUserName = "ASHA";
    lab.conn->execute("update dept set signatory = 'Checked by [XUSER] on [XRUNDATE]'");
    SetReportSetting("lbrqdifgsi", "Y");
    footerImage(f->picture("sign.png", QColor(200, 30, 30)), 0.5);
    // Approval is now required and nobody has given it, which holds back both the picture and a
    // signatory that names the user.
    approvals({});
    auto unapproved = f->build();
    EXPECT_FALSE(unapproved->state.reportApproved);
    EXPECT_FALSE(TextItem(ItemsOf(*unapproved, 0, "RF"), "Checked by"));
    EXPECT_TRUE(pictures(*unapproved).empty());

    // The scheme's settings are already in place, so adding the selected user and the approval is
    // enough to approve the report.
    lab.conn->execute("insert into Lab_Approval_SelectedUsers (approvaluser) values ('asha')");
    lab.conn->execute(
        "insert into Lab_Approval_Selection_Details (labno, approvaluser, status) "
        "values ('LB1', 'asha', 'Y')");
    auto approved = f->build();
    EXPECT_TRUE(approved->state.reportApproved);
    const auto sign = TextItem(ItemsOf(*approved, 0, "RF"), "Checked by");
    ASSERT_TRUE(sign);
    // [XRUNDATE] is the day the report is built, without a time.
    EXPECT_EQ(sign->plainText, "Checked by ASHA on " + core::ServerNow().datePart().toText());
    // A time of day would bring a colon with it, so none may appear in the line.
    EXPECT_FALSE(sign->plainText.contains(':'));
    EXPECT_EQ(pictures(*approved).size(), 1u);
    // A fixed signatory prints unapproved too.
    lab.conn->execute("update dept set signatory = 'Dr. A. Rao'");
    // Takes the approval back, so that the fixed name is tested on an unapproved report.
    lab.conn->execute("delete from Lab_Approval_Selection_Details");
    EXPECT_TRUE(TextItem(ItemsOf(*f->build(), 0, "RF"), "Dr. A. Rao"));
}

// Runs each ReportFooter test once per backend. Those defined further down are included too, since
// GoogleTest expands the parameters when it starts and not at this point.
INSTANTIATE_TEST_SUITE_P(Backends, ReportFooter,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

// A run of Print Reports decodes each picture once and shows its warnings once.
class PrintRunPictures : public testing::Test {
protected:
    // Leaves three bookings, LB1 to LB3, each with results, so that a run has several reports to
    // share pictures and warnings between.
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        f = std::make_unique<HeaderFooterFixture>(lab);
        f->tests(2);
        for (const char* labno : {"LB2", "LB3"}) {
            f->db.booking(labno, "P1");
            f->db.result(labno, "T1", 1, "4");
        }
        lab.setSetting("lbprinttyp", "W");
        shell::RegisterLabReportMenuActions();
    }
    void TearDown() override {
        f.reset();
        lab.close();
    }
    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<HeaderFooterFixture> f;
};

TEST_F(PrintRunPictures, WarningsOfARunAreShownOnceAtItsEnd) {
    SetReportSetting("lbrqlogo", "Y");
    // The file named here is never created, so each of the three reports misses its logo.
    lab.conn->execute("insert into LogoSettings (flname, ht, wid, lft, tp) values (?, 1, 1, 0, 0)",
                      {lab.folder.file("nologo.png")});
    testsupto s;
    s.show();
    s.findChild<QLineEdit*>("Text1")->setText("LB1");
    s.findChild<QLineEdit*>("Text2")->setText("LB3");
    ui::PrintChoice choice;
    choice.outputFile = lab.folder.file("run.pdf");
    // The answers are queued before the click because the run asks for them while the click is
    // being handled.
    prompts.expectPrintSetup(choice);
    prompts.expectMessage(MissingLogoMessage());
    QTest::mouseClick(s.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // Three reports lack the logo, but the message comes up once.
    EXPECT_EQ(prompts.messages(), QStringList{MissingLogoMessage()});
    // "N" sorts before "Y", so a smallest value of "Y" means that no row is left at "N".
    EXPECT_EQ(lab.text("select min(isprnt) from labtest"), "Y");
}

TEST_F(PrintRunPictures, ARunSharesItsDecodedPictures) {
    SetReportSetting("lbrqlogo", "Y");
    SetReportSetting("lbrqdifgsi", "Y");
    lab.conn->execute("insert into LogoSettings (flname, ht, wid, lft, tp) values (?, 1, 1, 0, 0)",
                      {f->picture("logo.png", Qt::green)});
    lab.conn->execute("update dept set hasdigtsign = 1");
    lab.conn->execute(
        "insert into QV_DigtSign (code, deptcode, ht, wid, lft, tp, digitalimage) "
        "values ('S1', 'LAB', 0.5, 1, 0, 0, ?)",
        {base::Value(PngBytes(Qt::blue))});
    // The store is created outside the loop because each LabReport lasts for one pass; shared
    // ownership keeps the decoded pictures alive for the next one.
    auto pictures = std::make_shared<ReportPictures>();
    for (const char* labno : {"LB1", "LB2", "LB3"}) {
        LabReportRequest req;
        req.labno = labno;
        LabReport r(req);
        // Handed over before build(), which is where the pictures get decoded and placed.
        r.setPictures(pictures);
        ASSERT_EQ(r.build(), LabReport::Outcome::Built);
        EXPECT_EQ(labreporttest::PictureCount(ItemsOf(r, 0, "")), 2) << labno;
    }
    // Three reports place two pictures each, six in all, from just two decodes: the logo file and
    // the stored signature.
    EXPECT_EQ(pictures->decodeCount(), 2);
}

}  // namespace

namespace {

// Two departments, the second a culture: each department's results are signed by
// its own signatory, the first under its last head, the last in the report footer.
TEST_P(ReportFooter, EachDepartmentsResultsCarryItsOwnSignatory) {
    f->db.dept("MIC", "Dr. M. Sen\r\nMicrobiologist");
    f->db.head("MICRO", "MICROBIOLOGY", 2, "MIC");
    f->db.test("HB", "Haemoglobin", "HAEM", 1, {}, "g/dl", "13", "17");
    f->db.test("URC", "Urine Culture", "MICRO", 1, "CULTURE", {}, {}, {}, "MIC");
    f->db.result("LB1", "HB", 1, "15");
    // The culture has no value of its own; its findings come as the two lines added next.
    f->db.result("LB1", "URC", 2, "", true, "MIC");
    f->db.cultureLine("LB1", "URC", 3, "ORG", "Escherichia coli");
    f->db.cultureLine("LB1", "URC", 4, "CC", "100000 CFU per ml");
    auto r = f->build();
    // Joining the pages gives one text in reading order, so positions can be compared even when
    // the departments fall on different pages.
    const QString text = testsupport::pdfPageTexts(f->pdf(*r)).join("\n");
    const qsizetype haem = text.indexOf("Haemoglobin"), rao = text.indexOf("Dr. A. Rao"),
                    culture = text.indexOf("Escherichia coli"), sen = text.indexOf("Dr. M. Sen");
    // indexOf gives -1 for a missing text, which would let some of the comparisons below pass by
    // accident; both results must be present first.
    ASSERT_GE(haem, 0) << text.toStdString();
    ASSERT_GE(culture, 0) << text.toStdString();
    EXPECT_GT(rao, haem) << text.toStdString();
    EXPECT_LT(rao, culture) << "the first department signs before the culture";
    EXPECT_GT(sen, culture) << "the culture's department signs after it";
    // Exactly once each: the first department's name must not turn up again in the report footer.
    EXPECT_EQ(text.count("Dr. A. Rao"), 1);
    EXPECT_EQ(text.count("Dr. M. Sen"), 1);
}

}  // namespace

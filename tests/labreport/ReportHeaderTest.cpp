/*
 * Checks the top of a lab report, whose page header holds the logo, the panel line, the unapproved
 * mark and an optional additional header. The ReportHeader tests store settings and rows in a
 * local database, build the report, and look at the sections, the placed items or the printed PDF.
 * Many change one setting and build again within the same test, so whatever earlier steps stored
 * is still there. The last tests cover the rules alone: which patient block a header type selects,
 * and which spellings turn each switch on.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "HeaderFooterFixture.h"
#include "app/core/ApprovalScheme.h"
#include "app/labreport/ReportOpening.h"

using namespace labreport;
using labreporttest::HeaderFooterFixture;
using labreporttest::ItemsOf;
using labreporttest::SetReportSetting;
using labreporttest::TextItem;

namespace {

// The helpers replace their rows, so a test can call them again for its next case without
// leftovers from the last one.
class ReportHeader : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running with f still null.
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        f = std::make_unique<HeaderFooterFixture>(lab);
    }
    void TearDown() override {
        f.reset();
        lab.close();
    }
    // Approval required through the complete-report scheme; `approved` adds the
    // selected approver's approval.
    void requireApproval(bool approved) {
        // Turning approval on is enough to make it missing; the old approvals are deleted first,
        // so an approved case cannot carry over into one that expects none.
        lab.setSetting("reqaproval", "Y");
        lab.setSetting("compapprove", "Y");
        lab.conn->execute("delete from Lab_Approval_SelectedUsers");
        lab.conn->execute("delete from Lab_Approval_Selection_Details");
        lab.conn->execute("insert into Lab_Approval_SelectedUsers (approvaluser) values ('asha')");
        if (approved)
            lab.conn->execute(
                "insert into Lab_Approval_Selection_Details (labno, approvaluser, status) "
                "values ('LB1', 'asha', 'Y')");
    }
    // Sizes are in inches and go height, width, left, top, whereas the rectangles checked later go
    // left, top, width, height.
    void logo(const QString& file, double ht, double wid, double lft, double tp) {
        lab.conn->execute("delete from LogoSettings");
        lab.conn->execute(
            "insert into LogoSettings (flname, ht, wid, lft, tp) values (?, ?, ?, ?, ?)",
            {file, ht, wid, lft, tp});
    }

    testsupport::ScriptedPrompter prompts;
    testsupport::LabDatabase lab;
    std::unique_ptr<HeaderFooterFixture> f;
};

// Two settings and the request's flag go in; whether the header text shows on page 1 and on page 2
// comes out.
struct HeaderTextCase {
    const char* lbrqhfpg;
    const char* lbrqhd;
    bool forceheader;
    bool firstPage, secondPage;
};

TEST_F(ReportHeader, HeaderTextOnEveryPageOrOnTheFirstOnly) {
    f->tests(70);
    const HeaderTextCase cases[] = {
        {"N", "Y", false, true, true},
        // First page only: trimmed and in any case, whatever lbrqhd says.
        {" y ", "Y", false, true, false},
        {"Y", "N", false, true, false},
        // lbrqhd must be exactly "Y".
        {"N", "y", false, false, false},
        {"N", " Y", false, false, false},
        {"N", "N", true, true, true},
    };
    for (const HeaderTextCase& c : cases) {
        SetReportSetting("lbrqhfpg", c.lbrqhfpg);
        SetReportSetting("lbrqhd", c.lbrqhd);
        LabReportRequest req;
        req.forceheader = c.forceheader;
        auto r = f->build(req);
        const QStringList pages = testsupport::pdfPageTexts(f->pdf(*r));
        const QString name = QString("%1/%2/%3").arg(c.lbrqhfpg, c.lbrqhd).arg(c.forceheader);
        // Both pages[0] and pages[1] are read below, and 70 tests are there to fill at least two
        // pages.
        ASSERT_GE(pages.size(), 2) << name.toStdString();
        EXPECT_EQ(pages[0].contains("City Pathology Lab"), c.firstPage) << name.toStdString();
        EXPECT_EQ(pages[1].contains("City Pathology Lab"), c.secondPage) << name.toStdString();
        // The state reports whether the header was printed at all, so it is true for
        // first-page-only cases even though page 2 has none.
        EXPECT_EQ(r->state.headerPrinted, c.firstPage) << name.toStdString();
    }
}

TEST_F(ReportHeader, PanelLineInItsFontKeepsLeadingBlanksAndSkipsABlankOne) {
    f->tests(2);
    lab.conn->execute("insert into panel (code, name, panelline) values ('P01', 'Care', ?)",
                      {QString("   Care Insurance panel")});
    lab.conn->execute("update labm set panel = 'P01' where labno = 'LB1'");
    SetReportSetting("lbpnllfn", "Liberation Serif");
    SetReportSetting("lbpnllfsz", "12");
    // Any spelling that reads as true makes the line bold, lower-case "yes" included.
    SetReportSetting("lbpnllftyp", "yes");
    // The number keeps red in its lowest byte and blue in its highest: 16711680 is 255 times
    // 65536, which is full blue with no red or green.
    SetReportSetting("lbpnllfcol", "16711680");  // blue
    auto r = f->build();
    const auto items = ItemsOf(*r, 0, "PH2");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].plainText, "   Care Insurance panel");
    EXPECT_EQ(items[0].font.name, "Liberation Serif");
    EXPECT_EQ(items[0].font.size, 12);
    EXPECT_TRUE(items[0].font.bold);
    EXPECT_EQ(items[0].colour, QColor(0, 0, 255));
    // The item spans the whole body width, not just the width of its text.
    EXPECT_EQ(items[0].rect.width(), r->state.bodyWidth);
    const auto words = testsupport::pdfWords(f->pdf(*r));
    EXPECT_NE(testsupport::findWord(words, "Insurance", 1), nullptr);

    // A size below 6 prints at 9; a panel line of blanks prints nothing.
    SetReportSetting("lbpnllfsz", "5");
    // at(0) throws if the section is empty, so a missing line fails the test instead of reading
    // past the end.
    EXPECT_EQ(ItemsOf(*f->build(), 0, "PH2").at(0).font.size, 9);
    lab.conn->execute("update panel set panelline = '    '");
    // Leading blanks are kept when text follows them, but a line of nothing else places no item.
    EXPECT_TRUE(ItemsOf(*f->build(), 0, "PH2").empty());
}

// `required` and `approved` set up the approval, `apprepprit` says whether an unapproved report
// may be printed, and `mark` is the result expected.
struct MarkCase {
    const char* name;
    bool required, approved;
    const char* apprepprit;
    bool mark;
};

TEST_F(ReportHeader, UnapprovedMarkExactlyWhenARequiredApprovalIsMissingAndPrintingIsAllowed) {
    f->tests(70);
    const MarkCase cases[] = {
        {"NotRequired", false, false, "Y", false},
        {"Missing", true, false, "Y", true},
        {"MissingPrintingRefused", true, false, "N", false},
        {"Approved", true, true, "Y", false},
    };
    for (const MarkCase& c : cases) {
        // Approval is switched off before each case, since the one before may have left it on.
        // requireApproval then turns it back on and clears the old approvals.
        lab.setSetting("reqaproval", "N");
        if (c.required) requireApproval(c.approved);
        lab.setSetting("apprepprit", c.apprepprit);
        auto r = f->build();
        const int pages = r->labReport().pageCount();
        // The centring check below searches page 2, so that page has to exist.
        ASSERT_GE(pages, 2);
        for (int p = 0; p < pages; ++p) {
            const auto mark = TextItem(ItemsOf(*r, p, "PH3"), "UNAPPROVED REPORT");
            EXPECT_EQ(mark.has_value(), c.mark) << c.name << " page " << p + 1;
            // Without a mark there is nothing to measure, and dereferencing the empty optional
            // would be undefined.
            if (!mark) continue;
            EXPECT_EQ(mark->font.size, 15);
            EXPECT_TRUE(mark->font.bold);
            EXPECT_EQ(mark->colour, QColor(192, 0, 0));
            EXPECT_EQ(mark->rect.width(), r->state.bodyWidth);
        }
        if (c.mark) {
            // Centred across the printable width, on paper.
            const auto words = testsupport::pdfWords(f->pdf(*r));
            const auto* first = testsupport::findWord(words, "UNAPPROVED", 2);
            const auto* last = testsupport::findWord(words, "REPORT", 2);
            ASSERT_TRUE(first && last);
            // The left margin plus half the body width, divided by 20 to get from twips to the
            // PDF's points.
            const double centre = (r->labReport().leftMargin() + r->state.bodyWidth / 2) / 20.0;
            EXPECT_NEAR((first->xMin + last->xMax) / 2, centre, 2);
        }
    }
}

TEST_F(ReportHeader, LogoAtItsPlaceAndSizeFromMemory) {
    f->tests(2);
    SetReportSetting("lbrqlogo", "Y");
    // In twips the height is 720, the width 1800, the left offset 360 and the top offset 144. The
    // expected rectangle adds the page margins to the two offsets.
    logo(f->picture("logo.png", QColor(10, 120, 40)), 0.5, 1.25, 0.25, 0.1);
    const QStringList before = QDir(lab.folder.path()).entryList(QDir::Files);
    auto r = f->build();
    const auto items = ItemsOf(*r, 0, "PH1");
    ASSERT_EQ(labreporttest::PictureCount(items), 1);
    // The picture is the last item placed in its section; the count asserted above ensures that
    // the list is not empty.
    const report::PlacedItem& p = items.back();
    const auto& rep = r->labReport();
    EXPECT_EQ(p.rect, QRect(rep.leftMargin() + 360, rep.topMargin() + 144, 1800, 720));
    // The logo ends at 864 twips below the margin, and the section keeps the header height from
    // the state.
    EXPECT_EQ(r->labReport().pageHeader().section(1).height(), r->state.headerHeight);
    EXPECT_TRUE(r->warnings().isEmpty()) << r->warnings().join("\n").toStdString();
    const QString pdf = f->pdf(*r);
    const auto list = testsupport::runTool("pdfimages", {"-list", pdf});
    // A row for page 1 with an image of 200 by 100 pixels: the picture's own size, not the size it
    // is printed at.
    EXPECT_TRUE(list.out.contains(QRegularExpression("\\n\\s+1\\s+\\d+\\s+image\\s+200\\s+100")))
        << list.out.toStdString();
    // Decoded in memory: nothing was written beside the database but the PDF.
    QStringList after = QDir(lab.folder.path()).entryList(QDir::Files);
    after.removeAll(QFileInfo(pdf).fileName());
    EXPECT_EQ(after, before);
}

TEST_F(ReportHeader, LogoProblemsLeaveItOutWithOneWarning) {
    f->tests(2);
    SetReportSetting("lbrqlogo", "Y");
    // Builds with whatever logo row is stored, checks the warnings and returns the number of
    // pictures in the page header, so each case below takes two lines.
    auto logoCount = [&](const QStringList& warnings) {
        auto r = f->build();
        EXPECT_EQ(r->warnings(), warnings);
        return labreporttest::PictureCount(ItemsOf(*r, 0, "PH"));
    };
    // No row, an empty name: nothing placed, nothing said.
    EXPECT_EQ(logoCount({}), 0);
    logo("", 1, 1, 0, 0);
    EXPECT_EQ(logoCount({}), 0);
    logo(lab.folder.file("gone.png"), 1, 1, 0, 0);
    EXPECT_EQ(logoCount({MissingLogoMessage()}), 0);
    const QString bad = lab.folder.file("bad.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    // Closing writes the text out to disk, so the build finds a file that exists but cannot be
    // decoded.
    file.close();
    logo(bad, 1, 1, 0, 0);
    {
        // Built separately from logoCount because only the start of this warning is pinned: the
        // file's name without its folder.
        auto r = f->build();
        ASSERT_EQ(r->warnings().size(), 1);
        EXPECT_TRUE(r->warnings()[0].startsWith("bad.png: ")) << r->warnings()[0].toStdString();
        EXPECT_EQ(labreporttest::PictureCount(ItemsOf(*r, 0, "PH")), 0);
    }
    // The switch off: the row is not even looked at.
    SetReportSetting("lbrqlogo", "N");
    // The row for bad.png is still stored and would give a warning if it were read.
    EXPECT_EQ(logoCount({}), 0);
}

TEST_F(ReportHeader, AdditionalHeaderComesLastAndIsSwitchedOnUpperCased) {
    f->tests(2);
    // " Y" stays off because this switch is upper-cased but not trimmed.
    for (const char* value : {"y", " Y", "N"}) {
        SetReportSetting("reqadhdr", value);
        auto r = f->build();
        const report::Area& ph = r->labReport().pageHeader();
        const bool on = QString(value) == "y";
        // The extra section exists only when the switch is on; an empty fifth one would count as a
        // failure.
        ASSERT_EQ(ph.count(), on ? 5 : 4) << value;
        const report::Section& last = ph.section(ph.count());
        // The object count is tested first, so object(1) is not asked for in a section that has
        // none.
        const bool holds = last.objectCount() == 1 && last.object(1).field() == "{ADO.REPWNADHD}";
        EXPECT_EQ(holds, on) << value;
        EXPECT_EQ(TextItem(ItemsOf(*r, 0, "PH"), "Additional header text").has_value(), on);
    }
}

// The value is compared as a number, so "2.0" selects the same block as "2". Anything other than 2
// or 4, an empty value and plain text included, falls back to the standard block.
TEST(HeaderType, ChoosesThePatientBlockByNumber) {
    const std::pair<const char*, PatientBlockKind> cases[] = {
        {"1", PatientBlockKind::Standard},    {"2", PatientBlockKind::NameFirst},
        {"2.0", PatientBlockKind::NameFirst}, {"3", PatientBlockKind::Standard},
        {"4", PatientBlockKind::CustomGrid},  {"4.0", PatientBlockKind::CustomGrid},
        {"7", PatientBlockKind::Standard},    {"", PatientBlockKind::Standard},
        {"x", PatientBlockKind::Standard},
    };
    for (const auto& [value, kind] : cases) EXPECT_EQ(HeaderTypeOf(value), kind) << value;
}

// Each switch of the header and footer as its rule reads it.
TEST_F(ReportHeader, EverySwitchReadsByItsOwnTest) {
    // The kinds number the rows of `expected`, so both must stay in the same order; the columns
    // follow `values`. For " Y", the third column, TrimmedY gives true and UpperY false.
    enum Kind { EqualsY, TrimmedY, UpperY, ReadsTrue };
    const char* values[] = {"Y", "y", " Y", "Yes", "TRUE", "0"};
    const bool expected[4][6] = {
        {true, false, false, false, false, false},  // exactly "Y"
        {true, true, true, false, false, false},    // trimmed, any case
        {true, true, false, false, false, false},   // upper-cased, not trimmed
        {true, true, true, true, true, false},      // Y, YES or TRUE
    };
    struct Key {
        const char* key;
        Kind kind;
        bool general;
    };
    const Key keys[] = {
        {"lbrqhfpg", TrimmedY, false},    {"lbrqhd", EqualsY, false},
        {"lbpnllftyp", ReadsTrue, false}, {"reqadhdr", UpperY, false},
        {"lbaspf", ReadsTrue, false},     {"lbrqft", EqualsY, false},
        {"lbrqftbot", EqualsY, false},    {"lbrqpgno", ReadsTrue, false},
    };
    for (const Key& k : keys) {
        for (int v = 0; v < 6; ++v) {
            if (k.general)
                lab.setSetting(k.key, values[v]);
            else
                SetReportSetting(k.key, values[v]);
            // Asked in another case than stored, the key is found all the same.
            EXPECT_EQ(HeaderFooterSwitch(QString(k.key).toUpper()), expected[k.kind][v])
                << k.key << " = '" << values[v] << "'";
        }
    }
    // The two the report reads when it opens.
    for (const char* key : {"lbrqlogo", "lbrqdifgsi"}) {
        for (int v = 0; v < 6; ++v) {
            SetReportSetting(key, values[v]);
            // A fresh state for each value, so a flag set by the one before cannot make this one
            // pass.
            LabReportState state;
            LoadReportSettings(state);
            const bool on =
                QString(key) == "lbrqlogo" ? state.logoInHeader : state.digitalSignatures;
            EXPECT_EQ(on, expected[ReadsTrue][v]) << key << " = '" << values[v] << "'";
        }
    }
    // The approval scheme's, read as stored when the report opens; a blank
    // "Allow To Print Report Without Apporovals" allows it.
    using Scheme = core::ApprovalScheme;
    // Pairs each stored key with the member it fills, so that one loop can check all five flags
    // through a pointer to member.
    const std::pair<const char*, bool Scheme::*> scheme[] = {
        {"reqaproval", &Scheme::required},         {"compapprove", &Scheme::completeReport},
        {"theadapprove", &Scheme::headWise},       {"apprepprit", &Scheme::printUnapproved},
        {"reqappsig", &Scheme::approverSignature},
    };
    for (const auto& [key, flag] : scheme) {
        for (int v = 0; v < 6; ++v) {
            lab.setSetting(key, values[v]);
            EXPECT_EQ(core::ReadApprovalScheme(lab.conn.get()).*flag, expected[ReadsTrue][v])
                << key << " = '" << values[v] << "'";
        }
        lab.setSetting(key, "  ");
        // A blank value turns a flag off, except for `apprepprit`, where it means that printing is
        // allowed.
        EXPECT_EQ(core::ReadApprovalScheme(lab.conn.get()).*flag, QString(key) == "apprepprit")
            << key << " blank";
    }
    // An unknown key throws instead of reading as off, so a misspelt name cannot quietly disable
    // part of the header or footer.
    EXPECT_THROW(HeaderFooterSwitch("lbnosuch"), base::Error);
}

}  // namespace

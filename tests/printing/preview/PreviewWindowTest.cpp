// The tabular report preview: its pages checked on their layout dump in twips,
// its commands as the user runs them, and its pages on paper.
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "../tabular/TabularFixture.h"
#include "app/core/ProgramValues.h"
#include "app/core/Settings.h"
#include "app/masters/frmsrchstr.h"
#include "app/printing/preview/PreviewPage.h"
#include "app/printing/preview/testform.h"
#include "platform/report/PageItems.h"
#include "platform/ui/ProgramPrinter.h"
#include "support/PdfTools.h"
#include "support/WhenShown.h"

using namespace tabulartest;
using printing::AddReportColumn;
using printing::ColumnOptions;
using printing::testform;

namespace {

// One entry of a page dump with its JSON values unpacked. Positions and sizes are in twips, 1440
// to the inch. A key the entry lacks leaves an empty text, 0 or false, so a rule has no text and a
// label no end points.
struct Item {
    QString kind, name, text, font;
    int left = 0, top = 0, width = 0, height = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool bold = false, hidden = false;
    double size = 0, colour = 0;
};

// The result is a snapshot in the order of the dump: it does not follow later changes of the
// window, and tests that compare before and after a command call this again. Some tests pick an
// entry by its position, so the order must be kept.
std::vector<Item> itemsOf(const testform& w, int page = 1) {
    std::vector<Item> out;
    for (const QJsonValue& v : w.dumpPage(page)) {
        const QJsonObject o = v.toObject();
        Item i;
        i.kind = o["kind"].toString();
        i.name = o["name"].toString();
        i.text = o["text"].toString();
        i.font = o["font"].toString();
        i.left = o["left"].toInt();
        i.top = o["top"].toInt();
        i.width = o["width"].toInt();
        i.height = o["height"].toInt();
        i.x1 = o["x1"].toInt();
        i.y1 = o["y1"].toInt();
        i.x2 = o["x2"].toInt();
        i.y2 = o["y2"].toInt();
        i.bold = o["bold"].toBool();
        i.hidden = o["hidden"].toBool();
        i.size = o["size"].toDouble();
        i.colour = o["colour"].toDouble();
        out.push_back(i);
    }
    return out;
}

// Compares the whole text without its outer blanks and returns the first match, so a text that
// occurs twice gives the earlier entry. The pointer leads into the vector passed in; null means
// that no label has this text.
const Item* textItem(const std::vector<Item>& items, const QString& text) {
    for (const Item& i : items)
        if (i.kind == QLatin1String("text") && i.text.trimmed() == text) return &i;
    return nullptr;
}

// Rules are told apart by the start of their name and keep the order of the dump, so index 0 is
// the first one there.
std::vector<Item> rules(const std::vector<Item>& items) {
    std::vector<Item> out;
    for (const Item& i : items)
        if (i.name.startsWith(QLatin1String("Line0"))) out.push_back(i);
    return out;
}

// Null unless exactly one preview is open, so a test that runs several reports has to close each
// window before the next run.
testform* onlyPreview() {
    auto found = PreviewWindows();
    return found.size() == 1 ? static_cast<testform*>(found.front()) : nullptr;
}

}  // namespace

// Runs reports on the bookings of a test laboratory, with fixed margins and header lines. The
// header and margin values are global to the program, so they are set before each test and cleared
// after it.
class PreviewWindow : public TabularTest {
protected:
    void SetUp() override {
        TabularTest::SetUp();
        // The left margin counts characters of 110 twips, hence 5 * 110 = 550 as the left edge of
        // the first column.
        core::programValues().ReportLeftMargin = 5;  // repleft 550
        core::programValues().ReportTopMargin = 0;
        core::programValues().ReportHeaderLines = {QStringLiteral("City Pathology Laboratory"),
                                                   QStringLiteral("12 Lake Road"),
                                                   QStringLiteral("Phone 123"), QString()};
    }
    void TearDown() override {
        // Puts the defaults back, so that the margins and the header do not leak into tests of
        // other suites.
        core::programValues() = {};
        TabularTest::TearDown();
    }
    // Opens the query, hands the recordset to the job, shows the preview and returns its window,
    // or null if it is not the single one open. The job is taken by value, so the caller's copy
    // keeps its own recordset field.
    testform* run(const printing::ReportColumns& cols, printing::ReportJob job,
                  const QString& select = QStringLiteral("select * from labm order by labno")) {
        core::OpenRecordset(rs, select);
        job.rs = &rs;
        printing::RunTabularReport(qorPreview, cols, job);
        return onlyPreview();
    }
    // Adds n bookings in `groups` runs of nearly equal size, each run with its own date and
    // consultant. The integer division does the split: with n = 4 and groups = 2, bookings 1 and 2
    // get day 01 and C1, bookings 3 and 4 get day 02 and C2. Lab numbers are padded to five digits
    // so that sorting them as text is also sorting by number.
    void bookings(int n, int groups = 1) {
        // All rows go in under one transaction, which spares a commit for each booking.
        Transaction t(*conn);
        for (int i = 1; i <= n; ++i)
            booking(QStringLiteral("L%1").arg(i, 5, 10, QLatin1Char('0')),
                    QStringLiteral("%1/Mar/2026")
                        .arg(1 + (i - 1) * groups / n, 2, 10, QLatin1Char('0')),
                    QStringLiteral("Patient %1").arg(i), 10 * i,
                    QStringLiteral("C%1").arg((i - 1) * groups / n + 1));
        t.commit();
    }
    // Constructing it begins the transaction and commit() ends it; there is no destructor to do
    // either, so a caller has to reach commit().
    struct Transaction {
        explicit Transaction(db::Connection& c) : c_(c) { c_.beginTransaction(); }
        void commit() { c_.commit(); }
        db::Connection& c_;
    };
    // A member and not a local of run, because the job holds its address and the window goes on
    // using it after run returns: further pages are made when the user asks for them.
    db::Recordset rs;
};

TEST_P(PreviewWindow, TheFirstPageStandsWhereTheTwipsSay) {
    bookings(2);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 6);
    printing::ReportJob job;
    job.titles[0] = QStringLiteral("Bookings");
    testform* w = run(cols, job);
    ASSERT_NE(w, nullptr);
    const auto items = itemsOf(*w);
    // Labels in the report font (setting sydefftrep, else "arial") at 9 points.
    const Item* lab = textItem(items, QStringLiteral("Lab No"));
    const Item* amount = textItem(items, QStringLiteral("Amount"));
    ASSERT_TRUE(lab && amount);
    EXPECT_EQ(lab->font, QStringLiteral("arial"));
    EXPECT_EQ(lab->size, 9);
    EXPECT_EQ(lab->left, 550);
    EXPECT_EQ(lab->width, 1100);
    EXPECT_EQ(amount->left, 1850);
    EXPECT_EQ(amount->width, 660);
    EXPECT_EQ(lab->height, 230);
    // The title block, then the first heading on line 4 below reptop 0, captions
    // a quarter line below the last heading.
    const Item* title = textItem(items, QStringLiteral("City Pathology Laboratory"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->top, 265);
    const Item* heading = textItem(items, QStringLiteral("Bookings"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->top, 1000);
    EXPECT_EQ(lab->top, 1312);  // 5.25 lines, half to even
    const auto r = rules(items);
    ASSERT_GE(r.size(), 2u);
    // The rule runs from the left margin to one column gap past the last column: 1850 + 660 + 200
    // = 2710.
    EXPECT_EQ(r[0].x1, 550);
    EXPECT_EQ(r[0].x2, 2710);
    // The rule above the captions is 30 twips higher than they are, 1312 - 30; the one below them
    // is at 6.5 * 250 - 30 = 1595.
    EXPECT_EQ(r[0].y1, 1282);
    EXPECT_EQ(r[1].y1, 1595);  // (4 + 1 + 0.5 + 1) lines - 30
    // The first row 1.04 lines below the caption line, the next 260 twips lower.
    const Item* first = textItem(items, QStringLiteral("L00001"));
    const Item* second = textItem(items, QStringLiteral("L00002"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->top, 1635);  // 1.04 lines below the caption row
    EXPECT_EQ(second->top - first->top, 260);
    // The page number: 800 twips left of the report width would put it over the
    // laboratory's name, centred on so narrow a report; it stands just right of it.
    const Item* page = nullptr;
    const Item* pageCaption = nullptr;
    // The page number is looked up by name, since a text as short as 1 could also be a value in
    // the table.
    for (const Item& i : items) {
        if (i.name == QLatin1String("Lab")) page = &i;
        if (i.name == QLatin1String("Lab1")) pageCaption = &i;
    }
    ASSERT_TRUE(page && pageCaption);
    EXPECT_EQ(page->text, QStringLiteral("1"));
    EXPECT_EQ(pageCaption->text, QStringLiteral("Page:"));
    const double titleText = report::textWidth(title->text, {QStringLiteral("arial"), 9, true});
    // The title is centred in its box, so its ink ends at left + (box width + text width) / 2; the
    // page caption must not start before that point.
    EXPECT_GE(pageCaption->left, title->left + (title->width + titleText) / 2);
    EXPECT_EQ(page->left, pageCaption->left + 500);
    // With no printer installed the page falls back to 8 by 11 inches, 11520 by 15840 twips. With
    // one, the size can depend on that printer, so it is not checked.
    if (ui::ProgramPrinter::installed().isEmpty()) {
        EXPECT_EQ(w->pageTwips(), QSize(11520, 15840));
    }
    EXPECT_TRUE(w->isReportCompleted());
}

// The usual place of the page number is 800 twips left of the report width. For 10 and 60
// characters the width is 70 * 110 + 200 = 7900 and the number is at 7100; for 6 and 4 it is 1300,
// which would put the number at 500, in the middle of the title.
TEST_P(PreviewWindow, TitlesAndPageNumberKeepClearOfEachOther) {
    bookings(1);
    struct Case {
        int labLength, nameLength;
        QString name;
        bool partsPlace;  // the page number at the report width - 800
    } cases[] = {
        // A wide report: the titles are centred far left of the page number.
        {10, 60, QStringLiteral("City Pathology Laboratory"), true},
        // Two narrow columns under a long name: the title is not cut and the page
        // number moves right of it.
        {6, 4, QStringLiteral("Sri Venkateswara Diagnostic Centre and Pathology Laboratory"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Replaces the first header line for this pass; the fixture's clean-up drops it with the
        // other values.
        core::programValues().ReportHeaderLines[0] = c.name;
        printing::ReportColumns cols;
        AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), c.labLength);
        AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), c.nameLength);
        testform* w = run(cols, printing::ReportJob{});
        ASSERT_NE(w, nullptr);
        const auto items = itemsOf(*w);
        const Item* title = textItem(items, c.name);
        const Item *page = nullptr, *caption = nullptr;
        for (const Item& i : items) {
            if (i.name == QLatin1String("Lab")) page = &i;
            if (i.name == QLatin1String("Lab1")) caption = &i;
        }
        ASSERT_TRUE(title && page && caption);
        const double text = report::textWidth(c.name, {QStringLiteral("arial"), 9, true});
        // The box must hold the whole name in bold, even where the report is narrower than the
        // name.
        EXPECT_GE(title->width, text);
        EXPECT_GE(caption->left, title->left + (title->width + text) / 2);
        const int reportWidth = (c.labLength + c.nameLength) * 110 + 200;
        if (c.partsPlace) {
            EXPECT_EQ(page->left, reportWidth - 800);
        } else {
            EXPECT_GT(page->left, reportWidth - 800);
        }
        // The window has to be gone before the next pass, or onlyPreview would find two and return
        // null.
        w->close();
        QApplication::processEvents();
    }
}

// On a small monitor the window is narrower than its row of buttons: they go on
// in a second row, each whole and inside the window.
TEST_P(PreviewWindow, ANarrowWindowKeepsEveryButtonInSight) {
    bookings(1);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    testform* w = run(cols, printing::ReportJob{});
    ASSERT_NE(w, nullptr);
    w->resize(640, 500);
    // Lets the resize reach the layout before any position is read.
    QApplication::processEvents();
    auto* frame = w->findChild<QWidget*>(QStringLiteral("Frame1"));
    ASSERT_TRUE(frame);
    const QList<QPushButton*> buttons = frame->findChildren<QPushButton*>();
    ASSERT_GE(buttons.size(), 11);
    for (QPushButton* b : buttons) {
        // A button's position is relative to its parent, so it is mapped to the window before the
        // two rectangles are compared.
        const QRect in = QRect(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(w->rect().contains(in)) << b->objectName().toStdString();
        // Being inside the window is not enough: a button squeezed below its size hint would have
        // its caption cut.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
    // The page below the buttons, not under them.
    auto* page = w->findChild<QWidget*>(QStringLiteral("scrPage"));
    ASSERT_TRUE(page);
    EXPECT_GE(page->y(), frame->geometry().bottom());
    w->close();
}

// The widths of the columns plus 200 for each gap between them: (10 + 5 + 8) * 110 + 2 * 200 =
// 2930. No database or window is needed, so this test does not run once per backend.
TEST(PreviewGeometry, ReportWidthAddsTwoHundredBetweenColumns) {
    printing::ReportColumns cols(3);
    cols[0].length = 10;
    cols[1].length = 5;
    cols[2].length = 8;
    EXPECT_EQ(printing::PreviewReportWidth(cols, 110), 2930);
    // This column alone is 33000 twips, more than the 32767 a 16-bit number can hold.
    cols[1].length = 300;  // no 16-bit limit
    EXPECT_EQ(printing::PreviewReportWidth(cols, 110), 1100 + 33000 + 880 + 400);
}

// A report whose first column is totalled (the department revenue's Total Amt):
// each total row's caption and its first amount are not printed over each other,
// and the next group starts below them.
TEST_P(PreviewWindow, ATotalledFirstColumnKeepsItsTotalsClearOfTheirCaptions) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("Ravi"), 5840,
            QStringLiteral("C1"));
    booking(QStringLiteral("L2"), QStringLiteral("01/Mar/2026"), QStringLiteral("Mina"), 430,
            QStringLiteral("C1"));
    booking(QStringLiteral("L3"), QStringLiteral("02/Mar/2026"), QStringLiteral("Asha"), 1250,
            QStringLiteral("C2"));
    printing::ReportColumns cols;
    ColumnOptions money;
    money.group = QStringLiteral("refcon");
    money.totals = true;
    AddReportColumn(cols, QStringLiteral("Total Amt"), QStringLiteral("amt"), 10, money);
    ColumnOptions plain;
    plain.group = QStringLiteral("refcon");
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 10, plain);
    printing::ReportJob job;
    job.showgt = true;
    testform* w = run(cols, job, QStringLiteral("select * from labm order by refcon, labno"));
    ASSERT_NE(w, nullptr);
    const auto items = itemsOf(*w);
    // Has to match the font of the total rows, since the ink widths below are measured with it.
    const report::FontSpec bold{QStringLiteral("arial"), 9, true};
    // Counted so that the test cannot pass by finding no total rows at all.
    int totalRows = 0;
    for (const Item& caption : items) {
        // The bracket is part of the search text because the column caption Total Amt also begins
        // with Total.
        if (caption.kind != QLatin1String("text") ||
            !caption.text.contains(QLatin1String("Total (")))
            continue;
        ++totalRows;
        // The caption's box can be far wider than its words, so just the measured text, from the
        // left edge, counts as ink.
        const QRect inked(caption.left, caption.top,
                          int(report::textWidth(caption.text.trimmed(), bold)), caption.height);
        for (const Item& other : items) {
            // The caption itself is recognised by its address, and hidden labels are passed over
            // because they print nothing.
            if (&other == &caption || other.kind != QLatin1String("text") || other.hidden) continue;
            const QString t = other.text.trimmed();
            if (t.isEmpty() || t.contains(QLatin1String("Total ("))) continue;
            const int width = int(report::textWidth(t, bold));
            // Amounts stand right-aligned in their box.
            const QRect box(other.left, other.top, other.width, other.height);
            // A right-aligned amount has its ink at the end of the box, so the rectangle is
            // measured back from the right edge.
            const QRect ink(box.right() - width, box.top(), width, box.height());
            EXPECT_FALSE(inked.intersects(ink) && inked.intersects(box))
                << caption.text.toStdString() << " over " << t.toStdString();
        }
    }
    EXPECT_GE(totalRows, 3);  // two group totals and the grand total
    w->close();
}

// The three bookings cover a name longer than its column, a negative amount, a group of two and a
// group of one, so each kind of closing line appears at least once.
TEST_P(PreviewWindow, WrappedTextsGroupsTotalsAndTheClosingLines) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"),
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"), 100, QStringLiteral("C1"));
    booking(QStringLiteral("L2"), QStringLiteral("01/Mar/2026"), QStringLiteral("Ravi"), -50,
            QStringLiteral("C1"));
    booking(QStringLiteral("L3"), QStringLiteral("02/Mar/2026"), QStringLiteral("Mina"), 25,
            QStringLiteral("C2"));
    printing::ReportColumns cols;
    ColumnOptions byConsultant;
    byConsultant.group = QStringLiteral("refcon");
    AddReportColumn(cols, QStringLiteral("(SNO)"), QStringLiteral("(SNO)"), 4, byConsultant);
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 10, byConsultant);
    // Copying the options keeps the group field, so the amount column is grouped in the same way
    // as the others.
    ColumnOptions money = byConsultant;
    money.totals = true;
    money.showdrcr = true;
    AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, money);
    printing::ReportJob job;
    job.titles[0] = QStringLiteral("Bookings by consultant");
    job.reportID = QStringLiteral("R7");
    job.countnum = QStringLiteral("3");
    job.footers[0] = QStringLiteral("Checked by");
    testform* w = run(cols, job, QStringLiteral("select * from labm order by refcon, labno"));
    ASSERT_NE(w, nullptr);
    const auto items = itemsOf(*w);
    // 25 letters in a column of 10 characters break into pieces of 10, 10 and 5, each a label of
    // its own, 230 twips below the one before.
    const Item* a = textItem(items, QStringLiteral("ABCDEFGHIJ"));
    const Item* b = textItem(items, QStringLiteral("KLMNOPQRST"));
    const Item* c = textItem(items, QStringLiteral("UVWXY"));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(b->top - a->top, 230);
    EXPECT_EQ(c->top - b->top, 230);
    const Item* ravi = textItem(items, QStringLiteral("Ravi"));
    ASSERT_TRUE(ravi);
    // The next row starts below the tallest cell of this one: two extra text lines of 230 and then
    // the usual row step of 260, 720 twips in all.
    EXPECT_EQ(ravi->top - a->top, 2 * 230 + 260);
    // The group headings, bold and underlined, and the totals of each group.
    EXPECT_TRUE(textItem(items, QStringLiteral("C1")));
    EXPECT_TRUE(textItem(items, QStringLiteral("C2")));
    QStringList texts;
    for (const Item& i : items)
        if (i.kind == QLatin1String("text")) texts << i.text.trimmed();
    EXPECT_TRUE(texts.contains(QStringLiteral("Total (2)"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Total (1)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Grand Total (3): ->")));
    // Whole amounts (no decimals asked), each total with its Dr/Cr.
    EXPECT_TRUE(texts.contains(QStringLiteral("50 Cr")));
    EXPECT_TRUE(texts.contains(QStringLiteral("50 Dr")));
    EXPECT_TRUE(texts.contains(QStringLiteral("75 Dr")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Checked by")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Total No. Of Patient 3")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Report ID R7")));
    // Serial numbers run on over the groups.
    EXPECT_TRUE(texts.contains(QStringLiteral("3")));
    EXPECT_TRUE(w->isReportCompleted());
}

// Every group's totals stand alike below its last row, the last group's too, and
// each total row carries its caption once, however many columns it totals.
TEST_P(PreviewWindow, EveryGroupsTotalsStandAlikeWithTheirCaptionOnce) {
    booking(QStringLiteral("L1"), QStringLiteral("01/Mar/2026"), QStringLiteral("P1"), 10,
            QStringLiteral("C1"));
    booking(QStringLiteral("L2"), QStringLiteral("01/Mar/2026"), QStringLiteral("P2"), 20,
            QStringLiteral("C1"));
    booking(QStringLiteral("L3"), QStringLiteral("02/Mar/2026"), QStringLiteral("P3"), 30,
            QStringLiteral("C2"));
    booking(QStringLiteral("L4"), QStringLiteral("03/Mar/2026"), QStringLiteral("P4"), 40,
            QStringLiteral("C3"));
    printing::ReportColumns cols;
    ColumnOptions byConsultant;
    byConsultant.group = QStringLiteral("refcon");
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 10, byConsultant);
    ColumnOptions money = byConsultant;
    money.totals = true;
    AddReportColumn(cols, QStringLiteral("Amount"), QStringLiteral("amt"), 12, money);
    AddReportColumn(cols, QStringLiteral("Twice"), QStringLiteral("twice"), 12, money);
    printing::ReportJob job;
    job.titles[0] = QStringLiteral("Bookings by consultant");
    // The third column is computed in the statement, which gives a second totalled column without
    // a table field for it.
    testform* w = run(cols, job,
                      QStringLiteral("select labm.*, amt * 2 as twice from labm order by refcon, "
                                     "labno"));
    ASSERT_NE(w, nullptr);
    const auto items = itemsOf(*w);
    // Collects the position of each label with this text, so that the size of the result tells how
    // often a caption was printed.
    auto tops = [&](const QString& text) {
        std::vector<int> out;
        for (const Item& i : items)
            if (i.kind == QLatin1String("text") && i.text.trimmed() == text) out.push_back(i.top);
        return out;
    };
    // C1 has two bookings, C2 and C3 one each. Two columns are totalled, so a caption printed per
    // column would double these counts.
    const std::vector<int> two = tops(QStringLiteral("Total (2)")),
                           one = tops(QStringLiteral("Total (1)"));
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(one.size(), 2u);  // C2's and C3's
    EXPECT_EQ(tops(QStringLiteral("Grand Total (4): ->")).size(), 1u);
    // The distance from the last row of C1 to its totals is the measure the other two groups are
    // held to.
    const int below = two[0] - tops(QStringLiteral("P2")).at(0);
    EXPECT_GT(below, 0);
    EXPECT_EQ(one[0] - tops(QStringLiteral("P3")).at(0), below);
    EXPECT_EQ(one[1] - tops(QStringLiteral("P4")).at(0), below) << "the last group's totals";
}

// The order of the steps matters: it begins with one page built, goes forward and back, then
// forces the rest to be built, and only then tries the commands that act on all pages.
TEST_P(PreviewWindow, PagesAreBuiltOnceAndEveryCommandActsOnTheWholeChain) {
    bookings(150);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 20);
    printing::ReportJob job;
    job.titles[0] = QStringLiteral("Long list");
    testform* w = run(cols, job);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->pageCount(), 1);
    // Showing the first page does not read the report to its end; later pages are made on demand.
    EXPECT_FALSE(w->isReportCompleted());
    // Kept to prove that moving between pages leaves them as they were.
    const QJsonArray firstPage = w->dumpPage(1);
    // Command2 goes to the next page and builds it if it is not there yet; Command4 goes back.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(w->pageCount(), 2);
    EXPECT_EQ(w->currentPage(), 2);
    const QJsonArray secondPage = w->dumpPage(2);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    EXPECT_EQ(w->currentPage(), 1);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(w->pageCount(), 2);  // shown again, not built again
    EXPECT_EQ(w->dumpPage(2), secondPage);
    EXPECT_EQ(w->dumpPage(1), firstPage);
    // The first of the two calls moves from page 2 to page 1, and the second finds no earlier page
    // and shows the message.
    prompter.expectMessage(QStringLiteral("This is the first page"));
    w->Command4_Click();
    w->Command4_Click();

    // The width factor doubles every label's width on every page, built or not.
    const int before = itemsOf(*w, 1)[2].width;
    // The answer is queued before the click, because the prompt is raised while the click is being
    // handled.
    prompter.expectInput(QStringLiteral("OLD FACTOR IS 110. NEW MULTIPLY FACTOR AS "),
                         QStringLiteral("220"));
    auto* widthButton = w->findChild<QPushButton*>(QStringLiteral("Command8"));
    EXPECT_EQ(widthButton->text(), QStringLiteral("&Width"));  // beside "&Fonts", its own key
    QTest::mouseClick(widthButton, Qt::LeftButton);
    // Changing the factor first builds the pages still to come, which is why the report is now
    // complete and the last page is on show.
    EXPECT_TRUE(w->isReportCompleted());
    const int pages = w->pageCount();
    EXPECT_GE(pages, 3);
    EXPECT_EQ(w->currentPage(), pages);
    EXPECT_EQ(itemsOf(*w, 1)[2].width, 2 * before);
    const Item* last = textItem(itemsOf(*w, pages), QStringLiteral("L00150"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->width, 2 * 1100);
    prompter.expectInput(QStringLiteral("OLD FACTOR IS 220"), QStringLiteral("110"));
    w->Command8_Click();
    EXPECT_EQ(itemsOf(*w, 1)[2].width, before);
    // A cancelled font dialog changes nothing.
    prompter.expectFont(std::nullopt);
    w->Command7_Click();
    EXPECT_EQ(w->dumpPage(1).at(5), firstPage.at(5));

    // Search marks the labels that hold the text red on every page; Esc marks none.
    testsupport::whenShown(QStringLiteral("frmsrchstr"), [](QWidget* s) {
        QTest::keyClicks(s->findChild<QLineEdit*>(QStringLiteral("Text1")), "patient 14");
        s->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->srch_Click();
    // Red is 255 in the dump because the red part of a colour is its low byte. The count goes over
    // all pages, since the names that match need not be on the one shown.
    int red = 0;
    for (int p = 1; p <= pages; ++p)
        for (const Item& i : itemsOf(*w, p))
            if (i.kind == QLatin1String("text") && i.colour == 255) ++red;
    EXPECT_EQ(red, 11);  // Patient 14 and Patient 140 to 149
    // A click marks a label blue.
    const printing::PreviewLabel* l = w->label(pages, 20);
    ASSERT_TRUE(l);
    w->Label0_Click(20);
    EXPECT_EQ(w->labelColour(pages, 20), QColor(0, 0, 255));

    // Esc on any page closes the whole report.
    QTest::keyClick(w, Qt::Key_Escape);
    // Lets the closing of the windows finish before they are counted.
    QApplication::processEvents();
    EXPECT_TRUE(PreviewWindows().empty());
}

// With calculateonpreview set the whole chain is built before the window is handed over, yet the
// view stays on page 1.
TEST_P(PreviewWindow, BuildingAheadMakesEveryPageAtOnce) {
    bookings(150);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    printing::ReportJob job;
    job.calculateonpreview = 1;
    testform* w = run(cols, job);
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->pageCount(), 3);
    EXPECT_TRUE(w->isReportCompleted());
    // The flag of a page marks the end of the report, so the last page has it and the first does
    // not; the window's own flag speaks for the report as a whole.
    EXPECT_TRUE(w->page(w->pageCount()).isReportCompleted);
    EXPECT_FALSE(w->page(1).isReportCompleted);
    EXPECT_EQ(w->currentPage(), 1);
    EXPECT_EQ(w->page(3).Lab, QStringLiteral("3"));
}

TEST_P(PreviewWindow, KeysScrollThePageAndAltF9ShowsTheQuery) {
    bookings(60);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 20);
    testform* w = run(cols, printing::ReportJob{});
    ASSERT_NE(w, nullptr);
    // The window is made much shorter than the page, so that there is something to scroll.
    w->resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(w->scrollTwips().y(), 0);
    QTest::keyClick(w, Qt::Key_Down, Qt::AltModifier);
    // A key step is 100 twips, but the window scrolls by whole pixels, so the position may be a
    // little off.
    EXPECT_NEAR(w->scrollTwips().y(), 100, 20);
    QTest::keyClick(w, Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(w->scrollTwips().y(), 0);
    QTest::keyClick(w, Qt::Key_PageDown);
    EXPECT_GT(w->scrollTwips().y(), 1000);
    QTest::keyClick(w, Qt::Key_PageUp);
    EXPECT_EQ(w->scrollTwips().y(), 0);
    // Alt+F9: the statement and the fields it read (the table's columns, as the schema has them).
    prompter.expectMessageContaining(QStringLiteral("select * from labm order by labno"));
    QTest::keyClick(w, Qt::Key_F9, Qt::AltModifier);
    // Guards the call of back() below, which must not be made on an empty list.
    ASSERT_FALSE(prompter.messages().isEmpty());
    EXPECT_TRUE(prompter.messages().back().contains(QStringLiteral("[labno]")))
        << prompter.messages().back().toStdString();
    w->close();
}

// Prints to a PDF file and compares the words found there with the label positions of the preview,
// so screen and paper are held to the same layout.
TEST_P(PreviewWindow, PrintedLabelsStandWhereThePageHasThem) {
    bookings(3);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 20);
    printing::ReportJob job;
    // In a caption the doubled ampersand stands for a single one, as a lone ampersand would mark a
    // shortcut key. The printed text must hold R&D, with the doubling gone.
    job.titles[0] = QStringLiteral("R&&D list");
    testform* w = run(cols, job);
    ASSERT_NE(w, nullptr);
    const QString pdf = lab.folder.file(QStringLiteral("preview.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(w->printOn(printer, {1}).done());
    // Labels are placed from the corner of the printable area, not of the sheet, so the margin is
    // added before comparing.
    const QPointF origin = printer.pageLayout().paintRectPoints().topLeft();
    const auto words = testsupport::pdfWords(pdf);
    const Item* name = textItem(itemsOf(*w), QStringLiteral("Patient 2"));
    ASSERT_TRUE(name);
    const testsupport::PdfWord word = testsupport::expectWord(words, QStringLiteral("Patient"), 1);
    // 20 twips make a point. The names in this column share one left edge, so the word Patient of
    // any row will do.
    EXPECT_NEAR(word.xMin, origin.x() + name->left / 20.0, 1.0);
    const testsupport::PdfWord two = testsupport::expectWord(words, QStringLiteral("R&D"), 1);
    EXPECT_GT(two.xMax, two.xMin);
    EXPECT_EQ(testsupport::findWord(words, QStringLiteral("R&&D")), nullptr);
}

// A click mark is a help on the screen and should not reach the paper, so a label is marked first
// and its colour is read again after printing.
TEST_P(PreviewWindow, TheWindowsImagePrintsWithoutItsMarksOrButtons) {
    bookings(5);
    printing::ReportColumns cols;
    AddReportColumn(cols, QStringLiteral("Lab No"), QStringLiteral("labno"), 10);
    AddReportColumn(cols, QStringLiteral("Name"), QStringLiteral("patname"), 20);
    testform* w = run(cols, printing::ReportJob{});
    ASSERT_NE(w, nullptr);
    int marked = 0;
    // Looks for the label by its caption, because its index depends on how many titles and
    // captions come before the rows. Indexes without a label give null and are passed over.
    for (int i = 1; i < 200 && !marked; ++i)
        if (const printing::PreviewLabel* l = w->label(1, i);
            l && l->caption.trimmed() == QLatin1String("Patient 3"))
            marked = i;
    ASSERT_GT(marked, 0);
    w->Label0_Click(marked);
    ASSERT_EQ(w->labelColour(1, marked), QColor(0, 0, 255));
    const QString pdf = lab.folder.file(QStringLiteral("window.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(w->printImageOn(printer).done());
    // The mark is cleared for good, not put back after printing, while the row of buttons is
    // visible again.
    EXPECT_EQ(w->labelColour(1, marked), QColor(Qt::black));
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("Frame1"))->isVisible());
    EXPECT_EQ(testsupport::pdfInfo(pdf).pages, 1);
    // The page holds the window's image, drawn dark on light: the labels are in it.
    const QImage page = testsupport::pdfPageImage(pdf, 1, 50);
    ASSERT_FALSE(page.isNull());
    // The labels are part of a picture here, so there are no words to read from the file and dark
    // pixels are counted instead.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 50);
    w->close();
}

// Each TEST_P above runs once on a local file and once on MariaDB, so the expected layout must not
// depend on the database behind it.
INSTANTIATE_TEST_SUITE_P(Backends, PreviewWindow,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

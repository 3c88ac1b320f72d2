/*
 * Checks the page layout preview form: given margins, page size and band sizes in inches, it must
 * place the header, footer and result columns at the matching twips, or show a message when the
 * values leave no page. Each case fills the form's fields, shows it and then looks at page(),
 * which holds the laid-out page or is null when there is a problem. Boxes are found by name on the
 * first page and compared as whole rectangles or edge by edge.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/labreport/frmprev.h"
#include "platform/report/ReportEngine.h"

using labreport::frmprev;

namespace {

// Sizes in inches. The cases fill these by position and the page height comes before the width, so
// 11, 8.5 is an upright sheet.
struct PageValues {
    double topm, leftm, rightm, bottomm, pageht, pagewd, hdht, ftht, resultwidth, testnamewidth;
};

// Both tests call this before show(), so the form has its values by the time it is shown.
void fill(frmprev& w, const PageValues& v) {
    w.topm = v.topm;
    w.leftm = v.leftm;
    w.rightm = v.rightm;
    w.bottomm = v.bottomm;
    w.pageht = v.pageht;
    w.pagewd = v.pagewd;
    w.hdht = v.hdht;
    w.ftht = v.ftht;
    w.resultwidth = v.resultwidth;
    w.testnamewidth = v.testnamewidth;
}

// The box of that name on the first page, in twips from the sheet's corner.
QRect boxOf(frmprev& w, const QString& name) {
    // A missing box fails the test but still returns an empty rectangle, so the checks after it
    // run and report as well.
    const report::Layout& layout = w.page()->layout();
    for (const report::PlacedItem& item : layout.pages.at(0).items)
        if (item.kind == report::PlacedItem::Kind::Box && item.name == name) return item.rect;
    ADD_FAILURE() << "no box " << name.toStdString();
    return {};
}

int twips(double inches) {
    return report::inchesToTwips(inches);
}

TEST(PageLayoutPreview, TheBandsStandWhereTheReportPrintsThem) {
    const struct {
        PageValues v;
    } cases[] = {
        {{1.5, 0.5, 0.2, 0.5, 11.69, 8.27, 2, 1.5, 1.25, 3}},
        {{0.25, 1, 1, 1.25, 11, 8.5, 1, 0.75, 1, 2.5}},
    };
    for (const auto& c : cases) {
        frmprev w;
        fill(w, c.v);
        w.show();
        EXPECT_EQ(w.windowTitle(), "Page Layout Preview");
        ASSERT_TRUE(w.page());
        const report::Layout& layout = w.page()->layout();
        // A size within a few twips of a standard paper is that paper, as it prints.
        EXPECT_NEAR(layout.pageWidth, twips(c.v.pagewd), 5);
        // The 297 mm of A4 are about 16838 twips but 11.69 inches about 16834, so an exact
        // comparison would fail.
        EXPECT_NEAR(layout.pageHeight, twips(c.v.pageht), 5);
        // Taken from the laid-out page and not from pagewd, so that this small difference stays
        // out of the band checks. Second case: 12240 - 1440 - 1440 = 9360.
        const int width = layout.pageWidth - twips(c.v.leftm) - twips(c.v.rightm);
        // The header from the page's top edge, the footer ending at the bottom margin.
        EXPECT_EQ(boxOf(w, "Header"),
                  QRect(twips(c.v.leftm), twips(c.v.topm), width, twips(c.v.hdht)));
        const QRect footer = boxOf(w, "Footer");
        EXPECT_EQ(footer.left(), twips(c.v.leftm));
        EXPECT_EQ(footer.width(), width);
        EXPECT_EQ(footer.height(), twips(c.v.ftht));
        // QRect::bottom() is one less than top plus height, hence the sum. In the second case the
        // footer ends at 15840 - 1800 = 14040, having begun 1080 higher at 12960.
        EXPECT_EQ(footer.top() + footer.height(), layout.pageHeight - twips(c.v.bottomm));
        // The result line below the header with its two columns as wide as set.
        const QRect name = boxOf(w, "TestNameColumn");
        const QRect result = boxOf(w, "ResultColumn");
        EXPECT_EQ(name.top(), twips(c.v.topm) + twips(c.v.hdht));
        EXPECT_EQ(name.width(), twips(c.v.testnamewidth));
        EXPECT_EQ(result.left(), name.left() + name.width());
        EXPECT_EQ(result.width(), twips(c.v.resultwidth));
    }
}

TEST(PageLayoutPreview, ValuesThatLeaveNoPageAreNamedInsteadOfDrawn) {
    // The first three cases use the sheet up exactly (4 + 4.5 and 4.25 + 4.25 of 8.5 across, 4 + 3
    // + 2 + 2 of 11 down), so no room left counts as too little. In the last case the margins are
    // also wider than the sheet, yet the page size must be named.
    const struct {
        PageValues v;
        QString problem;
    } cases[] = {
        {{1, 4, 4.5, 0.5, 11, 8.5, 1, 1, 1, 2}, "The left and right margins leave no room"},
        {{1, 4.25, 4.25, 0.5, 11, 8.5, 1, 1, 1, 2}, "The left and right margins leave no room"},
        {{4, 0.5, 0.5, 3, 11, 8.5, 2, 2, 1, 2}, "leave no room down the page"},
        {{1, -0.5, 0.5, 0.5, 11, 8.5, 1, 1, 1, 2}, "No margin, height or width can be below 0"},
        {{1, 0.5, 0.5, 0.5, 0, 0, 1, 1, 1, 2}, "The page width and height must be above 0"},
    };
    for (const auto& c : cases) {
        frmprev w;
        fill(w, c.v);
        w.show();
        EXPECT_FALSE(w.page()) << c.problem.toStdString();
        // A child widget counts as visible only when its window is shown, so this check depends on
        // show() above. The text may say more than the expected words.
        auto* label = w.findChild<QLabel*>("lblProblem");
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->text().contains(c.problem)) << label->text().toStdString();
    }
}

}  // namespace

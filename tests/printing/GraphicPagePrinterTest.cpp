// The graphic page printer: lines cut into runs on pages of twips, paging by rows,
// the page heading and footer, and the window that shows the pages.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "app/core/ProgramValues.h"
#include "app/core/TextUtilities.h"
#include "app/printing/PrinterCodes.h"
#include "app/printing/printclass.h"
#include "app/printing/repwin.h"
#include "app/printing/repwinView.h"
#include "support/LabDatabase.h"
#include "support/ScriptedPrompter.h"

namespace {

using printing::repwin;

struct Label {
    QString text;
    int left, top, width;
    double size;
    bool bold;
};

std::vector<Label> labels(const repwin& w, int page) {
    std::vector<Label> out;
    for (const QJsonValue& v : w.pages()->layout.dumpPage(page)) {
        const QJsonObject o = v.toObject();
        if (o["kind"].toString() != "text") continue;
        out.push_back({o["text"].toString(), o["left"].toInt(), o["top"].toInt(),
                       o["width"].toInt(), o["size"].toDouble(), o["bold"].toBool()});
    }
    return out;
}

int row(int r) {
    return r * 240 + 100;
}

class GraphicPagePrinter : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        printing::InitPrinterControlCodes();
        saved = core::programValues().ReportHeaderLines;
        core::programValues().ReportHeaderLines = {"CITY LAB", "Main Road", "", "Phone 1"};
    }
    void TearDown() override {
        core::programValues().ReportHeaderLines = saved;
        lab.close();
    }
    testsupport::LabDatabase lab;
    testsupport::ScriptedPrompter prompts;
    std::array<QString, 4> saved;
    const QString G = QString(QChar(27)) + "G", H = QString(QChar(27)) + "H";
    const QString SO = QString(QChar(14)), DC4 = QString(QChar(20));
};

TEST_F(GraphicPagePrinter, MembersOfTheTextPrinterAloneAreNotFound) {
    repwin w;
    printing::PagePrinter& window = w;
    EXPECT_THROW(window.setpageno(3), printing::MemberNotFound);
    printing::printclass text;
    printing::PagePrinter& printer = text;
    printer.setpageno(3);
    EXPECT_EQ(printer.getpageno(), 3);
}

TEST_F(GraphicPagePrinter, PageLengthSettingGivesSixtyFiveRowsUnlessItNamesAnother) {
    for (const char* value : {"0", "", "abc"}) {
        lab.setSetting("synolpp", value);
        EXPECT_EQ(repwin().pglen, 65) << value;
    }
    lab.setSetting("synolpp", "70");
    EXPECT_EQ(repwin().pglen, 70);
    EXPECT_EQ(repwin().sytop, 1);
}

TEST_F(GraphicPagePrinter, RowsFillSixtyThreeAPageFromLeftSixHundred) {
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    ASSERT_TRUE(w.startReport());
    for (int i = 1; i <= 150; ++i) {
        w.printline(QStringLiteral("L%1").arg(i));
        if (i == 62) {
            EXPECT_EQ(w.pages()->layout.pageCount(), 1);
        }
        if (i == 63) {
            EXPECT_EQ(w.pages()->layout.pageCount(), 2);
        }
    }
    ASSERT_EQ(w.pages()->layout.pageCount(), 3);
    const auto first = labels(w, 0);
    ASSERT_EQ(first.size(), 63u);
    EXPECT_EQ(first[0].text, "L1");
    EXPECT_EQ(first[0].left, 600);
    EXPECT_EQ(first[0].top, row(1));
    EXPECT_EQ(first[62].text, "L63");
    EXPECT_EQ(first[62].top, row(63));
    EXPECT_EQ(labels(w, 1)[0].text, "L64");
    EXPECT_EQ(labels(w, 2).size(), 24u);
    EXPECT_EQ(w.valcoll->item("pageno").toText(), "3");
    // Every page of the text copy ends at a form feed.
    EXPECT_EQ(w.pages()->collline.count(QString(QChar(12))), 2);
}

TEST_F(GraphicPagePrinter, LinesAreCutAtTheCodesIntoRunsOfTheirOwnWeightAndSize) {
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    ASSERT_TRUE(w.startReport());
    w.printline(G + "Total" + H + " due");
    auto l = labels(w, 0);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].text, "Total");
    EXPECT_TRUE(l[0].bold);
    EXPECT_EQ(l[0].size, 10);
    EXPECT_EQ(l[0].left, 600);
    EXPECT_EQ(l[1].text, " due");
    EXPECT_FALSE(l[1].bold);
    EXPECT_EQ(l[1].left, l[0].left + l[0].width);

    w.printline(SO + "RECEIPT" + DC4);
    l = labels(w, 0);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[2].text, "RECEIPT");
    EXPECT_TRUE(l[2].bold);
    EXPECT_EQ(l[2].size, 18);
    EXPECT_EQ(l[2].top, row(2));
    EXPECT_EQ(l[3].text, "");
    EXPECT_EQ(l[3].size, 16);

    w.printline("Amount " + SO + "1,250.00" + DC4);
    l = labels(w, 0);
    EXPECT_EQ(l[4].text, "Amount ");
    EXPECT_EQ(l[4].size, 18);
    EXPECT_FALSE(l[4].bold);
    EXPECT_EQ(l[5].text, "1,250.00");
    EXPECT_TRUE(l[5].bold);
    EXPECT_EQ(l[5].left, l[4].left + l[4].width);

    w.printline(G + "all" + H, true);
    EXPECT_EQ(labels(w, 0).back().text, "all");
    EXPECT_TRUE(labels(w, 0).back().bold);

    w.syleft = 3;
    w.printline(G + "B" + H);
    l = labels(w, 0);
    const Label& margin = l[l.size() - 3];
    EXPECT_EQ(margin.text, "   ");
    EXPECT_FALSE(margin.bold);
    EXPECT_EQ(l[l.size() - 2].text, "B");
    EXPECT_EQ(l[l.size() - 2].left, margin.left + margin.width);
}

TEST_F(GraphicPagePrinter, TextCopyKeepsAmpersandsMarginsAndThePageLengthOnce) {
    repwin w;
    w.PRINHEADER = false;
    w.sytop = 0;
    w.syleft = 2;
    w.setpagelen(66);
    ASSERT_TRUE(w.startReport());
    w.printline("A & B");
    w.printline("x@#y");
    w.printline("C");
    const QStringList& c = w.pages()->collline;
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0], QString(QChar(27)) + "C" + QChar(66) + "  A & B");
    EXPECT_EQ(c[1], "  ");
    EXPECT_EQ(c[2], "  C");
    EXPECT_EQ(labels(w, 0)[0].text, "  A & B");
    w.setReportFontSize(5);
    w.setReportFontSize(21);
    EXPECT_EQ(w.definedfontsize, 0);
    w.setReportFontSize(12);
    w.printline("big");
    EXPECT_EQ(labels(w, 0).back().size, 12);
}

TEST_F(GraphicPagePrinter, HeadingAndFooterComeOnTheirRows) {
    repwin w;
    w.setrepheader({"RECEIPT"});
    QStringList custom;
    for (int i = 1; i <= 25; ++i) custom << (i == 25 ? QString("the 25th line") : QString());
    w.setcustheader(custom);
    printing::PageFooterLines footer;
    footer.lines[0] = "Signature";
    w.setpagefooter(footer);
    w.PrintPgFTOnLastPage = true;
    ASSERT_TRUE(w.startReport());
    const auto l = labels(w, 0);
    // sytop 1, four company lines, the 25th custom line, a blank, the heading.
    EXPECT_EQ(l[0].top, row(1));
    EXPECT_EQ(l[1].text, core::CentreJustify(base::Value(QString("CITY LAB")), 60));
    EXPECT_TRUE(l[1].bold);
    EXPECT_EQ(l[1].size, 12);
    EXPECT_EQ(l[2].text, core::CentreJustify(base::Value(QString("Main Road")), 78));
    EXPECT_EQ(l[2].size, 10);
    EXPECT_EQ(l[4].top, row(5));
    EXPECT_EQ(l[5].text, "the 25th line");
    EXPECT_EQ(l[7].text, "RECEIPT");
    EXPECT_EQ(l[7].top, row(8));
    for (int i = 0; i < 60; ++i) w.printline("body");
    EXPECT_TRUE(w.endrepo());
    ASSERT_EQ(w.pages()->layout.pageCount(), 2);
    // Page 1 breaks after row 62 (65 less one footer row and two of margin) with
    // the footer on row 63; page 2 has the heading again, the 25th line included.
    const auto p1 = labels(w, 0);
    EXPECT_EQ(p1.back().text, "Signature");
    EXPECT_EQ(p1.back().top, row(63));
    const auto p2 = labels(w, 1);
    EXPECT_EQ(p2[5].text, "the 25th line");
    EXPECT_EQ(p2.back().text, "Signature");
    EXPECT_EQ(p2.back().top, row(62));
    EXPECT_EQ(w.view()->windowTitle(), "Report for RECEIPT Pageno (1)");
    w.view()->close();
}

TEST_F(GraphicPagePrinter, WindowLeafsThroughThePagesAndExitClosesThem) {
    repwin w;
    w.PRINHEADER = false;
    ASSERT_TRUE(w.startReport());
    for (int i = 0; i < 70; ++i) w.printline("row");
    w.printline(QString(QChar(12)));
    w.printline("last");
    ASSERT_TRUE(w.endrepo());
    printing::repwinView* v = w.view();
    v->show();
    EXPECT_EQ(v->pageCount(), 3);
    EXPECT_EQ(v->windowTitle(), "Report..........  Pageno (1)");
    auto* next = v->findChild<QPushButton*>("Command2");
    auto* back = v->findChild<QPushButton*>("Command4");
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(v->page(), 1);
    EXPECT_EQ(v->windowTitle(), "Report..........  Pageno (2)");
    QTest::keyClick(next, Qt::Key_Space);
    EXPECT_EQ(v->page(), 2);
    EXPECT_FALSE(next->isEnabled());
    back->setFocus();
    QTest::keyClick(back, Qt::Key_Space);
    EXPECT_EQ(v->page(), 1);
    QWidget* frame = v->findChild<QWidget*>("Frame1");
    QTest::keyClick(v, Qt::Key_F5);
    EXPECT_FALSE(frame->isVisible());
    QTest::keyClick(v, Qt::Key_F5);
    EXPECT_TRUE(frame->isVisible());
    prompts.expectMessage("Not available in this version");
    QTest::keyClick(v, Qt::Key_F2);
    EXPECT_FALSE(v->findChild<QPushButton*>("cmdPDF")->isEnabled());
    QPointer<printing::repwinView> alive(v);
    QTest::keyClick(v, Qt::Key_Escape);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

}  // namespace

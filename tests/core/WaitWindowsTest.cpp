#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/core/WaitWindows.h"

TEST(WaitWindows, WaitWindowShowsTheWaitCursorAndClosesOnEscape) {
    core::frmwaitcap* w = core::CreateWaitForm();
    ASSERT_NE(w, nullptr);
    QPointer<core::frmwaitcap> alive(w);
    w->setWindowTitle("Please wait...Started Compacting");
    w->show();
    EXPECT_EQ(w->Label1->text(), "Please Wait while Reporting in Progress.......");
    EXPECT_EQ(w->Label2->text(), "/");
    EXPECT_EQ(w->Timer1->interval(), 1000);
    EXPECT_TRUE(w->Timer1->isActive());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr)
        << "the pointer is back once the window is gone";
    core::frmwaitcap* none = nullptr;
    core::CloseWaitForm(none);  // a cleared reference is fine
}

TEST(WaitWindows, TheSignTurnsOnlyFromOneOfItsFourSigns) {
    const struct {
        const char* before;
        const char* after;
    } ticks[] = {{"/", "-"}, {"-", "\\"},      {"\\", "_"}, {"_", "/"},
                 {"|", "|"}, {"Done", "Done"}, {"", ""}};
    core::frmwaitcap w;
    for (const auto& t : ticks) {
        w.Label2->setText(t.before);
        w.turnSign();
        EXPECT_EQ(w.Label2->text(), t.after) << t.before;
    }
    // The timer drives the same step.
    w.Label2->setText("/");
    w.Timer1->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Label2->text() != "/"; }, 2000));
}

TEST(WaitWindows, ProgressWindowReadsItsTextsWhenItLoadsAndIgnoresEscape) {
    auto* m = new core::msgform;
    QPointer<core::msgform> alive(m);
    m->tname = "labm";
    m->show();
    EXPECT_EQ(m->windowTitle(), "Working....");
    EXPECT_EQ(m->Label1->text(), "Importing Table LABM...");
    EXPECT_FALSE(m->lblftrcap->isVisible());
    QTest::keyClick(m, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(m->isVisible()) << "the progress window stays while the work goes on";

    const struct {
        const char* tname;
        const char* footnote;
        const char* label;
        bool shown;
    } cases[] = {
        {"", "   ", "Importing Table ...", false},
        {"Backup path at Server is c:\\b.bak", "This Backup is at server location only.",
         "Importing Table BACKUP PATH AT SERVER IS C:\\B.BAK...", true},
    };
    for (const auto& c : cases) {
        core::msgform f;
        f.tname = c.tname;
        f.ftrcaption = c.footnote;
        f.show();
        EXPECT_EQ(f.Label1->text(), c.label);
        EXPECT_EQ(f.lblftrcap->isVisible(), c.shown);
    }
    m->close();
}

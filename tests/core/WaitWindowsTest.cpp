#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/core/WaitWindows.h"

TEST(WaitWindows, WaitWindowTurnsItsSignAndClosesOnEscape) {
    core::frmwaitcap* w = core::CreateWaitForm();
    ASSERT_NE(w, nullptr);
    QPointer<core::frmwaitcap> alive(w);
    w->setWindowTitle("Please wait...Started Compacting");
    w->show();
    EXPECT_EQ(w->Label1->text(), "Please Wait while Reporting in Progress.......");
    const QString before = w->Label2->text();
    EXPECT_EQ(w->Timer1->interval(), 1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Label2->text() != before; }, 3000));
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    core::frmwaitcap* none = nullptr;
    core::CloseWaitForm(none);  // a cleared reference is fine
}

TEST(WaitWindows, ProgressWindowReadsItsTextsWhenItLoads) {
    auto* m = new core::msgform;
    m->tname = "labm";
    m->show();
    EXPECT_EQ(m->Label1->text(), "Importing Table LABM...");
    EXPECT_FALSE(m->lblftrcap->isVisible());
    auto* f = new core::msgform;
    f->ftrcaption = "This Backup is at server location only.";
    f->show();
    EXPECT_TRUE(f->lblftrcap->isVisible());
    m->close();
    f->close();
}

// The error details window opened after a failure, read and closed as a person does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/core/frmDetailError.h"

namespace {

TEST(ShowErrorDetails, ShowsTheMessageAndScreenModallyUntilOk) {
    QWidget screen;
    screen.setObjectName("frmBooking");
    screen.show();
    QString shown;
    QString screenName;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<core::frmDetailError*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        shown = w->findChild<QPlainTextEdit*>("txtError")->toPlainText();
        screenName = w->errform ? w->errform->objectName() : QString();
        QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
    });
    core::ShowErrorDetails("Error has ocurred in execution query ", "ignored", &screen);
    EXPECT_EQ(shown, "frmBooking: Error has ocurred in execution query ");
    EXPECT_EQ(screenName, "frmBooking");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/ui/QtPrompter.h"

namespace {

// A name typed on into a field whose leave a message refused goes to the message's
// button: its Space does not answer the message unseen; Enter answers it.
TEST(QtPrompter, ASpaceTypedOnDoesNotAnswerAMessage) {
    ui::QtPrompter prompter;
    bool openAfterSpace = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message";
            return;
        }
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClicks(to, "ravi kumar");
        QApplication::processEvents();
        openAfterSpace = box->isVisible();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box,
                        Qt::Key_Return);
    });
    EXPECT_EQ(prompter.message("The date 31/02/2026 does not exist. Please enter a valid date.",
                               ui::OkOnly | ui::Exclamation, QString()),
              ui::Ok);
    EXPECT_TRUE(openAfterSpace);
}

}  // namespace

// The main of every test binary: a QApplication on the offscreen platform, so
// screens can be built and driven without a display.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/ui/ProgramApplication.h"
#include "support/WindowGuard.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    ui::ProgramApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::WindowGuard);
    return RUN_ALL_TESTS();
}

// The main of every test binary: a QApplication on the offscreen platform, so
// screens can be built and driven without a display.
#include <gtest/gtest.h>

#include <QLocale>

#include "platform/ui/ProgramApplication.h"
#include "support/ChildWork.h"
#include "support/SanitizedChildren.h"
#include "support/WindowGuard.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    ui::ProgramApplication app(argc, argv);
    // Started again by a test to do one piece of work for it.
    if (const auto code = testsupport::runChildWorkIfAsked(argc, argv)) return *code;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::WindowGuard);
    return RUN_ALL_TESTS();
}

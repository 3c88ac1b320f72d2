// A harness for trying the second booking screen by hand: nothing in the program
// opens it, so this opens it as its tests do, in the main window's frame, on a
// small laboratory, and waits until the main window is closed. It runs only when
// asked (CORV_TRYOUT=1, with a real display); otherwise it is skipped.
#include "AlternateBookingFixture.h"
#include "platform/ui/Prompter.h"

namespace bookingtest {
namespace {

class AlternateBookingTryout : public AlternateScreen {};

TEST_F(AlternateBookingTryout, OpensInARealWindowWhenAsked) {
    if (qEnvironmentVariable("CORV_TRYOUT") != QLatin1String("1"))
        GTEST_SKIP() << "set CORV_TRYOUT=1 to try the screen by hand";
    ui::setPrompter(nullptr);  // the real message boxes
    db.setting("LBopvemra", "Y");
    db.setting("lbrctAC", "Y");
    db.setting("lbConc", "Y");
    db.setting("LBMDTEST", "Y");
    db.setting("lbendelbtn", "Y");
    db.exec("insert into labledgers (code, name, amt) values ('HC', 'Home Collection', 100)");
    open();
    main->resize(1300, 900);
    main->showNormal();
    while (main->isVisible()) QTest::qWait(100);
}

}  // namespace
}  // namespace bookingtest

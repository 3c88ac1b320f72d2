/*
 * Checks who may change the test library, with and without the rights lookup that start-up plugs
 * into it. testLibServices() is one shared object for the whole program, so every test here leaves
 * it empty for the next.
 */
#include "LibraryFixture.h"
#include "app/shell/TestLibMenus.h"
#include "app/testlib/TestLibServices.h"

using namespace libtest;

class TestLibServicesTest : public LibraryTest {
protected:
    // The services are emptied before the base fixture is torn down, so that no lookup outlives
    // the user and database it works with.
    void TearDown() override {
        testlib::testLibServices() = {};
        LibraryTest::TearDown();
    }
};

TEST_F(TestLibServicesTest, UnwiredLibraryLetsOnlyAManagerChangeIt) {
    testlib::testLibServices() = {};
    EXPECT_TRUE(testlib::LibraryActionAllowed(testlib::kTestLibraryArea, testlib::kDelete));
    userWithRights(QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"),
                   QStringLiteral("Y"));
    // With no lookup plugged in, a user's own rights count for nothing: even viewing is refused.
    EXPECT_FALSE(testlib::LibraryActionAllowed(testlib::kTestLibraryArea, testlib::kView));
}

TEST_F(TestLibServicesTest, StartUpHandsTheLibraryTheUsersRights) {
    shell::RegisterTestLibMenuActions();
    // The arguments are the view, add, modify and delete rights, in that order.
    userWithRights(QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Y"), QString());
    const int tl = testlib::kTestLibraryArea;
    EXPECT_TRUE(testlib::LibraryActionAllowed(tl, testlib::kView));
    EXPECT_FALSE(testlib::LibraryActionAllowed(tl, testlib::kAdd));
    EXPECT_TRUE(testlib::LibraryActionAllowed(tl, testlib::kModify));
    EXPECT_FALSE(testlib::LibraryActionAllowed(tl, testlib::kDelete));
    // No row for the booking area: nothing allowed there.
    EXPECT_FALSE(testlib::LibraryActionAllowed(testlib::kAcceptTestArea, testlib::kView));
}

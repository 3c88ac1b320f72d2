// The second booking screen: how it opens under its settings, its two states,
// its keys and panels, and its amounts.
#include "AlternateBookingFixture.h"

#include <QTimer>

#include "app/core/Statements.h"
#include "platform/ui/Twips.h"

namespace bookingtest {
namespace {

using booking::RoundConcession;

// Takes no database parameter, so these tests run once each on the backend that the base class
// gives.
class AlternateBooking : public AlternateScreen {};

// DELETE needs both the setting and the MANAGER role, as ADMIN with the same setting shows. The
// value is compared by case: lbdno with a small y leaves the department numbers hidden. The sample
// fields work the other way round, shown unless the setting says N.
TEST_F(AlternateBooking, OpeningFollowsTheSettingsItReads) {
    struct Case {
        const char* role;
        std::vector<std::pair<const char*, const char*>> settings;
        bool deleteOn, sampleShown, deptNumbersShown, centreShown;
    };
    const Case cases[] = {
        {"MANAGER", {{"lbendelbtn", "Y"}}, true, true, false, false},
        {"ADMIN", {{"lbendelbtn", "Y"}}, false, true, false, false},
        {"MANAGER", {{"lbendelbtn", "N"}}, false, true, false, false},
        {"MANAGER", {{"lbrqsampleby", "N"}}, false, false, false, false},
        {"MANAGER", {{"lbdno", "Y"}}, false, true, true, false},
        {"MANAGER", {{"lbdno", "y"}}, false, true, false, false},
        {"MANAGER", {{"LBopvemra", "Y"}}, false, true, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.role) + " " + k.settings.front().first + "=" +
                     k.settings.front().second);
        // Settings stay in the database from one case to the next, so the four are blanked first
        // and each case starts from the same state.
        for (const char* code : {"lbendelbtn", "lbrqsampleby", "lbdno", "LBopvemra"})
            db.setting(QString::fromLatin1(code), QString());
        for (const auto& [code, value] : k.settings)
            db.setting(QString::fromLatin1(code), QString::fromLatin1(value));
        // The role belongs to the application object and is set before open(), since the state of
        // DELETE is fixed as the screen opens.
        core::app().currentUserRole = QString::fromLatin1(k.role);
        open();
        EXPECT_EQ(button("DELETE")->isEnabled(), k.deleteOn);
        for (const char* name : {"Label9", "lsample", "Text5"})
            EXPECT_EQ(c(name)->isVisible(), k.sampleShown) << name;
        EXPECT_EQ(c("MSHFlexGrid1")->isVisible(), k.deptNumbersShown);
        if (k.deptNumbersShown) {
            // Even columns are 600 wide and odd ones 750.
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(grid("MSHFlexGrid1")->colWidth(col), (col % 2 ? 750 : 600));
        }
        auto* centres = c<QComboBox>("combcollcentre");
        if (k.centreShown) {
            EXPECT_EQ(centres->itemText(0), "CC1");
        } else {
            // With the setting off the list is not filled and holds a single blank entry. The
            // count is asserted because the next line reads entry 0.
            ASSERT_EQ(centres->count(), 1);
            EXPECT_EQ(centres->itemText(0), " ");
        }
        for (const char* name : {"combcollcentre", "Trefby1", "LREFF1", "Trefby2", "LREFF2",
                                 "CAPREFF1", "CAPREFF2", "Chome", "lblCollcentre"})
            EXPECT_EQ(c(name)->isVisible(), k.centreShown) << name;
        // Escape closes the screen, which also leaves the window area empty for the next case.
        press(Qt::Key_Escape);
        EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    }
}

TEST_F(AlternateBooking, AnEmptyLabmOpensOnAnEmptyBookingWithTheSettingsReadInOrder) {
    open();
    auto* modes = c<QComboBox>("pmode");
    // Asserted before the entries are read by index.
    ASSERT_EQ(modes->count(), 3);
    EXPECT_EQ(modes->itemText(0), "CASH");
    EXPECT_EQ(modes->itemText(1), "CREDIT");
    EXPECT_EQ(modes->itemText(2), "FREE");
    EXPECT_EQ(c<zvDate>("zvDate1")->value().date(), core::ServerNow().date());
    for (const char* key : {"BACK", "LIST", "NEXT", "SAVE"})
        EXPECT_FALSE(button(key)->isEnabled()) << key;
    for (const char* key : {"ADD", "EDIT", "PRINT", "TEST", "CANCEL", "SETTINGS", "EXIT"})
        EXPECT_TRUE(button(key)->isEnabled()) << key;
    EXPECT_EQ(text("Text3"), "");
    // The heading row and one blank row to type in.
    EXPECT_EQ(grid()->rows(), 2);
    EXPECT_EQ(text("SEXCOMBO"), "MALE");
    EXPECT_EQ(text("precombo"), "MR.");
    // lbtsdpwise is no setting of the store; lbdno is read past the list.
    EXPECT_EQ(screen->shownSettingCodes(),
              (QStringList{"lbendelbtn", "LBopvemra", "lbrctAC", "LBCONACRCTD", "LBCONACRCTW",
                           "LBCONACPER", "lbdayno", "lbchlabno", "LBMDTEST", "lbdlabno", "lbdlabno",
                           "LBRQCAT", "lbrqpay", "lbConc", "lbrqsampleby"}));
}

TEST_F(AlternateBooking, TheViewStateLocksAndAddOrEditOpenTheEntryState) {
    // Stored before the screen opens, so that the view state has a booking to show and EDIT has
    // one to take up.
    db.exec(
        "insert into labm (labno, pcode, patname, rctno) values ('LB-0000009', 'P1', "
        "'Anil', 'R-1')");
    db.setting("LBMDTEST", "Y");
    open();
    for (const char* name : {"Text3", "Text4", "fg1", "pmode", "tconcauth", "zvDate1"})
        EXPECT_FALSE(c(name)->isEnabled()) << name;
    EXPECT_FALSE(button("SAVE")->isEnabled());
    EXPECT_EQ(text("Text3"), "Anil");

    // Each row gives a command, the settings and role it runs under, and which fields open. The
    // concession and paid fields stay locked without lbConc and lbrqpay; the date is open to the
    // manager here and locked for the front desk.
    struct Case {
        const char* command;
        std::vector<std::pair<const char*, const char*>> settings;
        const char* role;
        bool concession, paid, date;
        const char* name;  // Text3 after the command
    };
    const Case cases[] = {
        {"ADD", {}, "MANAGER", false, false, true, ""},
        {"ADD", {{"lbConc", "Y"}, {"lbrqpay", "Y"}}, "FRONTDESK", true, true, false, ""},
        {"EDIT", {}, "MANAGER", false, false, true, "Anil"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        // Blanked first because the second case turns both on and the third expects them off.
        db.setting("lbConc", QString());
        db.setting("lbrqpay", QString());
        for (const auto& [code, value] : k.settings)
            db.setting(QString::fromLatin1(code), QString::fromLatin1(value));
        core::app().currentUserRole = QString::fromLatin1(k.role);
        // CANCEL puts up a new screen, which reads the settings and the role again, so it has to
        // come after both are set and before the command. It also leaves the entry state of the
        // previous case, in which ADD and EDIT are off.
        click("CANCEL");
        click(k.command);
        EXPECT_EQ(screen->newEntry(), std::string(k.command) == "ADD");
        // ADD clears the stored booking from the fields, while EDIT keeps it, so Anil remains.
        EXPECT_EQ(text("Text3"), k.name);
        for (const char* name : {"Text3", "Text4", "fg1", "pmode", "chksend"})
            EXPECT_TRUE(c(name)->isEnabled()) << name;
        for (const char* name : {"tconcauth", "tconcp", "tconcamt", "tconcdescr"})
            EXPECT_EQ(c(name)->isEnabled(), k.concession) << name;
        EXPECT_EQ(c("tamtPAID")->isEnabled(), k.paid);
        EXPECT_EQ(c("zvDate1")->isEnabled(), k.date);
        EXPECT_TRUE(button("SAVE")->isEnabled());
        // Moving to another booking is blocked while an entry is open, and so are starting a
        // second entry and deleting.
        for (const char* key : {"ADD", "EDIT", "BACK", "LIST", "NEXT", "DELETE"})
            EXPECT_FALSE(button(key)->isEnabled()) << key;
    }
}

TEST_F(AlternateBooking, KeysWorkInTheirStates) {
    // The amount that Ctrl+O is expected to show further down.
    db.exec("insert into lABLEDGERS (code, name, amt) values ('HC', 'Home Collection', 120)");
    open();
    // F3 to F5 in either state.
    const std::pair<Qt::Key, const char*> modes[] = {
        {Qt::Key_F3, "CREDIT"}, {Qt::Key_F4, "FREE"}, {Qt::Key_F5, "CASH"}};
    for (const auto& [key, mode] : modes) {
        press(key);
        EXPECT_EQ(text("pmode"), mode);
    }
    // F7 does nothing in the view state; Ctrl+P cannot reach the locked panel box.
    press(Qt::Key_F7);
    EXPECT_FALSE(c("Frame1")->isVisible());
    // In the view state the panel box is disabled and the key ends in this message. The same key
    // reaches the box below, once an entry is open.
    prompts.expectMessage("Invalid procedure call or argument");
    press(Qt::Key_P, Qt::ControlModifier);
    // Ctrl+O shows the standing home-collection charge, again hides it.
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(c("Frame3")->isVisible());
    EXPECT_EQ(text("zvTextBox1"), "120");
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_FALSE(c("Frame3")->isVisible());

    // Alt+A does what the ADD button does, so the keys from here on are tried in the entry state.
    press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(button("SAVE")->isEnabled());
    const int rows = grid()->rows();
    press(Qt::Key_F8);
    EXPECT_EQ(grid()->rows(), rows + 1);
    press(Qt::Key_F12);
    EXPECT_EQ(focus(), c("fg1"));
    // Focus is moved off the grid first, so that finding it in tpanel is the work of Ctrl+P.
    focusOn("Text3");
    press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(focus(), c("tpanel"));
    // The Alt letters of buttons the entry state disabled do nothing.
    press(Qt::Key_N, Qt::AltModifier);
    press(Qt::Key_E, Qt::AltModifier);
    // Had Alt+E worked, the booking would no longer count as new.
    EXPECT_TRUE(button("SAVE")->isEnabled());
    EXPECT_TRUE(screen->newEntry());
}

// With lbrctAC on, F7 fills in the receipt number and moves to the concession authority, and
// vouchers will be posted. With it off, the number is left for typing, gets the focus, and
// vouchers are not posted.
TEST_F(AlternateBooking, F7OpensThePaymentsWithTheReceiptNumberAsTheSettingsSay) {
    struct Case {
        const char* autoReceipt;
        const char* conc;
        const char* receipt;  // trectno after the first F7
        bool typing, post;
    };
    const Case cases[] = {
        {"Y", "Y", "R-00000001", false, true},
        {"N", "N", "", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.autoReceipt);
        db.setting("lbrctAC", QString::fromLatin1(k.autoReceipt));
        db.setting("lbConc", QString::fromLatin1(k.conc));
        // Opened after the settings are written, and closed at the end of the loop so that the
        // second case reads its own.
        open();
        click("ADD");
        press(Qt::Key_F7);
        auto* frame = c<QGroupBox>("Frame1");
        ASSERT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->pos(), QPoint(ui::twipsToPixels(1200), ui::twipsToPixels(2100)));
        EXPECT_EQ(text("trectno"), k.receipt);
        EXPECT_EQ(screen->postVouchers(), k.post);
        if (k.typing) {
            EXPECT_EQ(focus(), c("trectno"));
        } else {
            EXPECT_EQ(focus(), c("tconcauth"));
        }
        // Hidden and shown again: a filled receipt number is kept.
        setText("trectno", "R-00000077");
        press(Qt::Key_F7);
        EXPECT_FALSE(frame->isVisible());
        press(Qt::Key_F7);
        EXPECT_EQ(text("trectno"), "R-00000077");
        screen->exitScreen();
        settle();
    }
}

TEST_F(AlternateBooking, TheBlinkingNoticeRunsOnlyInTheEntryState) {
    db.setting("LBMDTEST", "Y");
    // Three bookings of P1 and a cancelled one of P2. Opening shows the last of them, LB-0000004,
    // so one step back reaches LB-0000003.
    db.exec("insert into labm (labno, pcode, bal) values ('LB-0000001', 'P1', 0)");
    db.exec("insert into labm (labno, pcode, bal) values ('LB-0000002', 'P1', 250)");
    db.exec("insert into labm (labno, pcode, bal) values ('LB-0000003', 'P1', 40)");
    db.exec("insert into labm (labno, pcode, bal, cancellab) values ('LB-0000004', 'P2', 90, 1)");
    open();
    auto* timer = screen->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(c("Pbal")->isVisible());
    click("BACK");  // LB-0000003, whose own balance is not a previous one
    click("EDIT");
    // 250 comes from LB-0000002. The 40 of the booking being edited is left out, otherwise the
    // notice would say 290, and the 90 belongs to another patient.
    EXPECT_EQ(text("Pbal"), "PATIENT HAS TO PAY A PREVIOUS BALACE AMOUNT OF RS 250.00");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
    click("CANCEL");
    // The timer is looked up again because CANCEL replaced the screen, and the pointer taken
    // earlier belongs to the old one.
    EXPECT_FALSE(screen->findChild<QTimer*>("Timer1")->isActive());
    EXPECT_FALSE(c("Pbal")->isVisible());
}

TEST_F(AlternateBooking, AReloadBringsEveryPanelAndFlagBackAsTheOpeningSetsThem) {
    // With this off, F7 clears the posting flag, which gives the reload a changed flag to bring
    // back.
    db.setting("lbrctAC", "N");
    open();
    click("ADD");
    press(Qt::Key_F7);
    press(Qt::Key_O, Qt::ControlModifier);
    press(Qt::Key_F9);
    // The panels are confirmed open first; otherwise finding them hidden after the reload would
    // prove nothing.
    ASSERT_TRUE(c("Frame1")->isVisible());
    ASSERT_TRUE(c("Frame3")->isVisible());
    EXPECT_FALSE(screen->postVouchers());
    // A QPointer turns null when its object is destroyed, so the comparison below holds whether or
    // not the old screen is already gone.
    QPointer<booking::frmnewAcceptTest> before = screen;
    click("CANCEL");
    ASSERT_TRUE(screen);
    EXPECT_NE(screen.data(), before.data());
    for (const char* name : {"Frame1", "Frame3", "fgtest", "Pbal"})
        EXPECT_FALSE(c(name)->isVisible()) << name;
    EXPECT_TRUE(screen->postVouchers());
    EXPECT_FALSE(screen->newEntry());
    EXPECT_FALSE(screen->saved());
    // The new screen takes the place of the old one in the window area and does not stand beside
    // it.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(main->mdiArea()->subWindowList().front()->isMaximized());
}

TEST_F(AlternateBooking, ThePatientOfALinkedLaboratoryComesFromTheLinkStartUpOpened) {
    // Declared first and so destroyed last, which keeps the folder in place while the connection
    // into it is open.
    testsupport::TempProgramFolder hospital;
    db::ConnectionPtr link = hospital.openLocalDatabase("Hospital.mdb");
    link->execute(
        "create table patient (code varchar(10), pre varchar(10), name varchar(50), "
        "sex varchar(1), age float, mons float, days float)");
    link->execute("insert into patient values ('H1', 'MRS.', 'Linked Lady', 'F', 33, 0, 0)");
    core::app().hospitalConnection = link;
    db.setting("LBLINKLAB", "Y");
    // The booking carries the name Stored for the same patient code, so the name on the screen
    // tells which of the two sources was read.
    db.exec("insert into labm (labno, pcode, patname) values ('LB-0000001', 'H1', 'Stored')");
    open();
    EXPECT_EQ(text("Text3"), "Linked Lady");
    EXPECT_EQ(text("SEXCOMBO"), "FEMALE");
    EXPECT_EQ(text("txtage"), "33");
    // The application object outlives the test. Left set, it would hold on to a connection into
    // the temporary folder and hand it to later tests.
    core::app().hospitalConnection.reset();
}

// ---- amounts ----

TEST(AlternateBookingAmounts, TheRoundOffRisesToTheNextMultipleOfItsStep) {
    // Exact multiples stay, as 120 does with step 10, and a negative step counts by its size, so
    // 12.3 with -5 gives 15. With step 1 or 0 a half goes to the even whole number: 49.5 becomes
    // 50 but 48.5 becomes 48. The last row guards against a fraction of binary error lifting 0.1
    // to 0.2.
    const struct {
        double amount, step, rounded;
    } cases[] = {
        {123.4, 10, 130}, {120, 10, 120}, {122.5, 10, 130}, {49.5, 1, 50},  {48.5, 1, 48},
        {49.5, 0, 50},    {48.5, 0, 48},  {0.3, 0.25, 0.5}, {12.3, -5, 15}, {0.1, 0.1, 0.1},
    };
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(RoundConcession(k.amount, k.step), k.rounded)
            << k.amount << " step " << k.step;
}

TEST_F(AlternateBooking, TotalsFollowTheGridAndTheReceiptNumber) {
    open();
    click("ADD");
    auto* g = grid();
    // One heading row and four rows for tests, the last left blank for the rate without a code.
    g->setRows(5);
    const char* rows[][2] = {{"CBC", "100"}, {"GLU", "250.50"}, {"ESR", ""}};
    for (int r = 0; r < 3; ++r) {
        g->setTextMatrix(r + 1, 0, QString::fromLatin1(rows[r][0]));
        g->setTextMatrix(r + 1, 2, QString::fromLatin1(rows[r][1]));
    }
    // The cells are filled from code, so the totals are asked for directly. ESR has no rate: it
    // adds nothing to 100 + 250.50 but counts as the third test.
    screen->updateamt();
    EXPECT_EQ(text("Testamt"), "350.5");
    EXPECT_EQ(text("TOTTEST"), "3");
    // A rate without a code counts in the amount only.
    g->setTextMatrix(4, 2, "10");
    screen->updateamt();
    EXPECT_EQ(text("Testamt"), "360.5");
    EXPECT_EQ(text("TOTTEST"), "3");
    EXPECT_EQ(text("tamtPAID"), "360.5");
    EXPECT_EQ(text("balamt"), "0");
    // With a receipt number the paid amount stays and the balance is what is left.
    setText("trectno", "R-1");
    // 360.5 less the 300 paid leaves 60.5. Without the receipt number the paid amount would be set
    // to the full net again.
    setText("tamtPAID", "300");
    screen->updateamt();
    EXPECT_EQ(text("balamt"), "60.5");
    // On credit nothing is paid now, shown as soon as the pay type is chosen.
    setText("trectno", "");
    press(Qt::Key_F3);
    EXPECT_EQ(text("tamtPAID"), "0");
    EXPECT_EQ(text("balamt"), "360.5");
    // A second calculation must not put the full amount back as paid.
    screen->updateamt();
    EXPECT_EQ(text("tamtPAID"), "0");
    EXPECT_EQ(text("balamt"), "360.5");
}

TEST_F(AlternateBooking, ConcessionsCapAtTheTestAmountAndKeepTheExtraAmount) {
    db.setting("lbConc", "Y");
    // Round-off is turned off so that the concessions below come out exact.
    db.setting("lbroconctst", "N");
    open();
    click("ADD");
    auto* g = grid();
    g->setTextMatrix(1, 0, "HBA");
    g->setTextMatrix(1, 2, "400");
    setText("texamt", "100");
    screen->updateamt();
    struct Case {
        const char* field;
        const char* value;
        const char* tests;
        const char *conc, *percent, *totconc, *net;
    };
    // The first row is 400 - 50 + 100 = 450, with 50 being 12.5 percent of the tests. A percent
    // above 100 is capped in the amount but stays as typed, while an amount of 600 becomes 500 and
    // shows 100 percent. With no test amount both become 0, and the extra 100 is still charged.
    const Case cases[] = {
        {"tconcamt", "50", "400", "50", "12.5", "50", "450"},
        {"tconcp", "10", "500", "50", "10", "50", "550"},
        {"tconcp", "120", "500", "500", "120", "500", "100"},
        {"tconcamt", "600", "500", "500", "100", "500", "100"},
        {"tconcamt", "30", "0", "0", "0", "0", "100"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.value);
        // The test amount is set before the concession is entered, since the cap is taken from it.
        // The concession of the previous case is still in the fields at that moment.
        g->setTextMatrix(1, 2, QString::fromLatin1(k.tests));
        screen->updateamt();
        enter(k.field, QString::fromLatin1(k.value));
        EXPECT_EQ(text("tconcamt"), k.conc);
        EXPECT_EQ(text("tconcp"), k.percent);
        EXPECT_EQ(text("TOTCONC"), k.totconc);
        EXPECT_EQ(text("amttot"), k.net);
        // A new booking pays its net amount.
        EXPECT_EQ(text("tamtPAID"), k.net);
        EXPECT_EQ(text("balamt"), "0");
    }
    // A further test keeps the concession.
    g->setTextMatrix(1, 2, "400");
    screen->updateamt();
    enter("tconcamt", "50");
    EXPECT_EQ(text("amttot"), "450");
    // The amount is kept, not the percent: the net is 500 - 50 + 100 = 550, whereas 12.5 percent
    // of the new 500 would have been 62.5.
    g->setRows(4);
    g->setTextMatrix(2, 0, "GLU");
    g->setTextMatrix(2, 2, "100");
    screen->updateamt();
    EXPECT_EQ(text("amttot"), "550");
    EXPECT_EQ(text("TOTCONC"), "50");
}

TEST_F(AlternateBooking, TheAuthorityFillsAnEmptyPercentAndKeepsADescription) {
    db.setting("lbConc", "Y");
    open();
    click("ADD");
    // The percent is empty and the description filled, so CA1 supplies just its 15. The second
    // half swaps the two, and then the typed 5 stays while the description is filled in.
    setText("tconcdescr", "Kept");
    enter("tconcauth", "CA1");
    EXPECT_EQ(text("tconcp"), "15");
    EXPECT_EQ(text("tconcdescr"), "Kept");
    setText("tconcp", "5");
    setText("tconcdescr", "");
    enter("tconcauth", "CA1");
    EXPECT_EQ(text("tconcp"), "5");
    EXPECT_EQ(text("tconcdescr"), "Staff concession");
}

TEST_F(AlternateBooking, RoundOffAppliesToAConcessionByPercent) {
    db.setting("lbConc", "Y");
    db.setting("lbroconctst", "Y");
    db.setting("lbroconcamt", "10");
    // 10 percent of 1234 is 123.4, which rises to 130 with a step of 10, and 1234 - 130 = 1104.
    open();
    click("ADD");
    grid()->setTextMatrix(1, 0, "HBA");
    grid()->setTextMatrix(1, 2, "1234");
    screen->updateamt();
    enter("tconcp", "10");
    EXPECT_EQ(text("tconcamt"), "130");
    EXPECT_EQ(text("amttot"), "1104");
}

TEST_F(AlternateBooking, TheExtraChargeGridListsTheLedgers) {
    open();
    EXPECT_EQ(grid("fg2")->rows(), 2);
    EXPECT_EQ(cell(0, 0, "fg2"), "Head Code");
    EXPECT_EQ(cell(1, 0, "fg2"), "");
    // Three ledgers give five rows: the heading, one row per ledger, and a blank row at the end.
    // With no ledgers the grid has the heading and the blank row.
    for (const char* h : {"HC", "XR", "AMB"})
        db.exec("insert into labledgers (code, name, amt) values (?, ?, 10)",
                {QString::fromLatin1(h), QString::fromLatin1(h)});
    // The ledgers were inserted after the screen opened, so the grid has to be loaded again to
    // show them.
    screen->Mshflexgridload();
    EXPECT_EQ(grid("fg2")->rows(), 5);
    EXPECT_EQ(cell(3, 2, "fg2"), "10");
    EXPECT_EQ(cell(4, 0, "fg2"), "");
}

TEST_F(AlternateBooking, HomeCollectionBringsTheStandingChargeWhichItsFrameStores) {
    // The Chome box is visible only with this setting, so it has to be on before the screen opens.
    db.setting("LBopvemra", "Y");
    open();
    click("ADD");
    // The standing charge, inserted when missing, then changed.
    press(Qt::Key_O, Qt::ControlModifier);
    // There is no HC ledger yet, so leaving the box inserts one, with the amount and an empty
    // name.
    enter("zvTextBox1", "100");
    EXPECT_EQ(db.value("select amt from labledgers where code = 'HC'"), "100");
    EXPECT_EQ(db.value("select name from labledgers where code = 'HC'"), "");
    QTest::mouseClick(c<QCheckBox>("Chome"), Qt::LeftButton);
    settle();
    // The tick makes the payment panel taller and enables the extra charge grid. No test is
    // booked, so the net is the charge alone.
    EXPECT_EQ(c("Frame1")->height(), ui::twipsToPixels(4800));
    EXPECT_TRUE(c("fg2")->isEnabled());
    EXPECT_EQ(text("texamt"), "100");
    EXPECT_EQ(text("EXAMT"), "100");
    EXPECT_EQ(text("amttot"), "100");
    QTest::mouseClick(c<QCheckBox>("Chome"), Qt::LeftButton);
    settle();
    EXPECT_EQ(c("Frame1")->height(), ui::twipsToPixels(2700));
    EXPECT_FALSE(c("fg2")->isEnabled());
    EXPECT_EQ(text("texamt"), "0");
    focusOn("zvTextBox1");
    // The text is selected so that typing replaces the 100 and does not add to it.
    c<zvTextBox>("zvTextBox1")->textBox()->selectAll();
    QTest::keyClicks(focus(), "150");
    tab();
    // Leaving the box now updates the existing row, and the next tick takes up the new 150.
    EXPECT_EQ(db.value("select count(*) from labledgers where code = 'HC'"), "1");
    QTest::mouseClick(c<QCheckBox>("Chome"), Qt::LeftButton);
    settle();
    EXPECT_EQ(text("texamt"), "150");
}

}  // namespace
}  // namespace bookingtest

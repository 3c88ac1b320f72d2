// The second booking screen's header fields, test grid, picker, loading and
// commands, as the front desk uses them.
#include "AlternateBookingFixture.h"
#include "app/booking/frmnewSrchpat.h"
#include "app/booking/frmseltest.h"
#include "platform/ui/Twips.h"

namespace bookingtest {
namespace {

// Adds to the shared fixture a way out of the pick list, and keeps the list's title for the tests
// that check which list came up.
class AlternateBookingEntry : public AlternateScreen {
public:
    // Call this before the step that opens the list: it arms a handler that notes the title and
    // presses Esc in the list's grid.
    void escapeList() {
        picktest::whenShown("lISTfORM", [this](QWidget* list) {
            listCaption = list->windowTitle();
            QTest::keyClick(list->findChild<QTableView*>("DataGrid1"), Qt::Key_Escape);
        });
    }
    QString listCaption;
};

TEST_F(AlternateBookingEntry, NamesAndPrefixesFollowTheBookingScreensRules) {
    open();
    click("ADD");
    // The first letter of a word is raised and the rest stays as typed: "rAM" gives "RAM", not
    // "Ram", and the double space in "ram  kumar" is kept.
    const std::pair<const char*, const char*> names[] = {
        {"baby rani", "Baby Rani"}, {"ram  kumar", "Ram  Kumar"}, {"rAM", "RAM"}};
    for (const auto& [typed, shown] : names) {
        enter("Text3", QString::fromLatin1(typed));
        EXPECT_EQ(text("Text3"), shown);
    }
    // Master and Mrs. start from the opposite sex so that the switch can be seen. Dr. is expected
    // to leave FEMALE standing, and Baby to leave MALE.
    const struct {
        const char *prefix, *before, *after;
    } prefixes[] = {{"Master", "FEMALE", "MALE"},
                    {"Mrs.", "MALE", "FEMALE"},
                    {"Dr.", "FEMALE", "FEMALE"},
                    {"Baby", "MALE", "MALE"}};
    for (const auto& k : prefixes) {
        c<QComboBox>("SEXCOMBO")->setCurrentText(k.before);
        c<QComboBox>("precombo")->setEditText(k.prefix);
        // The sex follows the prefix when the combo is left, so the text set in code has to be
        // followed by focus and Tab.
        focusOn("precombo");
        tab();
        EXPECT_EQ(text("SEXCOMBO"), k.after) << k.prefix;
    }
}

TEST_F(AlternateBookingEntry, LeavingTheNameJumpsToTheReferrerWhenAsked) {
    db.setting("lbjmpref", "Y");
    open();
    click("ADD");
    enter("Text3", "ravi");
    // enter() ends with Tab, so the focus seen here is where leaving the name has sent it.
    EXPECT_EQ(focus(), c("Text4"));
}

TEST_F(AlternateBookingEntry, ReferrersPickFromTheConsultantsAndOpenByTheirTexts) {
    db.setting("LBopvemra", "Y");
    open();
    click("ADD");
    enter("Text4", "C01");
    EXPECT_EQ(text("Text4"), "C01");
    EXPECT_EQ(text("lreff"), "Dr Mehta");
    // ZZ is no consultant's code, so leaving the box opens the list. Esc there must empty both the
    // code and the name, so that no unknown code stays behind.
    escapeList();
    enter("Trefby1", "ZZ");
    EXPECT_EQ(listCaption, "Search form");
    EXPECT_EQ(text("Trefby1"), "");
    EXPECT_EQ(text("LREFF1"), "");

    // Which boxes are open, from the five texts alone.
    struct Case {
        const char *text4, *lreff, *trefby1, *lreff1, *trefby2;
        bool lreffOn, t1On, l1On, t2On, l2On;
    };
    // A name box closes once the code beside it is filled: C01 closes lreff, C02 closes LREFF1.
    // The next pair opens when the pair before it holds something, so "Dr Walk In" alone opens
    // Trefby1, and "Dr Two" opens Trefby2. A code already in Trefby1 keeps that box open even with
    // an empty first pair, as the second case shows.
    const Case cases[] = {
        {"", "", "", "", "", true, false, false, false, false},
        {"", "", "C02", "", "", true, true, false, false, false},
        {"C01", "Dr Mehta", "", "", "", false, true, true, false, false},
        {"", "Dr Walk In", "", "Dr Two", "", true, true, true, true, true},
        {"", "Dr Walk In", "C02", "Dr Alvarez", "C01", true, true, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.text4) + "/" + k.lreff + "/" + k.trefby1 + "/" + k.lreff1);
        // The six boxes are emptied first, so that nothing left from the case before decides which
        // ones open.
        for (const char* n : {"Text4", "lreff", "Trefby1", "LREFF1", "Trefby2", "LREFF2"})
            setText(n, "");
        setText("Text4", k.text4);
        setText("lreff", k.lreff);
        setText("Trefby1", k.trefby1);
        setText("LREFF1", k.lreff1);
        setText("Trefby2", k.trefby2);
        EXPECT_EQ(c("lreff")->isEnabled(), k.lreffOn);
        EXPECT_EQ(c("Trefby1")->isEnabled(), k.t1On);
        EXPECT_EQ(c("LREFF1")->isEnabled(), k.l1On);
        EXPECT_EQ(c("Trefby2")->isEnabled(), k.t2On);
        EXPECT_EQ(c("LREFF2")->isEnabled(), k.l2On);
    }
}

TEST_F(AlternateBookingEntry, CollectorPanelAndCentreComeFromTheirLists) {
    db.setting("LBopvemra", "Y");
    db.exec(
        "insert into panelrate (panel, tcode, rate, ptestcode) values ('P1', 'CBC', 150, "
        "'P12')");
    open();
    click("ADD");
    enter("Text5", "S01");
    EXPECT_EQ(text("lsample"), "Ravi Kumar");
    // GLU is booked before the panel is chosen, to show that choosing one does not reprice the
    // rows already there.
    book("GLU");
    enter("tpanel", "P1");
    EXPECT_EQ(text("Text1"), "Corporate");
    EXPECT_EQ(cell(1, 2), "100");  // a row already booked keeps its rate
    // Booked after the panel, CBC takes the panel's 150 instead of the library's 200, and the
    // panel's own code P12 goes both behind the name and into a sixth column.
    book("CBC");
    EXPECT_EQ(cell(2, 1), "Complete Blood Count(P12)");
    EXPECT_EQ(cell(2, 2), "150");
    EXPECT_EQ(cell(0, 5), "PanelTest");
    EXPECT_EQ(cell(2, 5), "P12");
    // A blank centre opens the list; Esc there is told and the focus moves on.
    c<QComboBox>("combcollcentre")->setEditText("");
    // The list handler and the expected message are both set up before Tab, because leaving the
    // combo brings them up one after the other.
    escapeList();
    prompts.expectMessage("Collection Centre Does Not Exists");
    focusOn("combcollcentre");
    tab();
    EXPECT_FALSE(prompts.pending());
    // A combo may hand its focus to a proxy widget, so the comparison is made with the proxy where
    // there is one.
    EXPECT_NE(focus(), c("combcollcentre")->focusProxy() ? c("combcollcentre")->focusProxy()
                                                         : c("combcollcentre"));
}

TEST_F(AlternateBookingEntry, ThePatientImportReadsTheOwnTableOrTheLink) {
    // The sex is stored as a small m, to show that the import takes it regardless of case.
    db.exec(
        "insert into patient (code, pre, name, sex, age, mons, days) values ('P1', 'MR.', "
        "'Tom', 'm', 60, 1, 2)");
    db.exec("insert into patient (code, pre, name, sex, age) values ('P2', 'DR.', 'Kim', 'X', 30)");
    db.setting("LBLINKLAB", "n");
    open();
    // Set to the opposite first; otherwise a MALE shown later could be left over and not read from
    // the patient.
    c<QComboBox>("SEXCOMBO")->setCurrentText("FEMALE");
    screen->patinform("P1", nullptr);
    EXPECT_EQ(text("Text3"), "Tom");
    EXPECT_EQ(text("SEXCOMBO"), "MALE");
    EXPECT_EQ(text("txtage"), "60");
    EXPECT_EQ(text("txtday"), "2");
    c<QComboBox>("SEXCOMBO")->setCurrentText("FEMALE");
    // X is neither sex, so the name changes to Kim while the sex keeps what the combo held.
    screen->patinform("P2", nullptr);
    EXPECT_EQ(text("Text3"), "Kim");
    EXPECT_EQ(text("SEXCOMBO"), "FEMALE");
    // A code without a patient row leaves the fields as they were, so Kim stays.
    screen->patinform("NOBODY", nullptr);
    EXPECT_EQ(text("Text3"), "Kim");
    // With the link on and no link open: told once, and the booking still loads.
    db.setting("LBLINKLAB", "Y");
    // The booking carries its own name, Tom Link, unlike the patient row's Tom, so the last check
    // shows that the text came from the booking.
    db.exec("insert into labm (labno, pcode, patname) values ('LB-0000001', 'P1', 'Tom Link')");
    prompts.expectMessage("Link with QV does not exists");
    screen->exitScreen();
    open();
    EXPECT_EQ(prompts.asked().back().style, int(ui::Critical));
    EXPECT_EQ(text("Text3"), "Tom Link");
}

TEST_F(AlternateBookingEntry, ATypedCodeFillsItsRowOnceAndOthersAreRefused) {
    // SUB1 is marked as no main test, which is what sends its code to the picker instead of into
    // the row.
    db.exec(
        "insert into testlib (code, name, dcode, rate, ismain) values ('SUB1', 'Sub', "
        "'HAEM', 10, 'N')");
    open();
    click("ADD");
    book("CBC");
    EXPECT_EQ(cell(1, 0), "CBC");
    EXPECT_EQ(cell(1, 1), "Complete Blood Count");
    EXPECT_EQ(cell(1, 2), "200");
    EXPECT_EQ(cell(1, 3), "HAEM");
    // Without a panel the grid keeps five columns; the PanelTest column comes with a panel.
    EXPECT_EQ(grid()->cols(), 5);
    EXPECT_EQ(text("Testamt"), "200");
    prompts.expectMessage("Test : Complete Blood Count already selected ");
    book("CBC");
    // The refused duplicate is taken out of row 2 again, so the row is free for the next code.
    EXPECT_EQ(cell(2, 0), "");
    // The count is taken before the refusal, to show that a refused test adds no row.
    const int rows = grid()->rows();
    prompts.expectMessage("The Department for this Test has not been Assigned");
    book("XDEP");
    EXPECT_EQ(grid()->rows(), rows);
    EXPECT_EQ(cell(2, 2), "");
    // A sub test opens the picker; Esc leaves the grid as it was.
    picktest::whenShown("frmseltest", [](QWidget* w) {
        QApplication::setActiveWindow(w);
        QTest::keyClick(w->findChild<ui::Grid*>("fg1"), Qt::Key_Escape);
    });
    // book() types into the first row with an empty code, so whatever the refused XDEP left in row
    // 2 is cleared to make it the target again.
    grid()->setTextMatrix(2, 0, "");
    book("SUB1");
    EXPECT_EQ(cell(1, 0), "CBC");
    EXPECT_EQ(cell(2, 0), "");
    EXPECT_EQ(text("Testamt"), "200");
}

TEST_F(AlternateBookingEntry, CellEditorsStartFromTheirKey) {
    open();
    click("ADD");
    book("CBC");
    auto* g = grid();
    g->setFocus();
    settle();
    // Column 2 is the rate. A digit typed there starts the editor with that digit in place of the
    // stored 200, and Enter stores it and moves on to the code of the next row.
    g->setCurrent(1, 2);
    QTest::keyClicks(g, "5");
    settle();
    EXPECT_TRUE(c("zvtxt")->isVisible());
    EXPECT_EQ(text("zvtxt"), "5");
    press(Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), "5");
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->col(), 0);
    g->setCurrent(1, 2);
    // A double click opens the same editor on the stored value, 5, instead of starting from a key.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {},
                       g->visualRect(g->model()->index(1, 2)).center());
    settle();
    EXPECT_EQ(text("zvtxt"), "5");
    press(Qt::Key_Return);
    // The code column differs from the rate: the typed key is added to what the cell holds, so H
    // and B give "HB".
    g->setTextMatrix(2, 0, "H");
    g->setCurrent(2, 0);
    g->setFocus();
    settle();
    QTest::keyClicks(g, "B");
    settle();
    EXPECT_EQ(text("txt"), "HB");
}

TEST_F(AlternateBookingEntry, F6EmptiesARowAfterItsQuestionAndF9ListsEachMemberOnce) {
    open();
    click("ADD");
    book("LFT");
    book("PKG1");
    book("GLU");
    // GLU is 100 of this sum, which is why 1400 is left once its row is emptied.
    EXPECT_EQ(text("Testamt"), "1500");
    // F6 works on the current row, so the row and the focus are set before the key.
    grid()->setCurrent(3, 0);
    grid()->setFocus();
    // Answering No has to leave the row as it is; the same question is answered Yes further down.
    prompts.expectMessage("Are You Sure You want to delete This Entry", ui::No);
    press(Qt::Key_F6);
    EXPECT_EQ(prompts.asked().back().style, int(ui::YesNo + ui::Question));
    EXPECT_EQ(cell(3, 0), "GLU");
    press(Qt::Key_F9);
    auto* members = grid("fgtest");
    ASSERT_TRUE(members->isVisible());
    // The position is given in twips and converted, so the check holds whatever pixel size the
    // conversion yields.
    EXPECT_EQ(members->pos(), QPoint(ui::twipsToPixels(4600), ui::twipsToPixels(3600)));
    QStringList codes;
    // Row 0 holds the headings, and blank rows are skipped, so just the listed codes are compared,
    // in their order.
    for (int r = 1; r < members->rows(); ++r)
        if (!members->textMatrix(r, 0).isEmpty()) codes << members->textMatrix(r, 0);
    // The package's profile is listed beside its members.
    EXPECT_EQ(codes, (QStringList{"SGPT", "SGOT", "CBC", "GLU", "LFT"}));
    press(Qt::Key_F9);
    EXPECT_FALSE(members->isVisible());
    // The member list has been opened and closed in between, so the grid gets its current row and
    // focus back before F6.
    grid()->setCurrent(3, 0);
    grid()->setFocus();
    prompts.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
    press(Qt::Key_F6);
    EXPECT_EQ(cell(3, 0), "");
    EXPECT_EQ(cell(3, 1), "");
    EXPECT_EQ(text("Testamt"), "1400");
    EXPECT_EQ(text("TOTTEST"), "2");
}

TEST_F(AlternateBookingEntry, ThePickerGetsTheBookedRowsAndGivesTheChoiceBackInOrder) {
    open();
    click("ADD");
    book("GLU");
    book("CBC");
    book("ESR");
    // The group starts on the CBC row and is moved by hand to the ESR row after the delete, so
    // that one group belongs to the row below the gap.
    grid()->setTextMatrix(2, 4, "HH1");
    grid()->setCurrent(2, 0);
    grid()->setFocus();
    prompts.expectMessage("Are You Sure You want to delete This Entry", ui::Yes);
    press(Qt::Key_F6);  // CBC leaves a gap in the middle
    grid()->setTextMatrix(2, 4, "");
    grid()->setTextMatrix(3, 4, "HH1");
    bool seen = false;
    picktest::whenShown("frmseltest", [&seen](QWidget* w) {
        seen = true;
        auto* p = static_cast<booking::frmseltest*>(w);
        // The empty row 2 is passed over: the picker gets GLU and ESR as its first and second
        // choice, and ESR, from grid row 3, brings its group HH1 as number 2. The amount is GLU's
        // 100 and 80 for ESR.
        EXPECT_EQ(p->chosenCodes(), (QStringList{"GLU", "ESR"}));
        EXPECT_EQ(p->chosenGroup(2), "HH1");
        EXPECT_EQ(p->amount(), "180");
        EXPECT_EQ(p->selectedNames(), "Glucose , ESR");
        p->chosenCodes();
        // F9 in the picker hands the choice back to the booking grid.
        QTest::keyClick(w->findChild<ui::Grid*>("fg1"), Qt::Key_F9);
    });
    // Space starts the editor on an empty code and Enter leaves it without one, which opens the
    // picker.
    grid()->setTextMatrix(4, 0, "");
    grid()->setCurrent(4, 0);
    grid()->setFocus();
    settle();
    QTest::keyClick(grid(), Qt::Key_Space);
    settle();
    press(Qt::Key_Return);
    EXPECT_TRUE(seen);
    // Back in department, head and test order, with their groups.
    EXPECT_EQ(cell(1, 0), "GLU");
    EXPECT_EQ(cell(1, 4), "");
    // ESR has moved up from row 3 to row 2, so the gap is closed and its group has come along.
    EXPECT_EQ(cell(2, 0), "ESR");
    EXPECT_EQ(cell(2, 4), "HH1");
    EXPECT_EQ(text("Testamt"), "180");
    EXPECT_EQ(text("TOTTEST"), "2");
}

TEST_F(AlternateBookingEntry, AddAndEditAskTheirSettings) {
    db.exec("insert into labm (labno, pcode, patname) values ('LB-0000001', 'P1', 'Anil')");
    open();
    prompts.expectMessage("Tests Booked from QV cannot be modified");
    click("EDIT");
    // Save staying disabled shows that the refused command has not entered the edit state.
    EXPECT_FALSE(button("SAVE")->isEnabled());
    db.setting("lbADDNEWtst", "N");
    prompts.expectMessage(
        "No new Test can be added\n\rFor Adding New Test Please check tuning\n\r \"Allow New "
        "Accept Test\" ");
    click("ADD");
    EXPECT_FALSE(button("SAVE")->isEnabled());
}

// ---- loading ----

TEST_F(AlternateBookingEntry, TheLoadShowsTheStoredBookingAsStored) {
    db.setting("LBopvemra", "Y");
    // The ledgers have amounts of their own, 100 and 20. The load must show the booking's stored
    // 70 for HC and 0 for XR, which has no row for this booking, and not these amounts.
    db.exec("insert into labledgers (code, name, amt) values ('HC', 'Home', 100)");
    db.exec("insert into labledgers (code, name, amt) values ('XR', 'X-Ray', 20)");
    // The row is made of edge values: no date, an empty cashval, which shows as CASH, and a small
    // y for the home collection, which must still tick its box.
    db.exec(
        "insert into labm (labno, pcode, patname, tdate, conca, cashval, homecoll, hcollamt, "
        "ramt, amt, paid, bal, rctno, refcon, consname, refcon1, consname1, collcent, isend) "
        "values ('LB-0000009', 'NOPAT', 'Meera', null, 12.5, '', 'y', 150, 300, 437.5, 400, "
        "37.5, 'R-9', 'C01', 'Dr Mehta', 'C02', 'Dr Alvarez', 'CC1', 'Y')");
    db.exec("insert into labm (labno, pcode, patname) values ('LB-0000008', 'P8', 'Older')");
    db.exec("insert into labexamt (labno, icode, amt) values ('LB-0000009', 'HC', 70)");
    // The columns are bcode, dcode, dno and tcode. The grid shows a bcode once, so the seven rows
    // make five lines: T1 and T2 share A1, and T6 and T7 share E1.
    const char* tests[][4] = {{"A1", "A", "1", "T1"}, {"A1", "A", "1", "T2"},
                              {"B1", "B", "2", "T3"}, {"C1", "C", "3", "T4"},
                              {"D1", "D", "4", "T5"}, {"E1", "E", "", "T6"},
                              {"E1", "E", "5", "T7"}};
    for (const auto& t : tests)
        db.exec(
            "insert into labtest (labno, bcode, dcode, dno, tcode, rate) values "
            "('LB-0000009', ?, ?, ?, ?, 50)",
            {QString::fromLatin1(t[0]), QString::fromLatin1(t[1]), QString::fromLatin1(t[2]),
             QString::fromLatin1(t[3])});
    db.setting("lbdno", "Y");
    open();
    EXPECT_EQ(screen->labNo(), "LB-0000009");
    EXPECT_EQ(text("Text3"), "Meera");
    // A missing date shows as 30 December 1899, the zero day of OLE dates.
    EXPECT_EQ(c<zvDate>("zvDate1")->value().date(), QDate(1899, 12, 30));
    EXPECT_EQ(text("tconcamt"), "12.5");
    EXPECT_EQ(text("TOTCONC"), "12.5");
    EXPECT_EQ(text("pmode"), "CASH");
    EXPECT_TRUE(c<QCheckBox>("Chome")->isChecked());
    EXPECT_TRUE(c<QCheckBox>("chksend")->isChecked());
    // The extra amount is the booking's stored hcollamt of 150, not the 70 found in its single
    // ledger row.
    EXPECT_EQ(text("texamt"), "150");
    EXPECT_EQ(text("EXAMT"), "150");
    EXPECT_EQ(cell(1, 2, "fg2"), "70");
    EXPECT_EQ(cell(2, 2, "fg2"), "0");
    EXPECT_EQ(text("Trefby1"), "C02");
    EXPECT_EQ(text("LREFF1"), "Dr Alvarez");
    EXPECT_EQ(text("trectno"), "R-9");
    EXPECT_EQ(text("combcollcentre"), "CC1");
    // Tests by code, a lost code named by itself.
    EXPECT_EQ(cell(1, 0), "A1");
    EXPECT_EQ(cell(1, 1), "A1");
    EXPECT_EQ(cell(5, 0), "E1");
    EXPECT_EQ(text("TOTTEST"), "5");
    // Departments in pairs; E's first row has no number.
    auto* d = grid("MSHFlexGrid1");
    // A line holds two departments as name, number, name, number. A and B fill the first, C and D
    // the second; E takes no place, although its second row carries the number 5.
    ASSERT_EQ(d->rows(), 2);
    EXPECT_EQ(d->textMatrix(0, 0), "A - ");
    EXPECT_EQ(d->textMatrix(0, 1), "1");
    EXPECT_EQ(d->textMatrix(0, 2), "B - ");
    EXPECT_EQ(d->textMatrix(1, 0), "C - ");
    EXPECT_EQ(d->textMatrix(1, 3), "4");
    // Back on a booking without tests: nothing of the other booking stays.
    click("BACK");
    EXPECT_EQ(screen->labNo(), "LB-0000008");
    EXPECT_EQ(cell(1, 0), "");
    // The department grid goes back to one blank line, so a booking without tests does not show
    // the departments of the one before.
    EXPECT_EQ(d->rows(), 1);
    EXPECT_EQ(d->textMatrix(0, 0), "");
    EXPECT_FALSE(c<QCheckBox>("Chome")->isChecked());
    EXPECT_EQ(text("EXAMT"), "0");
}

// A booking whose patient has no row of his own shows its own name, sex and age,
// whatever the booking shown before it, by Back, Next or the list; Edit and Save
// keep them.
TEST_F(AlternateBookingEntry, ABookingWithoutAPatientRowShowsAndKeepsItsOwnPatient) {
    db.setting("LBMDTEST", "Y");
    db.exec(
        "insert into patient (code, pre, name, sex, age, mons) values ('P1', 'MR.', 'Tom "
        "Baker', 'M', 60, 1)");
    // NOPAT has no row in patient, so the name, sex and age can come just from the booking itself.
    db.exec(
        "insert into labm (labno, pcode, patname, patsex, patage, patmons, patdays) values "
        "('LB-0000001', 'NOPAT', 'Meera Rao', 'F', 34, 2, 5)");
    // Two later bookings of Tom Baker make the screen open on his data, so his prefix, name or age
    // would show if they were carried over.
    for (const char* l : {"LB-0000002", "LB-0000003"})
        db.exec("insert into labm (labno, pcode, patname) values (?, 'P1', 'Tom Baker')",
                {QString::fromLatin1(l)});
    db.exec(
        "insert into labtest (labno, tcode, bcode, rate, dcode) values ('LB-0000001', "
        "'CBC', 'CBC', 200, 'HAEM')");
    open();
    // The same checks run after Back, the list and Save. The empty prefix matters most: the
    // booking stores none, so an "MR." here would be Tom Baker's.
    const auto expectMeera = [this](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(screen->labNo(), "LB-0000001");
        EXPECT_EQ(text("precombo"), "");
        EXPECT_EQ(text("Text3"), "Meera Rao");
        EXPECT_EQ(text("SEXCOMBO"), "FEMALE");
        EXPECT_EQ(text("txtage"), "34");
        EXPECT_EQ(text("txtmon"), "2");
        EXPECT_EQ(text("txtday"), "5");
    };
    EXPECT_EQ(text("Text3"), "Tom Baker");
    // The screen opens on LB-0000003, so two steps back reach LB-0000001.
    click("BACK");
    click("BACK");
    expectMeera("back");
    click("NEXT");
    EXPECT_EQ(text("Text3"), "Tom Baker");
    EXPECT_EQ(text("txtage"), "60");
    // The search hands back the lab number of the line chosen.
    picktest::whenShown("frmnewSrchpat", [](QWidget* w) {
        // Stands in for choosing a line: the screen reads xlabno once the search window has
        // closed.
        static_cast<booking::frmnewSrchpat*>(w)->xlabno = "LB-0000001";
        w->close();
    });
    click("LIST");
    expectMeera("list");
    click("EDIT");
    ASSERT_TRUE(button("SAVE")->isEnabled());
    click("SAVE");
    // The saved booking is shown again, as stored.
    expectMeera("saved");
    // Saving gives NOPAT a patient row made from the booking, stores the sex as F again though the
    // screen shows FEMALE, and leaves the row of P1 untouched.
    const struct {
        const char *sql, *value;
    } kept[] = {
        {"select patname from labm where labno = 'LB-0000001'", "Meera Rao"},
        {"select patsex from labm where labno = 'LB-0000001'", "F"},
        {"select patage from labm where labno = 'LB-0000001'", "34"},
        {"select patmons from labm where labno = 'LB-0000001'", "2"},
        {"select name from patient where code = 'NOPAT'", "Meera Rao"},
        {"select sex from patient where code = 'NOPAT'", "F"},
        {"select name from patient where code = 'P1'", "Tom Baker"},
    };
    for (const auto& k : kept) EXPECT_EQ(db.value(QLatin1String(k.sql)), k.value) << k.sql;
}

// ---- commands ----

TEST_F(AlternateBookingEntry, NextAndBackWalkTheLabNumbersInTextOrder) {
    // In text order the digit 0 comes before B, so L00000002 is the first booking and LB-0000010
    // the last.
    for (const char* l : {"LB-0000009", "LB-0000010", "L00000002"})
        db.exec("insert into labm (labno, pcode) values (?, 'P1')", {QString::fromLatin1(l)});
    open();
    EXPECT_EQ(screen->labNo(), "LB-0000010");
    prompts.expectMessage("THIS IS THE LAST TEST");
    click("NEXT");
    EXPECT_EQ(prompts.asked().back().style, int(ui::Information));
    EXPECT_EQ(screen->labNo(), "LB-0000010");
    click("BACK");
    EXPECT_EQ(screen->labNo(), "LB-0000009");
    click("BACK");
    EXPECT_EQ(screen->labNo(), "L00000002");
    prompts.expectMessage("THIS IS THE FIRST TEST");
    click("BACK");
    EXPECT_EQ(screen->labNo(), "L00000002");
    // Alt+N does the same as the Next button, here from the first booking to the second.
    press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(screen->labNo(), "LB-0000009");
}

TEST_F(AlternateBookingEntry, DeleteRemovesTheWholeBookingButThePatient) {
    db.setting("lbendelbtn", "Y");
    db.exec("insert into patient (code, name) values ('P1', 'Tom')");
    db.exec("insert into labm (labno, pcode) values ('LB-0000001', 'P1')");
    db.exec("insert into labm (labno, pcode) values ('LB-0000002', 'P1')");
    db.exec("insert into labtest (labno, tcode, bcode) values ('LB-0000002', 'CBC', 'CBC')");
    db.exec("insert into labexamt (labno, icode, amt) values ('LB-0000002', 'HC', 10)");
    open();
    prompts.expectMessage("Are You Sure You Want To Delete This Lab No.", ui::No);
    click("DELETE");
    // The question's default is its second button, No, so a stray Enter does not delete.
    EXPECT_EQ(prompts.asked().back().style, int(ui::YesNo + ui::Question + ui::DefaultButton2));
    EXPECT_EQ(db.value("select count(*) from labm"), "2");
    prompts.expectMessage("Are You Sure You Want To Delete This Lab No.", ui::Yes);
    click("DELETE");
    // The booking goes together with its test and extra amount rows.
    EXPECT_EQ(db.value("select count(*) from labm where labno = 'LB-0000002'"), "0");
    EXPECT_EQ(db.value("select count(*) from labtest"), "0");
    EXPECT_EQ(db.value("select count(*) from labexamt"), "0");
    EXPECT_EQ(db.value("select count(*) from patient"), "1");
    // The screen may have been replaced by a reload, so the pointer is checked before use; the
    // booking that is left is the one shown.
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->labNo(), "LB-0000001");
}

TEST_F(AlternateBookingEntry, CancelDiscardsAndSettingsAreForManagers) {
    db.exec("insert into labm (labno, pcode, patname) values ('LB-0000001', 'P1', 'Anil')");
    open();
    click("ADD");
    enter("Text3", "typed");
    click("CANCEL");
    EXPECT_EQ(text("Text3"), "Anil");
    EXPECT_FALSE(button("SAVE")->isEnabled());
    // Nothing was written for the typed name, so cancelling has no patient to take back.
    EXPECT_EQ(db.value("select count(*) from patient"), "0");
    // The role is changed with the screen already open, so Settings must look at it when clicked.
    core::app().currentUserRole = "FRONTDESK";
    prompts.expectMessage("You need Manager password to access this option");
    click("SETTINGS");
}

TEST_F(AlternateBookingEntry, TheSettingsEditorOffersTheSettingsTheScreenRead) {
    db.exec("insert into labm (labno, pcode, patname) values ('LB-0000001', 'P1', 'Anil')");
    open();
    // Starts at -1, so an editor that does not open fails the count instead of passing by chance.
    int rows = -1;
    picktest::whenShown("systune", [&rows](QWidget* w) {
        rows = w->findChild<QTableView*>("DataGrid1")->model()->rowCount();
        w->close();
    });
    click("SETTINGS");
    // The fourteen codes the opening read (lbdlabno twice) and the patient
    // import's LBLINKLAB.
    EXPECT_EQ(rows, 15);
    EXPECT_TRUE(screen->shownSettingCodes().contains("LBLINKLAB"));
}

TEST_F(AlternateBookingEntry, AValueChangedInTheSettingsEditorIsStoredWithOk) {
    db.exec("insert into labm (labno, pcode, patname) values ('LB-0000001', 'P1', 'Anil')");
    open();
    const QString before = db.value("select value from systun where code = 'LBLINKLAB'");
    // The opposite of the stored value is chosen, so the edit is a real change whatever the
    // database starts with; a missing value becomes Y.
    const QString after = before == "Y" ? "N" : "Y";
    bool edited = false;
    picktest::whenShown("systune", [&](QWidget* w) {
        QAbstractItemModel* model = w->findChild<QTableView*>("DataGrid1")->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            // compare() gives 0 for equal texts, so the rows with another code are skipped. Column
            // 0 holds the code and column 2 the value.
            if (model->index(row, 0).data().toString().compare("LBLINKLAB", Qt::CaseInsensitive))
                continue;
            edited = model->setData(model->index(row, 2), after, Qt::EditRole);
        }
        // The model change alone is not the point here: OK has to bring it into systun, which is
        // read again below.
        QTest::mouseClick(w->findChild<QPushButton*>("OK"), Qt::LeftButton);
        if (w->isVisible()) w->close();
    });
    click("SETTINGS");
    EXPECT_TRUE(edited);
    EXPECT_EQ(db.value("select value from systun where code = 'LBLINKLAB'"), after);
}

TEST_F(AlternateBookingEntry, TheListLeftWithEscShowsTheLatestBooking) {
    for (const char* l : {"LB-0000001", "LB-0000002"})
        db.exec("insert into labm (labno, pcode) values (?, 'P1')", {QString::fromLatin1(l)});
    open();
    // Moves off the latest booking first; otherwise its showing after the list would prove
    // nothing.
    click("BACK");
    EXPECT_EQ(screen->labNo(), "LB-0000001");
    bool shown = false;
    picktest::whenShown("frmnewSrchpat", [&shown](QWidget* w) {
        shown = true;
        // Closed without setting xlabno, which is how the screen sees that no line was chosen.
        w->close();
    });
    click("LIST");
    EXPECT_TRUE(shown);
    EXPECT_EQ(screen->labNo(), "LB-0000002");
    EXPECT_FALSE(button("SAVE")->isEnabled());
}

}  // namespace
}  // namespace bookingtest

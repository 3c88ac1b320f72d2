/*
 * Drives the laboratory's own screens as a manager would, to set up the definitions that a month
 * of bookings relies on. The steps share one pattern: open a screen from its menu, type into its
 * boxes and grids, queue the expected prompt, save, close the screens, then usually read the table
 * back with SQL to prove what was stored. State passes between steps only through the database and
 * the fixture's frame and prompts, so a later step finds earlier records by their codes. Many
 * read-backs compare a whole table, so both the order of the steps and any extra row matter.
 */
#pragma once
// The manager's definitions of the month beyond the day's: label groups, the
// store's items, consultants and their cuts.
#include "LabMonth.h"
#include "app/approval/frmdepartmentapproval.h"
#include "app/reports/DeptCutEditor.h"
#include "app/reports/frmTestWiseRefByCut.h"
#include "app/reports/frmconslist.h"
#include "support/app/LabKeyAnswers.h"

namespace labmonth {

// The order the steps need follows from the codes they look up. defineConsumables comes before
// defineBiochemistry, whose glucose uses the VIAL item and whose read-back expects the ESR row.
// defineConsultant and defineBiochemistry come before defineMoreCuts, which looks for DR1, CHE,
// GLU and UREA. addTechnician and defineBiochemistry come before nameHeadApprovers. A failed
// ASSERT_ leaves only the step it stands in, so the test that called the step carries on unless it
// checks for the failure itself.
class MonthCatalogue : public MonthFixture {
protected:
    // A label group of its master: one sample label for the tests it holds.
    void addLabelGroup(const QString& name, const QStringList& codes) {
        auto* g = menu<labels::frmLabelGroups>("mnuSampleGrp");
        ASSERT_NE(g, nullptr);
        click(g, "CMDADD");
        type(g->txtname, name);
        for (int i = 0; i < codes.size(); ++i) {
            // Row 0 holds the headings, so code i goes into row i + 1: HB into row 1 and RBC into
            // row 2. Only the code is typed; the name in column 1 must be filled in by the screen,
            // which the next line checks against the catalogue.
            typeInCell(g->fg1, i + 1, 0, codes[i]);
            EXPECT_EQ(g->fg1->textMatrix(i + 1, 1), QLatin1String(TestOf(codes[i]).name));
        }
        // The expected message is queued before the click that raises it, here and in the other
        // steps, so that the answer is ready when the box appears.
        prompts.expectMessage(QStringLiteral("Data Save Successfully"));
        click(g, "cmdsave");
        closeScreens();
    }

    // The blood tube of the haematology tests: one label for both.
    void defineLabelGroup() { addLabelGroup(QStringLiteral("Blood Tube"), {"HB", "RBC"}); }

    // ---- the consultant ----

    // Dr Mehra, who refers patients, takes 10% of the haematology she refers.
    void defineConsultant() {
        addMasterRow("Mnuconsmast", {{"CODE", "DR1"}, {"NAME", "Dr Mehra"}});
        auto* s = menu<reports::frmconscut>("mnuconscut");
        ASSERT_NE(s, nullptr);
        // The department is entered before the grid is searched, and DR1 is looked up by code
        // because its row depends on which consultants exist.
        type(s->tdept, "BIO");
        ui::Grid* g = s->fg1;
        const int row = rowOf(g, 0, QStringLiteral("DR1"));
        ASSERT_GT(row, 0);
        typeInCell(g, row, 2, "10");
        prompts.expectMessage(QStringLiteral("Are You Sure You Want To Save The Data "), ui::Yes);
        click(s, "SaveBtn");
        closeScreens();
        // No where clause: the table must hold this one row, so a cut saved for another consultant
        // or department would also fail here.
        EXPECT_EQ(rows("select cons, dcode, cutp from conscut"), QStringList{"DR1|BIO|10"});
    }

    // ---- the store ----

    // Tubes bought before the month, 100 of them on a material bill from the
    // supplier, and the ESR that uses one of them.
    // An item bought before the month on a material bill of the supplier.
    void buyStock(const QString& code, const QString& name, const QString& rate,
                  const QString& quantity, const QString& invoice) {
        // The item is created in the same call as its bill, so a code can be passed only once and
        // the balance read at the end comes from this bill alone.
        addMasterRow("mnuitemmast", {{"code", code}, {"name", name}, {"prate", rate}});
        auto* bill = menu<stock::frmtransactionbill>("mnutrbill");
        ASSERT_NE(bill, nullptr);
        click(bill, "cmdadd");
        typeDate(bill->DTPicker1, today.addDays(-3));
        type(bill->txtvname, "V1");
        type(bill->txtvsno, invoice);
        // The current cell is set just once. After that each Return has to move the grid on to the
        // next cell, so the order of the list below must follow the order of the columns.
        bill->fg1->setCurrent(1, 0);
        for (const QString& cell : {code, rate, quantity, QStringLiteral("0")}) {
            QApplication::setActiveWindow(bill->window());
            bill->fg1->setFocus();
            // The first character is typed at the grid, which opens a cell editor; the rest goes
            // to whichever widget then has the focus. For "100" the grid gets "1" and the editor
            // "00". For a single character such as "4" the editor gets only the Return.
            QTest::keyClicks(bill->fg1, cell.left(1));
            QWidget* editor = QApplication::focusWidget();
            QTest::keyClicks(editor, cell.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
        }
        // The screen's own total is checked before saving: 4 x 100 gives 400 for the tubes, 6 x 50
        // gives 300 for the vials.
        EXPECT_EQ(bill->lbltotal->text(), Amount(rate.toDouble() * quantity.toDouble()));
        prompts.expectMessage(QStringLiteral("Record has been saved "));
        click(bill, "cmdok");
        closeScreens();
        EXPECT_EQ(value("select balance from labitemmast where code = ?", {code}), quantity);
    }

    // The consumables grid of a test editor: one of the item per booking.
    static void usesOne(QWidget* editor, QPushButton* consumables, const QString& item,
                        const QString& itemName) {
        // The handler is set up before the button at the end is clicked, since that click is what
        // brings up the dialog. It copies both strings, so it does not depend on the caller's
        // temporaries when it runs.
        whenShown(QStringLiteral("frmlabitemtest"), [item, itemName](QWidget* w) {
            auto* g = child<ui::Grid>(w, "fgitem");
            g->setFocus();
            g->setCurrent(1, 0);
            QTest::keyClicks(g, item.left(1));
            QTest::keyClicks(QApplication::focusWidget(), item.mid(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(g->textMatrix(1, 1), itemName);
            // Typed without choosing a cell: after the Return on the item code, the grid is
            // expected to stand on the quantity already.
            QTest::keyClicks(g, "1");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            click(w, "cmdok");
        });
        Q_UNUSED(editor);
        QTest::mouseClick(consumables, Qt::LeftButton);
    }

    // Tubes bought before the month, 100 of them on a material bill from the
    // supplier, and the ESR that uses one of them.
    void defineConsumables() {
        // The supplier comes first, because both bills below name it by its code V1.
        addMasterRow("mnulabvendor", {{"CODE", "V1"}, {"NAME", "Medi Supply"}});
        buyStock("TUBE", "Vacutainer Tube", "4", "100", "INV-7");
        buyStock("VIAL", "Fluoride Vial", "6", "50", "INV-8");
        testlib::frmtestlibrary* lib = openLibrary(QStringLiteral("HAEMATOLOGY"));
        ASSERT_NE(lib, nullptr);
        clickCell(lib->fg1, rowOf(lib->fg1, 0, QStringLiteral("HAEM")), 1);
        // Placed before the smear: the new test goes before the one clicked.
        clickCell(lib->fg2, rowOf(lib->fg2, 1, QStringLiteral("SMR")), 1);
        addTest<testlib::frmAddtestdetails>(lib, "frmAddtestdetails", [](auto* ed) {
            type(ed->tcode, "ESR");
            type(ed->tname, "Erythrocyte Sedimentation Rate");
            type(ed->trate->textBox(), "60");
            type(ed->tunits, "mm/hr");
            usesOne(ed, ed->cmdedittest, QStringLiteral("TUBE"), QStringLiteral("Vacutainer Tube"));
            QTest::mouseClick(ed->okbtn, Qt::LeftButton);
        });
        closeScreens();
        // Only the ESR may use an item at this point. Run after defineBiochemistry, this would
        // also find the glucose row and fail.
        EXPECT_EQ(rows("select tcode, icode, qty from labitemtest"), QStringList{"ESR|TUBE|1"});
    }

    // ---- Biochemistry, whose tests carry the department's tax ----

    // The test library of a department added since the department chooser was
    // last closed: its OK keeps the list it read, so the new department shows
    // once the chooser is left with Esc and opened again.
    testlib::frmtestlibrary* openNewLibrary(const QString& departmentName) {
        // At most two passes. If the name is missing on the first, Esc closes the chooser and the
        // second pass opens it again; if it is there, the loop ends at once. Missing on the second
        // pass, attempt is 1 and the expectation below fails.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool listed = false;
            // Captures by reference, which holds because the handler is meant to run during the
            // runMenu and settle calls of the same pass, before listed is read.
            whenShown(QStringLiteral("frmtestType"), [&](QWidget* w) {
                auto* c = static_cast<testlib::frmtestType*>(w);
                // MatchFixedString compares the whole text but ignores case, so BIOCHEMISTRY finds
                // a department saved as Biochemistry.
                const auto found = c->List1->findItems(departmentName, Qt::MatchFixedString);
                if (found.isEmpty()) {
                    QTest::keyClick(c->List1, Qt::Key_Escape);
                    return;
                }
                listed = true;
                c->List1->setCurrentItem(found.first());
                QTest::keyClick(c->List1, Qt::Key_Return);
            });
            frame->runMenu(QStringLiteral("mnumaster"));
            settle();
            if (listed) break;
            EXPECT_EQ(attempt, 0) << departmentName.toStdString() << " is never listed";
        }
        // Takes the first library window in the MDI area, so one left open by an earlier step
        // could be returned instead; the steps close their screens before they end.
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* s = qobject_cast<testlib::frmtestlibrary*>(sub->widget())) return s;
        // ASSERT_ macros work only in functions returning void, so the failure is recorded here
        // and the caller has to test for null.
        ADD_FAILURE() << "no test library opened";
        return nullptr;
    }

    // Builds the department from the outside in: the department and its number series, then its
    // head, its tests, their label groups and last a panel rate. Each part refers to the one
    // before by code.
    void defineBiochemistry() {
        auto* d = menu("Mnudpt");
        ASSERT_NE(d, nullptr);
        click(d, "cmdadd");
        type(child(d, "txtcode"), "CHE");
        type(child(d, "txtname"), "Biochemistry");
        QTest::mouseClick(child<QRadioButton>(d, "optTabular"), Qt::LeftButton);
        type(child<zvTextBox>(d, "txttax")->textBox(), "5");
        prompts.expectMessage(QStringLiteral("Entries is  saved"));
        click(d, "cmdok");
        closeScreens();
        EXPECT_EQ(rows("select Dtyp, taxperc from dept where code = 'CHE'"), QStringList{"L|5"});
        addMasterRow("mnuDeptSnoSett",
                     {{"code", "S3"}, {"dcode", "CHE"}, {"stno", "B0001"}, {"reset", "N"}});

        testlib::frmtestlibrary* lib = openNewLibrary(QStringLiteral("BIOCHEMISTRY"));
        ASSERT_NE(lib, nullptr);
        addHead(lib, QStringLiteral("CHEM"), QStringLiteral("Biochemistry"));
        // Each added before the one added last; glucose and cholesterol are
        // promised within hours.
        struct NewTest {
            const char *code, *low, *high, *reportTime;
        };
        // Added in reverse of the wanted order: CHOL first, UREA before it, GLU before that, so
        // sorting by sno gives GLU, UREA, CHOL. The empty report time of UREA is never typed and
        // reads back as 0.
        for (const NewTest& t : {NewTest{"CHOL", "0", "200", "24"}, NewTest{"UREA", "15", "40", ""},
                                 NewTest{"GLU", "70", "110", "4"}}) {
            const CatalogueTest& c = TestOf(QLatin1String(t.code));
            addTest<testlib::frmAddtestdetails>(lib, "frmAddtestdetails", [&](auto* ed) {
                type(ed->tcode, QLatin1String(c.code));
                type(ed->tname, QLatin1String(c.name));
                type(ed->trate->textBox(), QString::number(c.rate));
                type(ed->tunits, "mg/dl");
                type(ed->tlbound, QLatin1String(t.low));
                type(ed->tubound, QLatin1String(t.high));
                if (*t.reportTime) type(ed->treporttime, QLatin1String(t.reportTime));
                // An empty item means the test uses no consumable. The name passed on is fixed, so
                // a catalogue test here with an item other than the vial would fail the name check
                // in usesOne.
                if (*c.item)
                    usesOne(ed, ed->cmdedittest, QLatin1String(c.item),
                            QStringLiteral("Fluoride Vial"));
                QTest::mouseClick(ed->okbtn, Qt::LeftButton);
            });
        }
        closeScreens();
        EXPECT_EQ(rows("select code, rate, rptime from testlib where lcode = 'CHEM' order by sno"),
                  (QStringList{"GLU|80|4", "UREA|120|0", "CHOL|200|24"}));
        EXPECT_EQ(rows("select tcode, icode, qty from labitemtest order by tcode"),
                  (QStringList{"ESR|TUBE|1", "GLU|VIAL|1"}));

        addLabelGroup(QStringLiteral("Fluoride Vial"), {"GLU"});
        addLabelGroup(QStringLiteral("Serum Tube"), {"UREA", "CHOL"});
        // The expected list comes from the whole catalogue and the query reads every group, so
        // groups made by earlier steps count too. Sorting the "code|group" strings matches the
        // query's order by test code.
        QStringList groups;
        for (const CatalogueTest& t : Catalogue())
            if (*t.labelGroup) groups << QLatin1String(t.code) + "|" + QLatin1String(t.labelGroup);
        groups.sort();
        EXPECT_EQ(rows("select t.tcode, g.Name from LabTestGroupTR t join LabTestGroups g on "
                       "g.Code = t.gcode order by t.tcode"),
                  groups);
        // 70 for the panel against the test's own rate of 80, so a booking that takes the wrong
        // one of the two shows up in its amount.
        panelRate(QStringLiteral("GLU"), QStringLiteral("70"));
    }

    // The panel's own rate of a test, on Panel Wise Rates.
    void panelRate(const QString& code, const QString& rate) {
        // Set up before the menu call, so that a list appearing along with the screen is already
        // provided for.
        chooseInListIfOpened(QStringLiteral("P1"));
        auto* s = menu<testlib::FrmPanelRate>("mnupwr");
        ASSERT_NE(s, nullptr);
        type(child(s, "Text1"), "P1");
        click(s, "Command1");
        ui::Grid* g = s->grid();
        const int row = rowOf(g, 0, code);
        ASSERT_GT(row, 0) << code.toStdString();
        typeInCell(g, row, 3, rate);
        prompts.expectMessage(QStringLiteral("Are You sure You Want to save the Data"), ui::Yes);
        click(s, "Command2");
        closeScreens();
        EXPECT_EQ(value("select Rate from PanelRate where Panel = 'P1' and tcode = ?", {code}),
                  rate);
    }

    // ---- the other consultant, the collection centre and the concession ----

    // Dr Kapoor takes a cut by test: a fifth of the glucose and 25 on each urea;
    // Dr Mehra also takes 5% of the biochemistry performed for her patients.
    void defineMoreCuts() {
        addMasterRow("Mnuconsmast", {{"CODE", "DR2"}, {"NAME", "Dr Kapoor"}});
        auto* t = menu<reports::frmTestWiseRefByCut>("mnuTestwiseRefbyCut");
        ASSERT_NE(t, nullptr);
        type(t->txtcons, "DR2");
        EXPECT_EQ(t->lblCons->text(), "Dr Kapoor");
        type(t->txtDepart, "CHE");
        ui::Grid* g = t->fg1;
        const int glu = rowOf(g, 0, QStringLiteral("GLU"));
        const int urea = rowOf(g, 0, QStringLiteral("UREA"));
        ASSERT_GT(glu, 0);
        ASSERT_GT(urea, 0);
        // Column 3 is the percentage and column 4 the fixed amount, as the read-back shows:
        // GLU|20|0 and UREA|0|25. Each test gets just one of the two.
        typeInCell(g, glu, 3, "20");
        typeInCell(g, urea, 4, "25");
        // Two boxes follow one click, first the question answered Yes and then the confirmation,
        // and they are queued in that order.
        prompts.expectMessage(QStringLiteral("Are You Sure You Want To Save The Data "), ui::Yes)
            .expectMessage(QStringLiteral("Saved successfully."));
        click(t, "SaveBtn");
        closeScreens();
        // Rows with neither a percentage nor an amount are filtered out, so the check does not
        // depend on whether the screen also stores the tests left blank.
        EXPECT_EQ(rows("select tcode, cutp, cutamt from testcut where ccode = 'DR2' and (cutp <> 0 "
                       "or cutamt <> 0) order by tcode"),
                  (QStringList{"GLU|20|0", "UREA|0|25"}));

        frame->runMenu(QStringLiteral("perfcut"));
        settle();
        auto* list = frame->findChild<reports::frmconslist*>();
        ASSERT_NE(list, nullptr);
        const int dr1 = rowOf(list->fg1, 0, QStringLiteral("DR1"));
        ASSERT_GT(dr1, 0);
        clickCell(list->fg1, dr1, 1);
        // The editor opens on a double click, which needs a point: visualRect gives the cell's
        // rectangle in viewport coordinates, and so the event is sent to the viewport and not to
        // the grid itself.
        const QRect cell = list->fg1->visualRect(list->fg1->model()->index(dr1, 1));
        QTest::mouseDClick(list->fg1->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        auto* editor = frame->findChild<reports::conscutperform*>();
        ASSERT_NE(editor, nullptr);
        const int che = rowOf(editor->fg1, 0, QStringLiteral("CHE"));
        ASSERT_GT(che, 0);
        typeInCell(editor->fg1, che, 2, "5");
        prompts.expectMessage(QStringLiteral("Record Saved."));
        click(editor, "cmdsave");
        closeScreens();
        EXPECT_EQ(rows("select ccode, dept, cut from perfbycut where cut <> 0"),
                  QStringList{"DR1|CHE|5"});
    }

    // Two plain master records. The concession authority's 10 is read back as concp; the centre
    // has no read-back here.
    void defineCentreAndConcession() {
        addMasterRow("mnucollcentre", {{"code", "CC1"}, {"Name", "City Clinic"}});
        addMasterRow("MNUCAM", {{"code", "CA1"},
                                {"Name", "Director"},
                                {"concp", "10"},
                                {"descr", "Staff concession"}});
        EXPECT_EQ(rows("select code, name, concp from concauth"), QStringList{"CA1|Director|10"});
    }

    // ---- the WhatsApp link, pointed at the laboratory's service (a loopback peer) ----

    void linkWhatsApp(const QString& address, const QString& serviceNamespace) {
        QWidget* w = menu("mnulinktowhatsapp");
        ASSERT_NE(w, nullptr);
        // A click toggles a box, so all three must start unticked; the 1|1|1 in the read-back
        // confirms that they ended ticked.
        for (const char* box : {"chkLinktowhatsapp", "chksendmsgbooking", "chkmsgReportprint"})
            QTest::mouseClick(child<QCheckBox>(w, box), Qt::LeftButton);
        type(child(w, "txtAccount"), "citylab");
        type(child(w, "txtPassword"), "wa secret");
        type(child(w, "txtmobprifix"), "+91");
        type(child(w, "txtbookingmessage"),
             "Dear <<Patient>>, your lab no is <<labno>>, Rs <<amt>>");
        type(child(w, "txtreportprintmsg"), "Dear <<Patient>>, the report of <<labno>> is ready");
        // The laboratory's first stored password: the manager chooses the passphrase
        // of its laboratory key.
        testsupport::expectLabKeyMade(prompts);
        prompts.expectMessage(QStringLiteral("Saved Successfully"));
        click(w, "cmdok");
        closeScreens();
        EXPECT_EQ(rows("select isSend, isSendToBook, isSendToRep, account, mobprifix from "
                       "whatsappMsgSetting"),
                  QStringList{"1|1|1|citylab|+91"});
        EXPECT_NE(value("select pass from whatsappMsgSetting"), "wa secret") << "stored sealed";
        // The placeholders in double angle brackets are stored just as typed; saving the settings
        // does not fill them in.
        EXPECT_EQ(value("select testrepmsg from whatsappMsgSetting"),
                  "Dear <<Patient>>, the report of <<labno>> is ready");
        // The address and namespace are not typed on the screen but set by key afterwards, which
        // lets each test pass in the service it runs itself.
        tune({{QLatin1String(messaging::kWhatsAppUrlSetting), address},
              {QLatin1String(messaging::kWhatsAppNamespaceSetting), serviceNamespace}});
    }

    // ---- the bench's technician, with the rights of the bench only ----

    void addTechnician() {
        // The user has to be saved before the rights screen is opened, because the rights are
        // loaded by typing the user's code there.
        auto* users = menu<shell::frmuserroletrans>("mnuusermaster");
        ASSERT_NE(users, nullptr);
        click(users, "cmdnew");
        type(users->txtcode, "TECH");
        type(users->txtpass, "bench1");
        type(users->txtretypepass, "bench1");
        click(users, "cmdok");
        closeScreens();
        auto* rights = menu<shell::FRMSECROLE>("mnuuserrights");
        ASSERT_NE(rights, nullptr);
        type(rights->txtusername, "TECH");
        QTest::mouseClick(rights->cmgo, Qt::LeftButton);
        settle();
        // Performing tests and printing reports; nothing else (a user added has none).
        for (int row = 1; row < rights->fg1->rows(); ++row) {
            const QString area = rights->fg1->textMatrix(row, 1).trimmed();
            if (area == QLatin1String("PT") || area == QLatin1String("PR"))
                setRights(rights, row, 'Y');
        }
        prompts.expectMessage(QStringLiteral("Data Saved"));
        click(rights, "cmdsave");
        closeScreens();
        EXPECT_EQ(rows("select actcode from userperm where username = 'TECH' and allowview = 'Y' "
                       "order by actcode"),
                  (QStringList{"PR", "PT"}));
    }

    // The technician approves the biochemistry head by head.
    void nameHeadApprovers() {
        auto* a = menu<approval::frmdepartmentapproval>("mnudeptapprovals");
        ASSERT_NE(a, nullptr);
        // The department is clicked first and only then is CHEM looked up in the grid of heads.
        // The edit button follows once both are chosen, and the user is picked after it.
        clickCell(a->fgdept, rowOf(a->fgdept, 0, QStringLiteral("CHE")), 1);
        const int head = rowOf(a->FgTestlib, 0, QStringLiteral("CHEM"));
        ASSERT_GT(head, 0);
        clickCell(a->FgTestlib, head, 1);
        click(a, "cmdedit");
        clickCell(a->fgUser, rowOf(a->fgUser, 0, QStringLiteral("TECH")), 1);
        prompts.expectMessage(QStringLiteral("Data Save"));
        click(a, "cmdsave");
        closeScreens();
        EXPECT_EQ(rows("select Dcode, Testlibhead, username, isalltl from LabTestLibApprovals"),
                  QStringList{"CHE|CHEM|TECH|0"});
    }
};

}  // namespace labmonth

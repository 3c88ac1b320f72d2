// The commands of the test library screen that change the catalogue or open
// another screen. Each asks for the user's test library right first, moves and
// serial numbers included, since they rewrite the catalogue too.
#include <QFrame>
#include <QLabel>

#include "Delpatients.h"
#include "EditorOpeners.h"
#include "FRMADDPROFILE.h"
#include "LibraryChanges.h"
#include "LibraryScreens.h"
#include "TestLibRecords.h"
#include "TestLibServices.h"
#include "app/core/Conversions.h"
#include "app/core/GridServices.h"
#include "app/core/Logs.h"
#include "app/core/frmDetailError.h"
#include "frmadjustserialno.h"
#include "frmsubtest.h"
#include "frmtestlibrary.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Prompter.h"

namespace testlib {

// Shows the refusal itself, so a caller only has to return on false. The text goes through
// QLatin1String and must therefore stay within Latin-1.
bool frmtestlibrary::allowed(int operation, const char* refusal) {
    if (LibraryActionAllowed(kTestLibraryArea, operation)) return true;
    ui::msgBox(QLatin1String(refusal));
    return false;
}

// ---- heads and composites ----

void frmtestlibrary::addtestbtn_Click() {
    // A return inside this block leaves only the lambda handed to runGuarded, not the method
    // around it.
    runGuarded("addtestbtn", [this] {
        if (!allowed(kAdd, "Sorry, You Don't Have The Power To Add New Test Head")) return;
        if (compositeMode()) {
            FRMADDPROFILE editor(this);
            editor.typ = kindCode();
            editor.exec();
            // The list shows the composite just saved, chosen, so that its members
            // are added next.
            const QString code = editor.tcode->text().trimmed();
            // Runs whether or not the editor saved anything, and must come before the search
            // below, which can only find a new composite in the refilled list.
            RefreshMe();
            // Row 0 is the heading, so the search starts at 1. Blanks and case are ignored: "cbc"
            // typed in the editor finds "CBC " in the list. With an empty code the loop never
            // starts.
            for (int r = 1; !code.isEmpty() && r < fg1->rows(); ++r)
                if (fg1->textMatrix(r, 0).trimmed().compare(code, Qt::CaseInsensitive) == 0) {
                    fg1->setCurrent(r, 0);
                    fg1Selected();
                    break;
                }
            return;
        }
        // No refill follows here as it does for composites; RefreshOpenScreens is there for an
        // editor that saves while the library stays open.
        OpenHeadEditor(QStringLiteral("N"), QString(), dcode, this);
    });
}

void frmtestlibrary::editHead() {
    runGuarded("editHead", [this] {
        if (!allowed(kModify, "Sorry, You Don't Have The Power To Edit Test Head")) return;
        const int r = fg1->row();
        const QString code = fg1->textMatrix(r, 0);
        // Row 0 is the heading and a blank code is an empty row; on either the double click or
        // Enter does nothing, with no message.
        if (r < 1 || code.trimmed().isEmpty()) return;
        if (compositeMode()) {
            FRMADDPROFILE editor(this);
            // Setting the code besides the kind is what sets this call apart from adding a
            // composite, where only typ is given.
            editor.code = code;
            editor.typ = kindCode();
            editor.exec();
            RefreshMe();
            return;
        }
        OpenHeadEditor(QStringLiteral("E"), code, dcode, this);
    });
}

void frmtestlibrary::deltestbtn_Click() {
    runGuarded("deltestbtn", [this] {
        if (!allowed(kDelete, "Sorry, You Don't Have The Power To Delete Test Head")) return;
        // The code comes from the label testname, not from the list's current row, so the label
        // has to follow the selection.
        const QString code = testname->text();
        // The second button is the default, so pressing Enter at once answers No and keeps the
        // head.
        if (ui::msgBox(QStringLiteral("Do You Want To Delete ") + code,
                       ui::YesNo + ui::DefaultButton2) != ui::Yes)
            return;
        const double booked =
            compositeMode() ? BookedRowsOfComposite(code, isgrp) : BookedRowsOfHead(code);
        // One booked row is enough to refuse. The count is taken after the question, so a user who
        // answered Yes can still be turned down here.
        if (booked > 0) {
            ui::msgBox(
                QStringLiteral("You Can't Delete This Head B'coz it is Used In the Reports"));
            return;
        }
        // The mode decides which flag column marks the composites of this kind; with no mode set
        // the code is a plain test head.
        if (isprofile)
            DeleteComposite(code, QStringLiteral("ispf"));
        else if (ispkg)
            DeleteComposite(code, QStringLiteral("ispkg"));
        else if (isgrp)
            DeleteComposite(code, QStringLiteral("isgrp"));
        else
            DeleteTestHead(code);
        RefreshMe();
    });
}

// ---- tests and members ----

void frmtestlibrary::adddtlbtn_Click() {
    runGuarded("adddtlbtn", [this] {
        if (!allowed(kAdd, "Sorry, You Don't Have The Power To Add New Test")) return;
        // Members are picked from existing tests on their own screen, so none of the position
        // questions below apply. The list is refilled afterwards whatever was done there.
        if (compositeMode()) {
            ShowProfileTests(testname->text());
            FillProfileTests(QString());
            core::TrySetFocus(fg2);
            return;
        }
        const QString where = QStringLiteral(
            "What Position You Want To Insert The Test, Select By Clicking The Grid");
        // A click below the last test chose the end of the head (the position 0, so
        // the editor takes the number after the head's highest): nothing to ask.
        const bool atEnd = test2->text().trimmed().isEmpty() && endClicked_;
        // A selected test takes precedence over a click below the list: atEnd holds only while
        // test2 is blank.
        if (atEnd) {
            selectedSno_ = 0;
        } else if (test2->text().trimmed().isEmpty()) {
            // With no test chosen, the user must pick a place once the list has two tests (rows()
            // is 3 with the heading). With a single row this is asked only for the first head, and
            // only if the row holds a code; otherwise selectedSno_ is passed on as it stands.
            if (fg2->rows() > 2 || (fg2->rows() == 2 && fg1->row() == 1 &&
                                    !fg2->textMatrix(1, 1).trimmed().isEmpty())) {
                ui::msgBox(where);
                return;
            }
        } else if (ui::msgBox(QStringLiteral("Want To Add Before ") + test2->text(), ui::YesNo) !=
                   ui::Yes) {
            // Answering No gives up the whole command; it does not fall back to adding at the end.
            return;
        }
        const QString saved = OpenTestEditor(testname->text(), dcode, QString(),
                                             QStringLiteral("N"), selectedSno_, false, {}, this);
        // A blank result means there is no new test to show, so the list and its selection stay
        // untouched.
        if (saved.trimmed().isEmpty()) return;
        fillfg2(QString());
        for (int r = 1; r < fg2->rows(); ++r) {
            // The new test is looked up by code since its row depends on the serial it received.
            // Column 1 of this list holds the code, column 0 the serial.
            if (fg2->textMatrix(r, 1).trimmed().toUpper() == saved.trimmed().toUpper()) {
                selectTestRow(r);
                break;
            }
        }
    });
}

void frmtestlibrary::editTest(bool doubleClick) {
    const int r = fg2->row();
    if (r < 1 || fg2->textMatrix(r, 0).trimmed().isEmpty()) return;
    // The lambda captures r and doubleClick by reference, so runGuarded has to run it before this
    // method returns.
    runGuarded("editTest", [&] {
        if (!allowed(kModify, "Sorry, You Don't Have The Power To Edit Test")) return;
        // Members are not edited from a composite's list. The right is asked first, so a user
        // without it sees the refusal in these modes too.
        if (compositeMode()) return;
        OpenTestEditor(testname->text(), dcode, fg2->textMatrix(r, 1), QStringLiteral("E"), 0,
                       false, {}, this);
        if (doubleClick) fg2details(r);
    });
}

void frmtestlibrary::deldtl_Click() {
    runGuarded("deldtl", [this] {
        if (!allowed(kDelete, "Sorry, You Don't Have The Power To Delete the Test")) return;
        const QString code = test2->text();
        // A blank test2 stands for no selection, here as in adding and moving.
        if (code.trimmed().isEmpty()) {
            ui::msgBox(QStringLiteral("First Select the test To Delete"));
            return;
        }
        if (ui::msgBox(QStringLiteral("Are You sure You Want to Delete ") + code,
                       ui::YesNo + ui::DefaultButton2) != ui::Yes)
            return;
        // Removing a member needs both codes, the composite's and the member's. It returns before
        // the sub test and booking checks, which concern deleting the test itself.
        if (compositeMode()) {
            DeleteMember(testname->text(), code);
            FillProfileTests(QString());
            return;
        }
        // Sub tests are booked and reported through their main test: without it
        // they could be neither booked nor reached here.
        if (!SubTestCodes(code).isEmpty()) {
            ui::msgBox(
                QStringLiteral("The Test ") + code.trimmed() +
                QStringLiteral(" has sub tests. Delete its sub tests first (F3 shows them)."));
            return;
        }
        if (IsTestBooked(code)) {
            if (ui::msgBox(QStringLiteral("You Can't delete The test Because The Test is Bookes "
                                          "Against Some Patients, Do You Want To See The Patients"),
                           ui::YesNo + ui::DefaultButton2) != ui::Yes)
                return;
            // This screen is a shared instance, so tcode must be set before each exec, and retval
            // is read once it closes. "Q" abandons the deletion; any other value lets it go on.
            Delpatients& bookings = Delpatients::shared();
            bookings.tcode = code;
            bookings.exec();
            if (bookings.retval == QLatin1String("Q")) return;
        }
        DeleteTest(code);
        // Taken before the refill, while the current row is still the deleted test's. Deleting row
        // 4 gives 3, which is selected afterwards; deleting row 1 gives 0, the heading, and
        // nothing is selected.
        const int above = fg2->row() - 1;
        // Without this the label would still name the deleted test when no row is selected below,
        // and the next add or delete would act on that code.
        test2->clear();
        fillfg2(QString());
        if (above >= 1 && above < fg2->rows() && !fg2->textMatrix(above, 1).isEmpty())
            selectTestRow(above);
    });
}

// ---- moves ----

void frmtestlibrary::moveHead(bool down) {
    runGuarded(down ? "Pressing Down Button" : "while pressing Up Btn", [&] {
        if (!allowed(kModify, "Sorry, You Don't Have The Power To Edit Test Head")) return;
        if (testname->text().trimmed().isEmpty()) {
            ui::msgBox(down ? QStringLiteral(
                                  "Which Test You Want To Move Down, Select By Clicking The Grid")
                            : QStringLiteral(
                                  "Which Test You Want To Move Up, Select By Clicking The Grid"),
                       down ? ui::Information : ui::Question);
            return;
        }
        const int r = fg1->row();
        // rows() counts the heading, so with 6 rows the last head is at row 5, where r + 1 equals
        // 6.
        if (down && fg1->rows() == r + 1) {
            ui::msgBox(QStringLiteral("You Cannot Move The Test Furthur Down"), ui::Information);
            return;
        }
        if (!down && r == 1) {
            ui::msgBox(QStringLiteral("You Cant Move The Test Furthur up"), ui::Information);
            return;
        }
        const int n = down ? r + 1 : r - 1;
        const QString code = fg1->textMatrix(r, 0);
        const QString other = fg1->textMatrix(n, 0);
        // In the left list the serial is in column 3 and the code in column 0; the text is
        // converted and rounded to a whole number.
        const int sno = RoundHalfEven(core::ToDbl(fg1->textMatrix(r, 3)));
        const int otherSno = RoundHalfEven(core::ToDbl(fg1->textMatrix(n, 3)));
        // Each code is paired with the other's serial. Moving a head with serial 3 below one with
        // 4 passes (code, 4, other, 3), so the two trade places and no other row is touched.
        if (compositeMode())
            ExchangeCompositeSerials(code, otherSno, other, sno);
        else
            ExchangeHeadSerials(code, otherSno, other, sno);
        RefreshMe();
        // The moved head now stands at row n, so selecting it lets the same button be pressed
        // repeatedly. The check covers a refilled list that came out shorter.
        if (n < fg1->rows()) {
            fg1->setCurrent(n, 0);
            fg1Selected();
        }
        fg1->setFocus();
    });
}

void frmtestlibrary::moveTest(bool down) {
    runGuarded(down ? "Pressing Down Button" : "while pressing Up Btn", [&] {
        if (!allowed(kModify, "Sorry, You Don't Have The Power To Edit Test")) return;
        if (test2->text().trimmed().isEmpty()) {
            ui::msgBox(down ? QStringLiteral(
                                  "Which Test You Want To Move Down, Select By Clicking The Grid")
                            : QStringLiteral(
                                  "Which Test You Want To Move Up, Select By Clicking The Grid"),
                       down ? ui::Information : ui::Question);
            return;
        }
        const int r = fg2->row();
        // The last row of a member list is its blank spare row.
        const int last = compositeMode() ? fg2->rows() - 2 : fg2->rows() - 1;
        // With a heading, three members and the spare row, rows() is 5 and last is 3, so the third
        // member cannot change places with the blank row.
        if (down && r >= last) {
            ui::msgBox(QStringLiteral("You Cant Move The Test Further Down"), ui::Information);
            return;
        }
        if (!down && r <= 1) {
            ui::msgBox(QStringLiteral("You Cant Move The Test Furthur up"), ui::Information);
            return;
        }
        const int n = down ? r + 1 : r - 1;
        const QString code = fg2->textMatrix(r, 1);
        const QString other = fg2->textMatrix(n, 1);
        const int sno = RoundHalfEven(core::ToDbl(fg2->textMatrix(r, 0)));
        const int otherSno = RoundHalfEven(core::ToDbl(fg2->textMatrix(n, 0)));
        if (compositeMode()) {
            // Writing the two running numbers alone would put them before members
            // still holding larger stored numbers; every member takes its place.
            QStringList order;
            // Stops one short of rows() to leave the blank spare row out of the order.
            for (int row = 1; row < fg2->rows() - 1; ++row) order << fg2->textMatrix(row, 1);
            // Grid rows start at 1 and the list at 0. Moving row 2 down (r 2, n 3) swaps indexes 1
            // and 2, turning A, B, C into A, C, B.
            order.swapItemsAt(r - 1, n - 1);
            RenumberMembers(testname->text(), order);
        } else {
            ExchangeTestSerials(code, otherSno, other, sno);
        }
        // The left list's selection is run again before row n is chosen, since n is the moved
        // test's place in the new order, not the old one.
        fg1Selected();
        if (n < fg2->rows()) selectTestRow(n);
    });
}

// ---- other screens ----

void frmtestlibrary::showSubTests() {
    runGuarded("showSubTests", [this] {
        frmsubtest& screen = frmsubtest::shared();
        screen.cod = testname->text();
        // The test is taken from the current row, not from test2. Both codes have to be in the
        // shared screen before exec opens it.
        screen.tstcode = fg2->textMatrix(fg2->row(), 1);
        screen.exec();
    });
}

void frmtestlibrary::adjustSerials() {
    // Works on the head named in testname, whichever test is selected on the right.
    runGuarded("adjustSerials", [this] { adjustslno(testname->text()); });
}

}  // namespace testlib

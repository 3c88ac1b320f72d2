/*
 * Checks the message editor, in which tags picked from two grids are copied into a body and a
 * heading. The caller sets the public strings and its own tags before show() and reads the strings
 * back after ok(). The tests call the form's methods directly and look at its widgets between the
 * steps.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>
#include <QTextEdit>

#include "app/messaging/FrmCreateMessage.h"

using messaging::FrmCreateMessage;

namespace {

// Column 1 is hidden from the user and holds the tag that belongs to the caption in column 0.
QString tagAt(const QTableWidget* grid, int row) {
    return grid->item(row, 1)->text();
}

TEST(CreateMessage, ListsTheTagsAndTheCallersOwn) {
    FrmCreateMessage plain;
    plain.show();
    EXPECT_EQ(plain.fg1->rowCount(), 49);
    EXPECT_EQ(plain.fg2->rowCount(), 49);
    EXPECT_EQ(plain.fg1->item(0, 0)->text(), "Submitted Amount");
    EXPECT_EQ(tagAt(plain.fg1, 48), "<<TestDepartment>>");
    EXPECT_TRUE(plain.fg1->isColumnHidden(1));
    plain.hide();

    FrmCreateMessage f;
    // The built-in tags fill rows 0 to 48, so the caller's begin at 49. The entry with a blank tag
    // takes no row: 49 + 2 = 51.
    f.subcolldetcap = {{QStringLiteral("<<Ward>>"), QStringLiteral(" Ward ")},
                       {QStringLiteral("  "), QStringLiteral("Skipped")},
                       {QStringLiteral(" <<Bed>>"), QString()}};
    f.show();
    ASSERT_EQ(f.fg1->rowCount(), 51);
    EXPECT_EQ(f.fg2->item(49, 0)->text(), "Ward");
    EXPECT_EQ(f.fg2->item(50, 0)->text(), "12");
    // The tag keeps its leading blank, whereas the caption " Ward " was trimmed.
    EXPECT_EQ(tagAt(f.fg1, 50), " <<Bed>>");
    EXPECT_EQ(f.fg1->currentRow(), 50);
}

TEST(CreateMessage, CopyOkAndCancel) {
    FrmCreateMessage f;
    f.MessageString = QStringLiteral("Dear ");
    f.SubjectString = QStringLiteral("Hi");
    f.show();
    EXPECT_EQ(f.txtMainMesssage->toPlainText(), "Dear ");
    f.txtMainMesssage->moveCursor(QTextCursor::End);
    // No row was chosen, so the copy takes the current row, which is the last one after show().
    f.copyToBody();  // the last body tag
    EXPECT_EQ(f.txtMainMesssage->toPlainText(), "Dear <<TestDepartment>>");
    f.txtmainsub->moveCursor(QTextCursor::End);
    f.copyToHeading();  // nothing on the last row
    EXPECT_EQ(f.txtmainsub->toPlainText(), "Hi");
    f.fg2->setCurrentCell(25, 0);
    // setCurrentCell does not emit cellClicked, so the click is emitted by hand to fill the
    // subject tag.
    emit f.fg2->cellClicked(25, 0);
    EXPECT_EQ(f.txtSubject->text(), "<<PatientName>>");
    f.copyToHeading();
    EXPECT_EQ(f.txtmainsub->toPlainText(), "Hi<<PatientName>>");

    // Cancel leaves the caller's strings as they were, although both editors have changed. The
    // editors keep their text, which ok() then hands over.
    f.cancel();
    EXPECT_FALSE(f.quite);
    EXPECT_EQ(f.MessageString, "Dear ");
    EXPECT_EQ(f.SubjectString, "Hi");
    f.ok();
    EXPECT_TRUE(f.quite);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.MessageString, "Dear <<TestDepartment>>");
    EXPECT_EQ(f.SubjectString, "Hi<<PatientName>>");
}

}  // namespace

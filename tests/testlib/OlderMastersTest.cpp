// The older department master and the collection-centre master, which no
// menu opens but which edit the same rows.
#include <QLineEdit>
#include <QTableView>

#include "DepartmentFixture.h"
#include "app/testlib/frmcollcentmast.h"
#include "app/testlib/frmdeptmast.h"
#include "controls/numericbox/zvTextBox.h"
#include "platform/rtf/RichTextBox.h"

namespace {

using testlibtest::DepartmentTest;
using testsupport::ScriptedPrompter;

class OlderMasters : public DepartmentTest {
protected:
    // The editor's answer is fixed: RTF whose plain text is "Dr Rao", with "Dr" in bold. A test
    // can thus tell whether a screen stored the formatting (a "\b" in the column) or only the
    // text.
    void SetUp() override {
        DepartmentTest::SetUp();
        // The application's rich-text editor is built by a later subsystem.
        masters::masterServices().openRichTextEditor = [this](const QString& text,
                                                              const QString& caption) {
            editorCaption = caption;
            editorText = text;
            return QStringLiteral(R"({\rtf1\ansi {\b Dr} Rao\par})");
        };
    }
    static QLineEdit* box(QWidget* w, const char* name) { return child<QLineEdit>(w, name); }
    QString editorCaption, editorText;
};

TEST_F(OlderMasters, OlderDepartmentMasterOpensOnTheSmallestCodeAndStoresPlainTexts) {
    ScriptedPrompter prompts;
    {
        // The empty table is reported while the screen is being constructed, so the message is
        // queued first. The block ends that screen before any rows are added.
        prompts.expectMessage("No Records Exists.");
        testlib::frmdeptmast empty;
    }
    // B1 is inserted before A1, so opening on A1 shows that the code decides and not the order of
    // entry.
    conn->execute(
        "insert into dept (code, name, Dtyp, taxperc, notinuse) values ('B1', 'Beta', 'X', 5, "
        "'Y')");
    conn->execute("insert into dept (code, name) values ('A1', 'Alpha')");
    testlib::frmdeptmast s;
    s.show();
    EXPECT_EQ(box(&s, "Text1")->text().trimmed(), "A1");
    EXPECT_FALSE(child<QPushButton>(&s, "cmdsave")->isVisible());
    prompts.expectMessage("This is the First Record");
    click(&s, "cmdback");
    click(&s, "cmdnext");
    prompts.expectMessage("This is the Last Record");
    click(&s, "cmdnext");
    EXPECT_EQ(box(&s, "Text2")->text(), "Beta") << "the department shown stays";

    click(&s, "cmdedit");
    EXPECT_FALSE(box(&s, "Text1")->isEnabled()) << "a changed code would add a second department";
    auto* signatory = child<rtf::RichTextBox>(&s, "RichTextBox1");
    signatory->setFocus();
    // Typing a letter in the signatory box opens the editor instead of entering the letter.
    QTest::keyClick(signatory, Qt::Key_D);
    EXPECT_EQ(editorCaption, "Signatory");
    EXPECT_TRUE(s.Save_Click());
    EXPECT_EQ(value("select Signatory from dept where code = 'B1'").trimmed(), "Dr Rao")
        << "the text is stored without its formatting";
    // Saving changes the existing row in place; deleting and inserting it again from the boxes
    // would lose such columns.
    EXPECT_EQ(value("select Dtyp from dept where code = 'B1'"), "X") << "its other columns stay";
    EXPECT_EQ(value("select notinuse from dept where code = 'B1'"), "Y");

    click(&s, "cmdadd");
    prompts.expectMessage("Cannot enter blank value here ");
    EXPECT_FALSE(s.Save_Click());
    // Codes are compared without regard to case: "a1" collides with A1, and the message repeats it
    // as typed. A refused save leaves the entry open, so the next code is typed straight over it.
    box(&s, "Text1")->setText("a1");
    prompts.expectMessage("This value a1 already exists ");
    EXPECT_FALSE(s.Save_Click());
    box(&s, "Text1")->setText("C1");
    box(&s, "Text2")->setText("Gamma");
    EXPECT_TRUE(s.Save_Click());
    // A1, B1 and C1: the two refused saves added nothing.
    EXPECT_EQ(count("select count(*) from dept"), 3);
}

TEST_F(OlderMasters, OlderDepartmentMasterDeletesOnlyAnUnusedDepartmentAfterAsking) {
    conn->execute("insert into dept (code, name) values ('A1', 'Alpha')");
    conn->execute("insert into dept (code, name) values ('B1', 'Beta')");
    // T1 refers to A1 through its dcode, which is what makes that department undeletable.
    conn->execute("insert into testlib (code, name, dcode) values ('T1', 'Test', 'A1')");
    ScriptedPrompter prompts;
    testlib::frmdeptmast s;
    s.show();
    // A department in use is refused at once, without the question. B1 is unused, so there the
    // question comes first and the confirmation after it.
    prompts.expectMessage("This Record can not be deleted.");
    click(&s, "cmddelete");
    click(&s, "cmdnext");
    prompts.expectMessage("Are you sure you want to delete this record", ui::Yes)
        .expectMessage("Record Deleted");
    click(&s, "cmddelete");
    EXPECT_EQ(count("select count(*) from dept"), 1);
    // Once B1 is gone, the screen shows the department that remains.
    EXPECT_EQ(box(&s, "Text1")->text().trimmed(), "A1");
}

TEST_F(OlderMasters, CollectionCentreKeepsItsReceiptHeaderAndFooter) {
    conn->execute("insert into collcentre (code, name, header) values ('C2', 'North', 'head')");
    conn->execute("insert into collcentre (code, name) values ('C1', 'South')");
    // This booking refers to C2 and so protects it from deletion, while C1 stays free.
    conn->execute("insert into labm (labno, collcent) values ('LB1', 'C2')");
    ScriptedPrompter prompts;
    testlib::frmcollcentmast s;
    s.show();
    EXPECT_EQ(s.windowTitle(), "Collection Centre Master");
    EXPECT_EQ(box(&s, "tcode")->text().trimmed(), "C1");
    click(&s, "cmdnext");
    EXPECT_EQ(box(&s, "tname")->text(), "North");
    click(&s, "cmdnext");  // nothing after the last, and no message
    EXPECT_EQ(box(&s, "tname")->text(), "North");

    click(&s, "cmdadd");
    prompts.expectMessage("Cannot enter blank value here ");
    EXPECT_FALSE(s.OK_Click());
    box(&s, "tcode")->setText("c1");
    prompts.expectMessage("This value c1 already exists ");
    EXPECT_FALSE(s.OK_Click()) << "a new centre never overwrites another";
    box(&s, "tcode")->setText("C3");
    box(&s, "tname")->setText("East");
    click(&s, "cmdupdate1");
    EXPECT_EQ(editorCaption, "Rich Text Box");
    // Two clicks on OK give two messages but one row: the second save updates the centre the first
    // one added.
    prompts.expectMessage("Record Saved").expectMessage("Record Saved");
    click(&s, "cmdok");
    click(&s, "cmdok");
    EXPECT_TRUE(s.isEditing()) << "OK keeps the entry open";
    EXPECT_EQ(count("select count(*) from collcentre where code = 'C3'"), 1);
    // The header keeps its RTF, unlike the signatory of the department master, which is stored as
    // plain text.
    EXPECT_TRUE(value("select header from collcentre where code = 'C3'").contains("\\b"));
    click(&s, "cmdcancel");
    EXPECT_EQ(box(&s, "tcode")->text().trimmed(), "C1");

    click(&s, "cmdedit");
    EXPECT_FALSE(box(&s, "tcode")->isEnabled());
    click(&s, "cmdcancel");
    // Cancel has gone back to the first centre, C1, so one step forward reaches C2, the centre in
    // use.
    click(&s, "cmdnext");
    prompts.expectMessage("This Record can not be deleted.");
    click(&s, "cmddel");
    click(&s, "cmdback");
    prompts.expectMessage("Do You really want to delete this record", ui::No);
    click(&s, "cmddel");
    // After No all three centres, C1, C2 and C3, are still there.
    EXPECT_EQ(count("select count(*) from collcentre"), 3);
    // The mask leaves only the bits for the default button, so the icon and button bits of the
    // style do not affect the check. The second button is preselected.
    EXPECT_EQ(prompts.asked().back().style & 0x300, int(ui::DefaultButton2));
    prompts.expectMessage("Do You really want to delete this record", ui::Yes)
        .expectMessage("Record Deleted");
    click(&s, "cmddel");
    EXPECT_EQ(count("select count(*) from collcentre where code = 'C1'"), 0);
}

}  // namespace

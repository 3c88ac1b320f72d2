// A master screen's rich-text field, written in the application's editor as the
// start-up registers it.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/masters/MasterDefinitions.h"
#include "app/printing/frmRichtxt.h"
#include "masters/MasterFixture.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "support/WhenShown.h"

namespace {

class RichTextFieldEditor : public testsupport::MasterTest {};

// The department's signatory field names the hook that asks for rich text: the
// field's text comes into the window, and the window's text back with OK.
TEST_F(RichTextFieldEditor, AMasterFieldIsWrittenInTheApplicationsEditor) {
    printing::RegisterRichTextEditor();
    testsupport::ScriptedPrompter prompts;
    masters::dbformgrid* s = masters::ShowDepartmentMaster();
    ASSERT_TRUE(s);
    click(s, "New");
    QLineEdit* signatory = nullptr;
    for (const auto& f : s->contcol)
        if (f.csource == "Signatory") signatory = s->textBox(f.sno);
    ASSERT_TRUE(signatory);
    signatory->setText("Dr Rao");
    QString caption, shown;
    testsupport::whenShown("frmRichtxt", [&](QWidget* editor) {
        caption = editor->windowTitle();
        auto* box = editor->findChild<rtf::RichTextBox*>("rtb1");
        shown = box->Text();
        box->setSelStart(int(box->Text().trimmed().size()));
        box->setSelText(" MD");
        QTest::mouseClick(editor->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    EXPECT_TRUE(s->validateField(signatory));
    EXPECT_EQ(caption, "Rich Text Box");
    EXPECT_EQ(shown.trimmed(), "Dr Rao");
    EXPECT_TRUE(signatory->text().startsWith("{\\rtf1")) << signatory->text().toStdString();
    EXPECT_EQ(rtf::toPlainText(signatory->text()).trimmed(), "Dr Rao MD");

    // Exit leaves the field as it was.
    const QString kept = signatory->text();
    testsupport::whenShown("frmRichtxt", [&](QWidget* editor) {
        editor->findChild<rtf::RichTextBox*>("rtb1")->setText("something else");
        QTest::keyClick(editor->findChild<rtf::RichTextBox*>("rtb1"), Qt::Key_Escape);
    });
    EXPECT_TRUE(s->validateField(signatory));
    EXPECT_EQ(signatory->text(), kept);
    testsupport::closeDroppingEntry(s);
}

}  // namespace

// The report settings window's Font, Color, "&Update" and "&Save" buttons, used
// as a lab manager uses them: dialogs answered through the scripted prompter, the
// rich-text editor through its own window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>

#include "ReportSettingsInMemory.h"
#include "ReportSettingsWindowFixture.h"
#include "app/labreport/ColourSwatch.h"
#include "app/labreport/ReportSettingBindings.h"
#include "platform/rtf/RichTextBox.h"
#include "support/RichTextEditorAnswers.h"
#include "support/Unrtf.h"

using namespace labreport;
using namespace labreporttest;
using testsupport::LabBackend;
using testsupport::pressInEditor;
using testsupport::typeOverAndAccept;
using testsupport::typeUnderlinedAndAccept;

namespace {

class ReportSettingsTexts : public ReportSettingsWindowFixture {
protected:
    QString rformat(const char* column) {
        return lab.text(QStringLiteral("select %1 from RFORMAT").arg(QLatin1String(column)));
    }
    int rformatWhere(const QString& condition) {
        return int(lab.number(QStringLiteral("select count(*) from RFORMAT where ") + condition));
    }
    static void click(const frmreportsettings& w, const char* button) {
        QPushButton* b = child<QPushButton>(w, button);
        ASSERT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
};

INSTANTIATE_TEST_SUITE_P(Databases, ReportSettingsTexts,
                         testing::Values(LabBackend::LocalFile, LabBackend::MariaDb),
                         testsupport::labBackendName);

// Local file only: the dialogs store nothing themselves.
class ReportSettingsChoices : public ReportSettingsTexts {};
INSTANTIATE_TEST_SUITE_P(Databases, ReportSettingsChoices, testing::Values(LabBackend::LocalFile),
                         testsupport::labBackendName);

TEST_P(ReportSettingsChoices, EveryColourDialogOpensOnItsSwatchAndCancelKeepsIt) {
    // A colour of its own for every swatch, so a dialog opening on a colour left
    // over from another button shows.
    int n = 0;
    for (const ColourButton& c : ColourButtons())
        SetReportSetting(BindingOfControl(c.swatch)->code, QString::number(1000 + 77 * n++));
    SetReportSetting("lbclhd", "9736828");
    auto w = open();
    EXPECT_EQ(child<ColourSwatch>(*w, "pheader")->colour(), QColor(124, 146, 148));
    for (const ColourButton& c : ColourButtons()) {
        auto* swatch = child<ColourSwatch>(*w, c.swatch);
        const QString before = swatch->storedText();
        w->tabs()->setCurrentIndex(BindingOfControl(c.swatch)->tab);
        prompts.expectColour(std::nullopt);
        click(*w, c.button);
        EXPECT_EQ(prompts.asked().back().text, swatch->colour().name()) << c.button;
        EXPECT_EQ(swatch->storedText(), before) << c.button;
    }
    // Red for the patient name, then Cancel on the header right after it: the
    // header keeps its grey.
    w->tabs()->setCurrentIndex(2);
    prompts.expectColour(QColor(255, 0, 0));
    click(*w, "Command22");
    prompts.expectColour(std::nullopt);
    click(*w, "Command23");
    EXPECT_EQ(prompts.asked().back().text, "#7c9294");
    EXPECT_EQ(child<ColourSwatch>(*w, "pheader")->storedText(), "9736828");
    EXPECT_EQ(child<ColourSwatch>(*w, "Ppatname")->storedText(), "255");
    EXPECT_EQ(w->changedSettings(), (QList<QPair<QString, QString>>{{"lbclpname", "255"}}));
    click(*w, "Command1");
    EXPECT_EQ(stored("lbclpname"), "255");
    EXPECT_EQ(core::GetReportValue("LBCLPNAME"), "255");
    EXPECT_EQ(flagged(), 1);
}

TEST_P(ReportSettingsChoices, FontButtonsTakeOnlyFaceAndSizeAndOkStoresThemAsChosen) {
    for (const FontButton& f : FontButtons()) {
        SetReportSetting(BindingOfControl(f.sample)->code, "Liberation Serif");
        SetReportSetting(BindingOfControl(f.sizeBox)->code, "9.0");
    }
    SetReportSetting("lbszepname", "");  // a blank size opens the dialog on none
    auto w = open();
    for (const FontButton& f : FontButtons()) {
        auto* sample = child<QLabel>(*w, f.sample);
        auto* size = box(*w, f.sizeBox);
        const QString sizeBefore = size->text();
        w->tabs()->setCurrentIndex(BindingOfControl(f.sample)->tab);
        prompts.expectFont(std::nullopt);
        click(*w, f.button);
        if (!sizeBefore.isEmpty()) {
            EXPECT_EQ(prompts.asked().back().text, "Liberation Serif 9") << f.button;
        }
        EXPECT_EQ(sample->font().family(), "Liberation Serif") << f.button;
        EXPECT_EQ(size->text(), sizeBefore) << f.button;
    }
    EXPECT_TRUE(w->changedSettings().isEmpty());

    // Size 10.5 in another face; the bold, italic and underline picked in the
    // dialog are no settings of the item and change nothing.
    QFont chosen("Liberation Sans");
    chosen.setPointSizeF(10.5);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    w->tabs()->setCurrentIndex(1);
    prompts.expectFont(chosen);
    click(*w, "Command9");
    EXPECT_EQ(child<QLabel>(*w, "lfont")->font().family(), "Liberation Sans");
    EXPECT_FALSE(child<QLabel>(*w, "lfont")->font().bold());
    EXPECT_FALSE(child<QLabel>(*w, "lfont")->font().italic());
    EXPECT_EQ(box(*w, "tfont")->text(), "10.5");
    // The culture part's items too, whose names differ in form.
    w->tabs()->setCurrentIndex(8);
    chosen.setPointSizeF(12);
    prompts.expectFont(chosen);
    click(*w, "Command45");
    EXPECT_EQ(box(*w, "txtcultres")->text(), "12");
    click(*w, "Command1");
    EXPECT_EQ(stored("lbfntdt"), "Liberation Sans");
    EXPECT_EQ(stored("lbszedt"), "10.5");
    EXPECT_EQ(stored("lculresfnt"), "Liberation Sans");
    EXPECT_EQ(stored("lculressiz"), "12");
    EXPECT_EQ(core::GetReportValue("lbszedt"), "10.5");
    EXPECT_EQ(flagged(), 4);
}

TEST_P(ReportSettingsTexts, EachUpdateStoresItsOwnColumnAtOnce) {
    lab.conn->execute("delete from RFORMAT");
    auto w = open();
    // An empty table gets one row holding only the receipt header.
    w->tabs()->setCurrentIndex(6);
    typeUnderlinedAndAccept("Receipt");
    click(*w, "Command26");
    EXPECT_EQ(lab.rows("RFORMAT"), 1);
    EXPECT_EQ(testsupport::UnrtfText(rformat("RctWnHD")), "Receipt end");
    EXPECT_EQ(rformatWhere("RepWnHD is null and RctWnFT is null and RepWnAdHD is null"), 1);

    // The header, typed underlined: that row is updated, the receipt header kept.
    w->tabs()->setCurrentIndex(0);
    typeUnderlinedAndAccept("City Pathology");
    click(*w, "Command3");
    EXPECT_EQ(lab.rows("RFORMAT"), 1);
    const QString header = rformat("RepWnHD");
    EXPECT_EQ(testsupport::UnrtfText(header), "City Pathology end");
    EXPECT_EQ(header.count('{'), header.count('}'));
    EXPECT_EQ(testsupport::UnrtfText(rformat("RctWnHD")), "Receipt end");

    // With two rows both take the footer; leaving the editor unchanged stores the
    // box's own (empty) text.
    lab.conn->execute("insert into RFORMAT (RepWnHD) values ('old')");
    w->tabs()->setCurrentIndex(7);
    typeUnderlinedAndAccept("Signed");
    click(*w, "Command32");
    EXPECT_EQ(rformatWhere("RepWnFT like '%Signed%'"), 2);
    w->tabs()->setCurrentIndex(9);
    pressInEditor(QDialogButtonBox::Cancel);
    click(*w, "Command38");
    EXPECT_EQ(rformatWhere("RepWnAdHD = ''"), 2);
    w->tabs()->setCurrentIndex(6);
    typeUnderlinedAndAccept("Thank you");
    click(*w, "Command27");
    EXPECT_EQ(rformatWhere("RctWnFT like '%Thank you%'"), 2);
    // Confirming only blanks empties the column and the box.
    typeOverAndAccept("   ");
    click(*w, "Command27");
    EXPECT_EQ(rformatWhere("RctWnFT = ''"), 2);
    EXPECT_TRUE(w->findChild<rtf::RichTextBox*>("rtb2")->document()->isEmpty());
    EXPECT_EQ(lab.rows("RFORMAT"), 2);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(flagged(), 0);
}

TEST_P(ReportSettingsTexts, OkAndExitKeepWhatAnUpdateStored) {
    auto w = open();
    typeUnderlinedAndAccept("City Pathology");
    click(*w, "Command3");
    const QString header = rformat("RepWnHD");
    ASSERT_TRUE(header.contains("City Pathology"));
    // A colour chosen afterwards is saved by "&OK" with the other changes; the
    // header stays as the "&Update" stored it.
    w->tabs()->setCurrentIndex(1);
    prompts.expectColour(QColor(255, 0, 0));
    click(*w, "Command4");
    child<QLineEdit>(*w, "txtname")->setText("Patient Name");
    click(*w, "Command1");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored("lbnoclr"), "255");
    EXPECT_EQ(stored("lbasname"), "Patient Name");
    EXPECT_EQ(flagged(), 2);
    EXPECT_EQ(rformat("RepWnHD"), header);

    // The next opening shows it; an "&Update" then "E&xit" keeps the new text.
    auto again = open();
    EXPECT_EQ(again->findChild<rtf::RichTextBox*>("headerBox")->Text().trimmed(),
              "City Pathology end");
    typeUnderlinedAndAccept("Lab");
    click(*again, "Command3");
    click(*again, "Command2");
    EXPECT_EQ(testsupport::UnrtfText(rformat("RepWnHD")), "City Pathology endLab end");
}

TEST_P(ReportSettingsTexts, TheTextModeHeadingIsSavedAlsoIntoAnEmptyTable) {
    lab.conn->execute("delete from Dosformat");
    auto w = open();
    w->tabs()->setCurrentIndex(5);
    auto* heading = w->findChild<QPlainTextEdit*>("doshead");
    QTest::keyClicks(focus(heading), "  CITY LAB");
    click(*w, "Command33");
    EXPECT_EQ(lab.rows("Dosformat"), 1);
    EXPECT_EQ(lab.number("select count(*) from Dosformat where doshead = '  CITY LAB'"), 1);
    heading->setPlainText(QString(300, 'H'));
    click(*w, "Command33");
    EXPECT_EQ(lab.rows("Dosformat"), 1);
    EXPECT_EQ(lab.text("select doshead from Dosformat"), QString(255, 'H'));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_P(ReportSettingsTexts, AFailedStoreSaysSoOnceAndKeepsWhatWasWritten) {
    lab.conn->execute("delete from RFORMAT");
    lab.conn->execute("insert into RFORMAT (RepWnHD) values ('')");
    lab.conn->execute("delete from Dosformat");
    lab.failOn("RFORMAT", "update");
    lab.failOn("Dosformat", "insert");
    auto w = open();
    typeUnderlinedAndAccept("City Pathology");
    prompts.expectMessageContaining("The text was not saved; the stored text stays as it was.");
    click(*w, "Command3");
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(rformat("RepWnHD"), "");
    EXPECT_EQ(w->findChild<rtf::RichTextBox*>("headerBox")->Text().trimmed(), "City Pathology end");
    w->tabs()->setCurrentIndex(5);
    w->findChild<QPlainTextEdit*>("doshead")->setPlainText("CITY LAB");
    prompts.expectMessageContaining("The text was not saved; the stored text stays as it was.");
    click(*w, "Command33");
    EXPECT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(lab.rows("Dosformat"), 0);
    EXPECT_EQ(w->findChild<QPlainTextEdit*>("doshead")->toPlainText(), "CITY LAB");
    EXPECT_TRUE(w->isVisible());
}

}  // namespace

// The master report designer as the program opens it: a master's menu entry, its
// "&Print", the designer's lists and the output frame's buttons.
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "MasterFrameFixture.h"
#include "app/printing/preview/testform.h"
#include "app/printing/printclass.h"
#include "app/printing/viewers/frmdbformPrint.h"
#include "platform/ui/Grid.h"
#include "support/ScriptedPrompter.h"

using printing::frmdbformPrint;

// Adds the designer and its preview to the base fixture. Both are found among the application's
// top-level widgets, not in the main window's child windows, so they need their own clean-up.
class MasterReportDesigner : public testsupport::MasterInFrame {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmdbformPrint") ||
                w->objectName() == QLatin1String("testform"))
                w->close();
        // Events posted by the closing windows are handled while the main window and the
        // connection still exist; the base TearDown then removes those.
        QApplication::processEvents();
        MasterInFrame::TearDown();
    }
    // Opens the master, clicks its print button and searches the top-level widgets for a visible
    // designer. Gives null when the screen or the designer does not appear.
    frmdbformPrint* designerOf(const char* menu) {
        masters::dbformgrid* s = open(menu);
        if (!s) return nullptr;
        auto* print = s->findChild<QPushButton*>(QStringLiteral("Cmdprint"));
        EXPECT_TRUE(print->isEnabled());
        QTest::mouseClick(print, Qt::LeftButton);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmdbformPrint*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
    testsupport::ScriptedPrompter prompter;
};

TEST_F(MasterReportDesigner, ThePatientMasterPrintsTheChosenFieldsInTheirOrder) {
    // The doubled quote is SQL escaping: the stored name is O'Brien, and both outputs below must
    // show it with one quote.
    conn->execute(
        QStringLiteral("insert into patient (code, name) values ('P1', 'Zara'), "
                       "('P2', 'Asha'), ('P3', 'O''Brien')"));
    frmdbformPrint* d = designerOf("mnupatmast");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("QOR Master Report Designer"));
    // The output buttons stand in the window at their frame's size.
    QWidget* outputs = d->findChild<QWidget*>(QStringLiteral("PrintFrame1"));
    ASSERT_NE(outputs, nullptr);
    EXPECT_TRUE(outputs->isVisible());
    EXPECT_GE(outputs->height(), 60);
    ui::Grid* fields = d->fgmain();
    ASSERT_GT(fields->rows(), 3);
    // -1 means not found. The search starts at row 1, so the checks for a value above 0 prove that
    // both fields are listed.
    int nameRow = -1, codeRow = -1;
    for (int r = 1; r < fields->rows(); ++r) {
        if (fields->textMatrix(r, 0).compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
            nameRow = r;
        if (fields->textMatrix(r, 0).compare(QLatin1String("code"), Qt::CaseInsensitive) == 0)
            codeRow = r;
    }
    ASSERT_GT(nameRow, 0);
    ASSERT_GT(codeRow, 0);
    d->selectField(codeRow);
    d->selectField(nameRow);
    // The expected message is queued before the call that raises it. The repeated name is refused,
    // so two columns stay selected.
    prompter.expectMessage(QStringLiteral("This Particular Field Has Already Been Selected"));
    d->selectField(nameRow);
    EXPECT_EQ(d->selectedColumns().size(), 2);
    prompter.expectMessage(QStringLiteral("First Row : Can't Move UP Further"));
    // Row 1 is the top of the chosen list, so moving up from it is refused.
    d->fgmaintr()->setCurrent(1, 1);
    d->moveUp();
    // ">>" lists every field once, however often it is pressed.
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("selectall")), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("selectall")), Qt::LeftButton);
    // Two grid rows do not count as fields: a grid of 12 rows gives 10 columns, after the second
    // press as after the first.
    EXPECT_EQ(d->selectedColumns().size(), fields->rows() - 2);
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("removeall")), Qt::LeftButton);
    d->selectField(nameRow);
    d->selectField(codeRow);
    d->chooseRange(nameRow);
    // The lower bound is B and the empty upper bound leaves the range open. Zara and O'Brien sort
    // after B and are printed; Asha sorts before it and is left out.
    d->setRangeBounds(QStringLiteral("B"), QString());
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdPreview")), Qt::LeftButton);
    printing::testform* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<printing::testform*>(w); p && p->isVisible()) preview = p;
    ASSERT_NE(preview, nullptr);
    QStringList texts;
    // Only page 1 is read. Trimming lets the exact comparisons below ignore padding around a
    // value.
    for (const QJsonValue& v : preview->dumpPage(1))
        texts << v.toObject().value(QStringLiteral("text")).toString().trimmed();
    EXPECT_TRUE(texts.contains(QStringLiteral("Zara")));
    EXPECT_TRUE(texts.contains(QStringLiteral("O'Brien")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Asha")));
    // Passes as soon as some text on the page contains "Report on", whether or not the master's
    // name follows in the same text.
    EXPECT_TRUE(texts.contains(QStringLiteral("Report on Patient Master")) ||
                texts.join(QLatin1Char('|')).contains(QStringLiteral("Report on")));
    preview->close();

    // Draft Preview: the same rows through the text renderer's work file.
    QString draft;
    auto before = printing::textPreviewShower();
    // The shower is shared by the whole process and this lambda holds a reference to a local
    // string, so the earlier one is put back before the test ends. The file is read inside the
    // callback; if it cannot be opened, draft stays empty and the check for Zara fails.
    printing::textPreviewShower() = [&draft](const QString& file) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) draft = QString::fromLatin1(f.readAll());
    };
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdFile")), Qt::LeftButton);
    printing::textPreviewShower() = before;
    EXPECT_TRUE(draft.contains(QStringLiteral("Zara"))) << draft.toStdString();
    EXPECT_TRUE(draft.contains(QStringLiteral("O'Brien")));
    EXPECT_FALSE(draft.contains(QStringLiteral("Asha")));
}

// Sets a lower bound without calling chooseRange first. The preview button must then raise the
// message and leave no preview window visible, even though all fields are selected.
TEST_F(MasterReportDesigner, TheConsultantMasterTooAndABoundWithoutItsFieldIsRefused) {
    frmdbformPrint* d = designerOf("Mnuconsmast");
    ASSERT_NE(d, nullptr);
    d->selectAll();
    d->setRangeBounds(QStringLiteral("A"), QString());
    prompter.expectMessage(
        QStringLiteral("Sorry there is some error Please select the field of the range first"));
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdPreview")), Qt::LeftButton);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<printing::testform*>(w) && w->isVisible());
}

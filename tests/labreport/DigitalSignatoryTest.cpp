/*
 * Exercises the storing of a department's signature picture in two ways: directly through
 * SaveSignatureRow and ReadSignatureRow on both database backends, and through the
 * frmDigitalSignatory window on the local file. In the window tests the ScriptedPrompter must be
 * given its answers before the click that needs them, because the dialog comes up inside that
 * click. The checks then compare the controls, the window's result flags and the QV_DigtSign row,
 * which have to agree. Sizes are inches in the boxes and in the row, and pixels at 96 to the inch
 * in the preview.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "SignatureFixture.h"
#include "app/core/Logs.h"
#include "app/labreport/DigitalSignatures.h"
#include "app/labreport/frmDigitalSignatory.h"
#include "controls/numericbox/zvTextBox.h"

using namespace labreport;
using labreporttest::SignatureDatabase;
using testsupport::ScriptedPrompter;

namespace {

// A picture file of the given size and kind in the test's folder.
QString pictureFile(const testsupport::LabDatabase& lab, const QString& name, QSize size,
                    const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Draws a dark line that starts again at the top whenever x reaches a multiple of the height,
    // which keeps y inside the picture when it is wider than it is high.
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, x % size.height(), qRgb(0, 0, 128));
    // The resolution is what gives the picture a size in inches: 144 by 72 pixels come out as 1.5
    // by 0.75.
    image.setDotsPerMeterX(3780);  // 96 dots per inch
    image.setDotsPerMeterY(3780);
    const QString path = lab.folder.file(name);
    EXPECT_TRUE(image.save(path, format));
    return path;
}

// Transparent but for one opaque red pixel at (1, 1), so the size must be at least 2 by 2. Tests
// call it a second time to get the bytes they expect back, which relies on the same picture
// encoding to the same bytes.
QByteArray pngBytes(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    image.setPixel(1, 1, qRgba(255, 0, 0, 255));
    return SignatureBytes(image);
}

class SignatureStore : public testing::TestWithParam<testsupport::LabBackend> {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once and leaves db null. The test body is then not run,
        // but TearDown still is.
        if (!lab.open(GetParam())) GTEST_SKIP() << "no MariaDB server";
        db = std::make_unique<SignatureDatabase>(lab);
    }
    void TearDown() override { lab.close(); }
    testsupport::LabDatabase lab;
    std::unique_ptr<SignatureDatabase> db;
};

TEST_P(SignatureStore, PictureBytesComeBackByteEqualAndOneRowPerDepartment) {
    SignatureRow row;
    row.DeptCode = "HAE";
    row.ht = 0.75;
    row.wid = 1.5;
    row.IsStrechable = true;
    row.Digitalimage = pngBytes(QSize(300, 120));
    ASSERT_TRUE(row.Digitalimage.contains('\0')) << "the bytes must hold NULs to prove the blob";
    // With true the picture is written along with the other fields. Code is left empty here on
    // purpose, to see it filled from DeptCode.
    SaveSignatureRow(row, true);
    std::optional<SignatureRow> back = ReadSignatureRow("HAE");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Code, "HAE") << "a new row takes the department code";
    EXPECT_EQ(back->Digitalimage, row.Digitalimage);
    QBuffer buffer(&back->Digitalimage);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.read().size(), QSize(300, 120));
    EXPECT_TRUE(back->IsStrechable);

    // Saved again without a new picture: the same row, the stored picture kept.
    row.Code = back->Code;
    row.wid = 2;
    // An emptied picture together with false below means "unchanged", not "remove": the blob
    // written first has to survive this save.
    row.Digitalimage.clear();
    SaveSignatureRow(row, false);
    // The second save has to find the row of the first; an insert would make the count 2.
    EXPECT_EQ(db->count("select count(*) from QV_DigtSign"), 1);
    back = ReadSignatureRow("HAE");
    EXPECT_EQ(back->wid, 2);
    EXPECT_EQ(back->Digitalimage, pngBytes(QSize(300, 120)));
}

INSTANTIATE_TEST_SUITE_P(Databases, SignatureStore,
                         testing::Values(testsupport::LabBackend::LocalFile,
                                         testsupport::LabBackend::MariaDb),
                         testsupport::labBackendName);

// Drives the window itself, on the local file alone. The department row is made first because the
// signature belongs to it and deleting a signature changes a column of that row.
class DigitalSignatory : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lab.open(testsupport::LabBackend::LocalFile));
        db = std::make_unique<SignatureDatabase>(lab);
        db->dept("HAE", "Haematology");
    }
    void TearDown() override { lab.close(); }

    // The department code is set before show(), so that what the window loads on being shown is
    // that department's signature. The caller owns the window and may go on reading its flags
    // after it has closed itself.
    std::unique_ptr<frmDigitalSignatory> open(const QString& dcode = "HAE") {
        auto w = std::make_unique<frmDigitalSignatory>();
        w->dcode = dcode;
        w->show();
        return w;
    }
    // Looks a control up by type and object name, so a renamed or retyped control is reported here
    // under the name asked for.
    template <class T>
    static T* child(QWidget* w, const char* name) {
        auto* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(c) << name;
        return c;
    }
    // Gives the text as displayed, so callers compare the number's formatting too: "0.75" and
    // ".75" would differ.
    static QString box(QWidget* w, const char* name) { return child<zvTextBox>(w, name)->text(); }
    // QAbstractButton covers push buttons and radio buttons alike. The click is a real mouse
    // event, so the handlers run before this returns.
    static void click(QWidget* w, const char* name) {
        QTest::mouseClick(child<QAbstractButton>(w, name), Qt::LeftButton);
    }

    testsupport::LabDatabase lab;
    std::unique_ptr<SignatureDatabase> db;
};

TEST_F(DigitalSignatory, ANewSignatureTakesThePicturesOwnSizeAndIsStoredAsPng) {
    ScriptedPrompter prompts;
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Digital Signatory");
    EXPECT_TRUE(child<QLabel>(w.get(), "lblCode")->text().isEmpty());
    EXPECT_TRUE(child<QRadioButton>(w.get(), "optasitis")->isChecked());

    prompts.expectFile(ScriptedPrompter::Kind::OpenFile,
                       pictureFile(lab, "sign.bmp", QSize(144, 72), "BMP"));
    click(w.get(), "cmdPhoto");
    EXPECT_EQ(prompts.asked().back().title, "Find Digital Signature Photo");
    // The option is already checked, yet clicking it again is what fills the still unset size
    // boxes from the picture: 144 / 96 = 1.5 and 72 / 96 = 0.75.
    click(w.get(), "optasitis");
    EXPECT_EQ(box(w.get(), "zvlentwid"), "1.5");
    EXPECT_EQ(box(w.get(), "zvlenht"), "0.75");
    EXPECT_EQ(w->pictureSize(), QSize(144, 72));
    // Later choices of "As It Is" leave a typed size alone.
    child<zvTextBox>(w.get(), "zvlentwid")->setText("3");
    click(w.get(), "optStrech");
    click(w.get(), "optasitis");
    EXPECT_EQ(box(w.get(), "zvlentwid"), "3");
    // 3 inches * 96 = 288 pixels wide, while the height stays at 0.75 * 96 = 72.
    EXPECT_EQ(w->pictureSize(), QSize(288, 72)) << "the preview follows the size boxes";

    prompts.expectMessage("Data Saved");
    click(w.get(), "cmdsave");
    EXPECT_FALSE(w->isVisible());
    // quit tells the opener that nothing was stored, so it must be false after a save.
    EXPECT_FALSE(w->quit);
    EXPECT_EQ(db->value("select Code from QV_DigtSign where DeptCode = 'HAE'").trimmed(), "HAE");
    EXPECT_EQ(db->value("select wid from QV_DigtSign").toDouble(), 3);
    EXPECT_EQ(db->value("select IsStrechable from QV_DigtSign").toDouble(), 0);
    const QByteArray stored = ReadSignatureRow("HAE")->Digitalimage;
    // The escape ends after 89 because P is not a hexadecimal digit; the literal is one byte
    // followed by "PNG".
    EXPECT_TRUE(stored.startsWith("\x89PNG")) << "a bitmap is stored as PNG";
    // The typed width of 3 inches changes the wid column only; the stored picture keeps its own
    // pixels.
    EXPECT_EQ(QImage::fromData(stored).size(), QSize(144, 72));
    // Nothing was written beside the program or in the working folder.
    EXPECT_FALSE(QFile::exists("pict"));
    EXPECT_FALSE(QFile::exists(lab.folder.file("pict")));
}

TEST_F(DigitalSignatory, AStoredSignatureReopensAsSaved) {
    SignatureRow row;
    row.DeptCode = "HAE";
    row.lft = 0.25;
    row.tp = 0.1;
    row.ht = 0.5;
    row.wid = 1;
    row.IsStrechable = true;
    row.Digitalimage = pngBytes(QSize(40, 20));
    SaveSignatureRow(row, true);
    ScriptedPrompter prompts;
    auto w = open();
    EXPECT_EQ(child<QLabel>(w.get(), "lblCode")->text(), "HAE");
    EXPECT_EQ(box(w.get(), "zvleft"), "0.25");
    EXPECT_EQ(box(w.get(), "zvlentop"), "0.1");
    EXPECT_TRUE(child<QRadioButton>(w.get(), "optStrech")->isChecked());
    // The preview comes from the stored inches and not from the picture's 40 by 20 pixels: 1 * 96
    // by 0.5 * 96.
    EXPECT_EQ(w->pictureSize(), QSize(96, 48));
    // The two placement choices would change no printed report: not offered.
    EXPECT_FALSE(w->findChild<QWidget*>("Optwithsignatory"));
    EXPECT_FALSE(w->findChild<QWidget*>("optlastofreport"));

    // Exit stores nothing and tells the opener so.
    child<zvTextBox>(w.get(), "zvlentwid")->setText("2");
    click(w.get(), "cmdcancel");
    EXPECT_TRUE(w->quit);
    EXPECT_TRUE(w->ISSTRECH);
    // The 2 typed before leaving was never written.
    EXPECT_EQ(ReadSignatureRow("HAE")->wid, 1);
}

TEST_F(DigitalSignatory, OnlyRasterPicturesAreTaken) {
    QFile empty(lab.folder.file("empty.jpg"));
    // Opening for writing creates the file, and closing it at once leaves it with no bytes.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile wmf(lab.folder.file("sign.wmf"));
    ASSERT_TRUE(wmf.open(QIODevice::WriteOnly));
    wmf.write(QByteArray::fromHex("d7cdc69a0000000000000010000800000000a0b30000"));
    wmf.close();
    // Three different ways to fail, each with its own message: a file without content, a file of a
    // kind that is refused, and a path where no file was made.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {lab.folder.file("empty.jpg"), "Error while opening the file"},
        {lab.folder.file("sign.wmf"),
         "This picture cannot be stored as a signature: choose a GIF, JPEG, BMP or PNG picture."},
        {lab.folder.file("missing.gif"), "The file cannot be opened: No such file or directory"},
    };
    // Each case gets a fresh prompter and window. The window is declared second and so destroyed
    // first, while the prompter still exists.
    for (const auto& c : cases) {
        ScriptedPrompter prompts;
        auto w = open();
        prompts.expectFile(ScriptedPrompter::Kind::OpenFile, c.path);
        prompts.expectMessage(c.message);
        click(w.get(), "cmdPhoto");
        // "File Name" is the label's text while no picture is chosen; a refused file must not
        // leave its name there.
        EXPECT_EQ(child<QLabel>(w.get(), "lblPhoto")->text(), "File Name") << c.path.toStdString();
        // Saved now, the row carries no picture.
        prompts.expectMessage("Data Saved");
        click(w.get(), "cmdsave");
        EXPECT_TRUE(db->value("select Digitalimage from QV_DigtSign").isEmpty())
            << c.path.toStdString();
        // Without this the next case would open the row just saved instead of starting a new
        // signature.
        db->conn().execute("delete from QV_DigtSign");
    }
}

TEST_F(DigitalSignatory, SizeBoxesTakeNumbersOnly) {
    ScriptedPrompter prompts;
    auto w = open();
    for (const char* name : {"zvleft", "zvlentop", "zvlentwid", "zvlenht"})
        EXPECT_EQ(box(w.get(), name), "0") << name << ": a new signature starts at 0";
    auto* left = child<zvTextBox>(w.get(), "zvleft");
    // Selecting the text first lets the first key replace the initial 0 instead of being added to
    // it.
    left->textBox()->selectAll();
    // The letters are dropped one by one as they are typed and the rest is kept: "1.a5x" becomes
    // "1.5". The minus sign below is refused with a message instead.
    QTest::keyClicks(left->textBox(), "1.a5x");
    EXPECT_EQ(left->text(), "1.5");
    prompts.expectMessage("A negative number cannot be entered here.");
    QTest::keyClicks(left->textBox(), "-");
    EXPECT_EQ(left->text(), "1.5");
}

TEST_F(DigitalSignatory, DeleteAsksAndTakesTheDepartmentsMarkAway) {
    SignatureRow row;
    row.DeptCode = "HAE";
    row.Digitalimage = pngBytes(QSize(10, 10));
    SaveSignatureRow(row, true);
    ScriptedPrompter prompts;
    auto w = open();
    // The first answer is No, which must leave both the window and the row as they were.
    prompts.expectMessage("Do you want to delete Digital Signature Settings ? ", ui::No);
    click(w.get(), "cmdDelete");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(db->count("select count(*) from QV_DigtSign"), 1);

    prompts.expectMessage("Do you want to delete Digital Signature Settings ? ", ui::Yes);
    // Queued after the question because it appears after the question has been answered.
    prompts.expectMessage("Data Deleted Successfully");
    click(w.get(), "cmdDelete");
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->deleted);
    EXPECT_FALSE(w->quit);
    EXPECT_EQ(db->count("select count(*) from QV_DigtSign"), 0);
    // The mark on the department has to go together with the row, or the department would still
    // claim a signature.
    EXPECT_EQ(db->value("select hasdigtsign from dept where code = 'HAE'").toDouble(), 0);
}

TEST_F(DigitalSignatory, AFailedSaveKeepsTheStoredRowAndSaysSo) {
    SignatureRow row;
    row.DeptCode = "HAE";
    row.wid = 1;
    row.Digitalimage = pngBytes(QSize(10, 10));
    SaveSignatureRow(row, true);
    // Set after the first save, so the row to be protected is already there. Since that row
    // exists, the window's save is an update and meets the failure.
    lab.failOn("QV_DigtSign", "update");
    ScriptedPrompter prompts;
    auto w = open();
    prompts.expectFile(ScriptedPrompter::Kind::OpenFile,
                       pictureFile(lab, "new.png", QSize(50, 20), "PNG"));
    click(w.get(), "cmdPhoto");
    child<zvTextBox>(w.get(), "zvlentwid")->setText("4");
    // The refused statement, picture bytes and all, goes to the error log alone.
    prompts.expectMessage(
        "Error in saving Image || The database reported an error. The details are in the error "
        "log " +
        core::ErrorLogPath() + ".");
    click(w.get(), "cmdsave");
    EXPECT_TRUE(w->isVisible()) << "the window stays open with what was chosen";
    // A failed save counts as nothing stored, so the flag reads the same as after Exit.
    EXPECT_TRUE(w->quit);
    // Neither the typed width of 4 nor the new 50 by 20 picture may have reached the row, not even
    // one without the other.
    EXPECT_EQ(ReadSignatureRow("HAE")->wid, 1);
    EXPECT_EQ(ReadSignatureRow("HAE")->Digitalimage, pngBytes(QSize(10, 10)));
}

}  // namespace

// The two hidden forms that turn RTF into plain text.
#include <gtest/gtest.h>

#include <QTimer>

#include "app/printing/RtfFormat.h"
#include "app/printing/frmGetTextfromRTF.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"

namespace {

// Covers the conversions that matter for plain text: \par becomes CR LF, \tab a tab, and \'e9 the
// letter é of code page 1252. Font table and formatting codes must leave nothing behind.
const QString kHeader = QStringLiteral(
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 Arial;}})"
    R"(\viewkind4\uc1\pard\qc\b\f0\fs28 City Lab\b0\fs20\par Caf\'e9 Road\tab 12\par})");
const QString kHeaderText = QStringLiteral(u"City Lab\r\nCafé Road\t12\r\n");

// QChar::isSpace also holds for CR, LF and tabs, so text made only of line breaks counts as having
// nothing visible, as does an empty string.
bool hasVisibleCharacters(const QString& s) {
    for (QChar c : s)
        if (!c.isSpace()) return true;
    return false;
}

TEST(RtfFormat, HoldsOneHiddenBoxThatGivesThePlainText) {
    printing::RtfFormat form;
    EXPECT_FALSE(form.isVisible());
    auto* box = form.findChild<rtf::RichTextBox*>(QStringLiteral("RT1"));
    ASSERT_NE(box, nullptr);
    box->setTextRTF(kHeader);
    EXPECT_EQ(box->Text(), kHeaderText);
    // The plain function gives the same text without a form.
    EXPECT_EQ(rtf::toPlainText(kHeader), kHeaderText);
}

TEST(frmGetTextfromRTF, ModelessShowHasTheTextReadyAndStaysHidden) {
    printing::frmGetTextfromRTF form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Form2"));
    ASSERT_NE(form.findChild<rtf::RichTextBox*>(QStringLiteral("RichTextBox1")), nullptr);
    // The input has to be set before Show, which does the conversion and leaves the result in
    // ipRetTXT.
    form.ipRTFText = kHeader;
    form.Show(0);
    EXPECT_EQ(form.ipRetTXT, kHeaderText);
    EXPECT_FALSE(form.isVisible());
}

TEST(frmGetTextfromRTF, EmptyOrFormattingOnlyTextGivesNoVisibleCharacters) {
    for (const QString& in :
         {QString(),
          QStringLiteral(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\pard\f0\fs20\b\par\par })")}) {
        printing::frmGetTextfromRTF form;
        form.ipRTFText = in;
        // The second input holds two \par, so the result may contain line breaks; only visible
        // characters are ruled out.
        form.Show(1);
        EXPECT_FALSE(hasVisibleCharacters(form.ipRetTXT)) << in.toStdString();
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(frmGetTextfromRTF, AModalShowThroughQtReturnsOnItsOwn) {
    printing::frmGetTextfromRTF form;
    form.ipRTFText = kHeader;
    // Should the window ever stay up, the test fails instead of waiting.
    bool forced = false;
    // The form is the timer's context object, so the callback is dropped if the form is gone
    // before the five seconds are over.
    QTimer::singleShot(5000, &form, [&] {
        forced = true;
        form.done(0);
    });
    // exec runs its own event loop and returns only when the form ends itself or the timer above
    // forces it.
    form.exec();
    EXPECT_FALSE(forced);
    EXPECT_EQ(form.ipRetTXT, kHeaderText);
    EXPECT_FALSE(form.isVisible());
}

}  // namespace

#pragma once
// The program's rich-text editor answered as a user answers it.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "platform/rtf/RichTextBox.h"
#include "support/WhenShown.h"

namespace labreporttest {

// When the editor ("frmRichtxt") opens: a word typed underlined at the end, then
// " end" plain, then OK.
inline void typeUnderlinedAndAccept(const QString& word) {
    testsupport::whenShown("frmRichtxt", [word](QWidget* d) {
        auto* box = d->findChild<rtf::RichTextBox*>("RichTextBox1");
        ASSERT_NE(box, nullptr);
        QTextCursor c = box->textCursor();
        c.movePosition(QTextCursor::End);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        c.insertText(word, underlined);
        c.insertText(QStringLiteral(" end"), QTextCharFormat());
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
}

// When the editor opens: its text replaced by `text` typed as the user types it,
// then OK.
inline void typeOverAndAccept(const QString& text) {
    testsupport::whenShown("frmRichtxt", [text](QWidget* d) {
        auto* box = d->findChild<rtf::RichTextBox*>("RichTextBox1");
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
}

// When the editor opens: its own button `which` (Ok or Cancel) pressed unchanged.
inline void pressInEditor(QDialogButtonBox::StandardButton which) {
    testsupport::whenShown("frmRichtxt", [which](QWidget* d) {
        QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    });
}

}  // namespace labreporttest

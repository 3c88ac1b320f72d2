#pragma once
// The program's rich-text editor answered as a user answers it.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "platform/rtf/RichTextBox.h"
#include "support/WhenShown.h"

namespace testsupport {

// The editor's text box: rtb1 in the application's editor, RichTextBox1 in the
// plain one of a program that registered none.
inline rtf::RichTextBox* editorBox(QWidget* d) {
    if (auto* box = d->findChild<rtf::RichTextBox*>("rtb1")) return box;
    return d->findChild<rtf::RichTextBox*>("RichTextBox1");
}

// Its OK or Exit.
inline void leaveEditor(QWidget* d, QDialogButtonBox::StandardButton which) {
    if (auto* own =
            d->findChild<QPushButton*>(which == QDialogButtonBox::Ok ? "cmdok" : "cmdcancel")) {
        QTest::mouseClick(own, Qt::LeftButton);
        return;
    }
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

// When the editor ("frmRichtxt") opens: a word typed underlined at the end, then
// " end" plain, then OK.
inline void typeUnderlinedAndAccept(const QString& word) {
    whenShown("frmRichtxt", [word](QWidget* d) {
        auto* box = editorBox(d);
        ASSERT_NE(box, nullptr);
        QTextCursor c = box->textCursor();
        c.movePosition(QTextCursor::End);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        c.insertText(word, underlined);
        c.insertText(QStringLiteral(" end"), QTextCharFormat());
        leaveEditor(d, QDialogButtonBox::Ok);
    });
}

// When the editor opens: its text replaced by `text` typed as the user types it,
// then OK.
inline void typeOverAndAccept(const QString& text) {
    whenShown("frmRichtxt", [text](QWidget* d) {
        auto* box = editorBox(d);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        leaveEditor(d, QDialogButtonBox::Ok);
    });
}

// The editor's next openings, one after the other: each one's text replaced by the
// next of `texts` typed, then OK; each one's title kept in `titles`.
inline void typeOverInTurn(QStringList texts, QStringList* titles) {
    if (texts.isEmpty()) return;
    whenShown("frmRichtxt", [texts, titles](QWidget* d) mutable {
        if (titles) *titles << d->windowTitle();
        const QString text = texts.takeFirst();
        typeOverInTurn(texts, titles);
        auto* box = editorBox(d);
        ASSERT_NE(box, nullptr);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        leaveEditor(d, QDialogButtonBox::Ok);
    });
}

// When the editor opens: its own button `which` (Ok or Cancel) pressed unchanged.
inline void pressInEditor(QDialogButtonBox::StandardButton which) {
    whenShown("frmRichtxt", [which](QWidget* d) { leaveEditor(d, which); });
}

}  // namespace testsupport

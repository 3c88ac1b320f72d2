// Find, replace and the spell check of the editor.
#include <QCheckBox>
#include <QLineEdit>
#include <QTextCursor>

#include "SpellDictionary.h"
#include "frmRichtxt.h"
#include "platform/base/Error.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/ui/Prompter.h"

namespace printing {

void frmRichtxt::cmdfind_Click() {
    // Behind the selection; from the start again only when the selection or the
    // caret ends at the very end of the text.
    int findpos = rtb1->SelStart() + rtb1->SelLength();
    // With 3 characters selected at 5 the search starts at 8; in a text 8 characters long it
    // starts at 0 instead.
    if (findpos == rtb1->Text().size()) findpos = 0;
    int options = 0;
    if (Check2->isChecked()) options |= 2;
    if (Check1->isChecked()) options |= 4;
    rtb1->Find(txtfind->text(), findpos, -1, options);
    rtb1->setFocus();
}

// Replaces what is selected now and does not search on. An empty replacement is refused, and
// without a selection the text stays as it is.
void frmRichtxt::cmdreplace_Click() {
    if (txtreplace->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Please enter text to be replaced with."));
        txtreplace->setFocus();
        return;
    }
    if (rtb1->SelLength() > 0) rtb1->setSelText(txtreplace->text());
}

// The word positions come from a copy of the text taken before the loop. They stay valid because
// the loop changes formats and not letters; an edit of the text in here would shift w.start for
// the words that follow.
void frmRichtxt::cmdspell_Click() {
    try {
        SpellDictionary dictionary;
        const QString work = rtb1->Text();
        for (const SpellWord& w : SpellWords(work)) {
            if (dictionary.knows(w.word)) continue;
            rtb1->setSelStart(int(w.start));
            rtb1->setSelLength(int(w.word.size()));
            rtb1->setFocus();
            // Each letter's own format, to be put back whatever the answer.
            QTextCursor c = rtb1->textCursor();
            const int from = c.selectionStart(), to = c.selectionEnd();
            std::vector<QTextCharFormat> formats;
            for (int p = from; p < to; ++p) {
                QTextCursor one(rtb1->document());
                one.setPosition(p);
                // charFormat() reports the character before the cursor, so the cursor ends at p +
                // 1 to read the letter at p.
                one.setPosition(p + 1, QTextCursor::KeepAnchor);
                formats.push_back(one.charFormat());
            }
            rtb1->setSelColor(QColor(255, 0, 0));
            const ui::Answer answer = ui::msgBox(
                QStringLiteral("Word ") + w.word.toUpper() +
                    QStringLiteral(" is not in the dictionary, do you want to add it now."),
                ui::YesNo);
            for (int p = from; p < to; ++p) {
                QTextCursor one(rtb1->document());
                one.setPosition(p);
                one.setPosition(p + 1, QTextCursor::KeepAnchor);
                // Sets the whole format, which also takes the red away. For a word from 10 to 14,
                // the letter at 12 gets formats[2].
                one.setCharFormat(formats[size_t(p - from)]);
            }
            // The formats are back before the word is added, so an error from add leaves no red
            // behind.
            if (answer == ui::Yes && !dictionary.add(w.word)) {
                ui::msgBox(QStringLiteral("Word ") + w.word.toUpper() +
                           QStringLiteral(" is longer than the dictionary holds (%1 letters); it "
                                          "is not added.")
                               .arg(SpellDictionary::kWordWidth));
            }
        }
    } catch (const base::Error& e) {
        ui::msgBox(e.description(), ui::Critical);
        // Leaves before the completion message, which would be untrue for a check that broke off.
        return;
    }
    ui::msgBox(QStringLiteral("SPELL CHECK COMPLETE    "));
}

}  // namespace printing

// The underline rewrite of the editors' texts against what two readers find in
// them: the project's own and an independent one.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include "app/masters/RichTextEditing.h"
#include "platform/rtf/Reader.h"
#include "platform/rtf/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "support/QtPrint.h"
#include "support/Unrtf.h"

namespace {

// The text as a reader finds it, every underlined stretch in [brackets].
QString underlinesByOurReader(const QString& rtfText) {
    // The result is one line in which a change of underlining shows as a bracket, so two texts can
    // be compared with a plain string comparison.
    QTextDocument doc;
    rtf::Reader::read(rtf::bytesOf(rtfText), doc);
    QString out;
    bool on = false;
    // A paragraph break becomes "|", so text that slips into another paragraph shows up as a
    // difference.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b != doc.begin()) out += QLatin1Char('|');
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            for (QChar c : f.text()) {
                // A blank counts as not underlined: "b c" underlined throughout reads "[b] [c]".
                // Texts that differ only in whether a blank beside a word is underlined therefore
                // compare equal.
                const bool ul = f.charFormat().fontUnderline() && c != QLatin1Char(' ');
                // The bracket goes before the character at which the state changes. The state
                // outlives fragments and paragraphs, so underlining that runs over a paragraph
                // break gives "[a|b]".
                if (ul != on) out += ul ? QLatin1Char('[') : QLatin1Char(']');
                on = ul;
                out += c;
            }
        }
    }
    if (on) out += QLatin1Char(']');
    return out.simplified();
}

QString underlinesByUnrtf(const QString& rtfText) {
    QString html = testsupport::UnrtfHtml(rtfText);
    // The lookahead spares just <u> and </u>. A tag such as <ul> is still removed, because the "u"
    // must be followed by ">".
    static const QRegularExpression otherTags(QStringLiteral("<(?!/?u>)[^>]*>"));
    html.remove(otherTags);
    html.replace(QLatin1String("<u>"), QLatin1String("["))
        .replace(QLatin1String("</u>"), QLatin1String("]"));
    // Other tags are gone by now, so "][" means underlining that goes straight on: "[a][b]"
    // becomes "[ab]".
    html.remove(QLatin1String("]["));
    html.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    return html.simplified();
}

bool balanced(const QString& rtfText) {
    int depth = 0;
    for (qsizetype i = 0; i < rtfText.size(); ++i) {
        if (rtfText[i] == QLatin1Char('\\')) {
            ++i;  // an escaped brace or backslash is text
            continue;
        }
        if (rtfText[i] == QLatin1Char('{')) ++depth;
        // The depth drops only on a closing brace, since && stops before the decrement otherwise.
        // Returning below zero catches "}{", whose count would end at 0.
        if (rtfText[i] == QLatin1Char('}') && --depth < 0) return false;
    }
    return depth == 0;
}

QString writersOwnText() {
    rtf::RichTextBox box;
    box.setText(QStringLiteral("plain under bold"));
    // Offsets count from 0: 6 with length 5 is "under", 12 with length 4 is "bold". The selection
    // must be set before the format that applies to it.
    box.setSelStart(6);
    box.setSelLength(5);
    box.setSelUnderline(true);
    box.setSelStart(12);
    box.setSelLength(4);
    box.setSelBold(true);
    return box.TextRTF();
}

TEST(RichTextUnderline, EveryTextComesOutBalancedWithTheSameUnderlines) {
    const QString texts[] = {
        QStringLiteral(R"({\rtf1\ansi a \ul b c\ul0  d \ulnone e})"),        // ended by \ul0
        QStringLiteral(R"({\rtf1\ansi a \ul b\plain  c \ul d\ulnone  e})"),  // by \plain
        QStringLiteral(R"({\rtf1\ansi a {\ul b} c \ul d\ulnone  e})"),       // by its group's end
        QStringLiteral(R"({\rtf1\ansi {\b x \ul y\ulnone  z} w})"),          // inside bold
        QStringLiteral(R"({\rtf1\ansi \ul a\par b \ul c\ulnone  d\par})"),   // one end for two
        QStringLiteral(R"({\rtf1\ansi {\ul a} b \ul c\ulnone  d \ul e\ulnone  f})"),
        QStringLiteral(R"({\rtf1\ansi a\ulnone  b \\ul \{c\} \ul d\ulnone  e})"),  // escapes
        writersOwnText(),
    };
    for (const QString& in : texts) {
        const QString out = masters::FixRtfUnderline(in);
        SCOPED_TRACE(in.toStdString() + "\n -> " + out.toStdString());
        EXPECT_TRUE(balanced(out));
        EXPECT_EQ(underlinesByOurReader(out), underlinesByOurReader(in));
        EXPECT_EQ(underlinesByUnrtf(out), underlinesByUnrtf(in));
        // Rewriting again changes nothing a reader finds.
        EXPECT_EQ(underlinesByOurReader(masters::FixRtfUnderline(out)), underlinesByOurReader(in));
    }
}

}  // namespace

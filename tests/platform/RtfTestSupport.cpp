/*
 * Flattens a QTextDocument into formatting runs that tests compare with ==, and reduces plain text
 * to a form in which two RTF readers can agree. runsOf uses the same operator== to join
 * neighbouring fragments, so a field added to the comparison also changes how runs are split.
 * unrtfText puts the bytes through the external program and ends in comparable, so the text on the
 * other side of a check must go through comparable as well. Ask haveUnrtf first: without the
 * program unrtfText returns an empty string, which looks like a document without text.
 */
#include "RtfTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextFragment>
#include <cmath>

#include "platform/base/CodePage.h"

namespace rtftest {

// Sizes may differ by less than 0.01 point, so rounding in floating-point values does not split or
// fail a run; the other fields must match exactly.
bool Run::operator==(const Run& o) const {
    return text == o.text && font == o.font && std::abs(size - o.size) < 0.01 && bold == o.bold &&
           italic == o.italic && underline == o.underline && strike == o.strike &&
           colour == o.colour && align == o.align && left == o.left && first == o.first;
}

std::ostream& operator<<(std::ostream& os, const Run& r) {
    os << '"' << r.text.toStdString() << "\" " << r.font.toStdString() << ' ' << r.size
       << (r.bold ? " b" : "") << (r.italic ? " i" : "") << (r.underline ? " ul" : "")
       << (r.strike ? " strike" : "");
    if (r.colour.isValid()) os << ' ' << r.colour.name().toStdString();
    if (r.text == "\n") os << " align " << r.align << " li " << r.left << " fi " << r.first;
    return os;
}

std::vector<Run> runsOf(const QTextDocument& doc) {
    std::vector<Run> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        {
            Run p;
            p.text = QStringLiteral("\n");
            Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
            p.align = (a & Qt::AlignRight)     ? 1
                      : (a & Qt::AlignHCenter) ? 2
                      : (a & Qt::AlignJustify) ? 3
                                               : 0;
            // Margins are held in pixels of 15 twips. Rounding restores the whole number: 567
            // twips are 37.8 pixels, and 37.8 * 15 gives 567 again.
            p.left = int(std::lround(b.blockFormat().leftMargin() * 15));
            p.first = int(std::lround(b.blockFormat().textIndent() * 15));
            // The first paragraph gets a run only if its alignment or an indent differs from the
            // defaults.
            if (b != doc.begin())
                out.push_back(p);
            else if (p.align || p.left || p.first)
                out.push_back(p);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment f = it.fragment();
            QTextCharFormat cf = f.charFormat();
            Run r;
            if (cf.isImageFormat()) {
                Run p;
                p.text = QStringLiteral("[picture]");
                out.push_back(p);
                continue;
            }
            r.text = f.text();
            QStringList fam = cf.fontFamilies().toStringList();
            r.font = fam.isEmpty() ? QString() : fam.first();
            r.size = cf.fontPointSize();
            r.bold = cf.fontWeight() >= QFont::DemiBold;
            r.italic = cf.fontItalic();
            r.underline = cf.fontUnderline();
            r.strike = cf.fontStrikeOut();
            // No brush means no colour was set; r.colour then stays invalid.
            if (cf.foreground().style() != Qt::NoBrush) r.colour = cf.foreground().color();
            Run* last = out.empty() ? nullptr : &out.back();
            if (last && last->text != "\n" && !cf.isImageFormat() && last->text != "[picture]") {
                // With the text made equal, == compares the formatting alone. Differences that Run
                // has no field for vanish here: a superscript "3" behind body text of the same
                // font joins that text.
                Run probe = r;
                probe.text = last->text;
                if (probe == *last) {
                    last->text += r.text;
                    continue;
                }
            }
            out.push_back(r);
        }
    }
    return out;
}

bool haveUnrtf() {
    return !QStandardPaths::findExecutable(QStringLiteral("unrtf")).isEmpty();
}

QString unrtfText(const QByteArray& rtf) {
    if (!haveUnrtf()) return {};
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("in.rtf")));
    f.open(QIODevice::WriteOnly);
    f.write(rtf);
    // Closing flushes the bytes to disk before unrtf opens the file; the directory goes away when
    // dir leaves scope.
    f.close();
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral("unrtf"),
            {QStringLiteral("--nopict"), QStringLiteral("--text"), f.fileName()});
    p.waitForFinished(30000);
    // unrtf writes Windows-1252 bytes; its banner lines start with "###", and a
    // line of dashes ends the banner.
    QString out = base::CodePage::decode(p.readAllStandardOutput(), 1252);
    QStringList lines = out.split(QLatin1Char('\n'));
    QStringList kept;
    // Lines are dropped up to and including the first row of dashes; without such a row nothing is
    // kept.
    bool body = false;
    for (const QString& l : lines) {
        if (!body) {
            if (l.startsWith(QLatin1String("-----"))) body = true;
            continue;
        }
        // unrtf notes pictures inline, after the text of their line.
        kept << l.left(l.indexOf(QLatin1String("###")));
    }
    return comparable(kept.join(QLatin1Char(' ')));
}

QString comparable(const QString& plain) {
    QString out;
    bool blank = false;
    for (QChar c : plain) {
        if (c.isSpace()) {
            blank = true;
            continue;
        }
        // unrtf's text mode maps the upper half of the code page to other bytes
        // (the euro sign, quotes, dashes): only letters, digits and ASCII compare.
        // Beyond the code page a reader without Unicode shows the fallback "?".
        const char16_t u = base::CodePage::encode1252(c.unicode()) < 0 ? u'?' : c.unicode();
        const bool ascii = u >= 0x21 && u < 0x7F;
        const bool latinLetter = u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7;
        if (!ascii && !latinLetter) continue;
        // The blank is written only before the next kept character, so none stands at either end,
        // and a dropped character between blanks leaves one: "15 – 1" becomes "15 1".
        if (blank && !out.isEmpty()) out += QLatin1Char(' ');
        blank = false;
        out += QChar(u);
    }
    return out;
}

QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(CORV_RTF_DATA "/") + QLatin1String(name));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace rtftest

/*
 * Turns a document, or a range of it, into RTF bytes. Output::run walks the paragraphs and their
 * runs: paragraph() writes the paragraph's format, stateOf() and switchTo() write what changes
 * between runs, and text() and picture() write the content. The body is gathered first, because
 * fonts and colours are numbered as they are met, and their tables, which stand before it, are
 * complete only once the walk is over. An Output therefore serves one call of run.
 */
#include "Writer.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QUrl>
#include <cmath>

#include "Rtf.h"
#include "SymbolFonts.h"
#include "platform/base/CodePage.h"

namespace rtf {

namespace {

bool isSymbolFont(const QString& family) {
    static const QStringList symbols = {QStringLiteral("Symbol"), QStringLiteral("Wingdings"),
                                        QStringLiteral("Wingdings 2"),
                                        QStringLiteral("Wingdings 3"), QStringLiteral("Webdings")};
    return symbols.contains(family, Qt::CaseInsensitive);
}

struct RunState {
    int font = -1;
    // RTF's own default, 12 points, so a first run of that size writes no \fs.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;
    // 1 is superscript, 2 subscript, 0 neither.
    int vertical = 0;
};

class Output {
public:
    explicit Output(const QTextDocument& doc) : doc_(doc) {}

    QByteArray run(int from, int to);

private:
    int fontIndex(const QString& family);
    int colourIndex(const QColor& c);
    RunState stateOf(const QTextCharFormat& f);
    void switchTo(const RunState& s);
    void word(const char* w, int param) {
        body_ += '\\';
        body_ += w;
        body_ += QByteArray::number(param);
        pendingSpace_ = true;
    }
    void word(const char* w) {
        body_ += '\\';
        body_ += w;
        pendingSpace_ = true;
    }
    void text(const QString& s, bool symbol);
    void picture(const QTextImageFormat& f);
    void paragraph(const QTextBlock& block);
    void bulletText();
    static int twips(double px) { return int(std::lround(px * kTwipsPerPixel)); }

    const QTextDocument& doc_;
    QStringList fonts_;
    QList<QColor> colours_;
    RunState cur_;
    bool symbol_ = false;
    QByteArray body_;
    // Set after a control word, whose end must be marked before plain text: without the space,
    // "\b" and "old" would read as "\bold".
    bool pendingSpace_ = false;
    qsizetype lineStart_ = 0;
};

// Entries are only appended, so a number already written in the body stays right.
int Output::fontIndex(const QString& family) {
    int i = int(fonts_.indexOf(family));
    if (i < 0) {
        fonts_.append(family);
        i = int(fonts_.size()) - 1;
    }
    return i;
}

int Output::colourIndex(const QColor& c) {
    QColor rgb = QColor(c.red(), c.green(), c.blue());
    int i = int(colours_.indexOf(rgb));
    if (i < 0) {
        colours_.append(rgb);
        i = int(colours_.size()) - 1;
    }
    return i + 1;  // 0 is the automatic colour
}

// Takes the font and colour numbers from fontIndex and colourIndex, which add new ones to the
// tables. A size of 0 or less, which a font set in pixels reports, becomes 12 points. Sizes are
// kept in half points, so 10.5 gives 21.
RunState Output::stateOf(const QTextCharFormat& f) {
    RunState s;
    QStringList families = f.fontFamilies().toStringList();
    QString family = families.isEmpty() ? doc_.defaultFont().family() : families.first();
    s.font = fontIndex(family);
    double pt = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                                                          : doc_.defaultFont().pointSizeF();
    if (pt <= 0) pt = 12;
    s.halfPoints = int(std::lround(pt * 2));
    s.bold = f.fontWeight() >= QFont::DemiBold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.strike = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        s.colour = colourIndex(f.foreground().color());
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) s.vertical = 1;
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) s.vertical = 2;
    return s;
}

// Writes only the properties in which s differs from cur_, then takes s as the current state.
// \pard leaves character formats alone, so cur_ holds across paragraphs.
void Output::switchTo(const RunState& s) {
    if (cur_.underline && !s.underline) {
        // The editors put every underlined stretch in a group of its own, closed
        // right behind \ulnone. The state is written again after it, so that the
        // text that follows keeps its format once that group is closed.
        word("ulnone");
        cur_ = RunState();
        cur_.font = -1;
        cur_.halfPoints = -1;
        cur_.bold = !s.bold;
        cur_.italic = !s.italic;
        cur_.strike = !s.strike;
        cur_.colour = -1;
        cur_.vertical = s.vertical == 0 ? -1 : 0;
    }
    if (s.font != cur_.font) word("f", s.font);
    if (s.halfPoints != cur_.halfPoints) word("fs", s.halfPoints);
    if (s.bold != cur_.bold) s.bold ? word("b") : word("b", 0);
    if (s.italic != cur_.italic) s.italic ? word("i") : word("i", 0);
    if (s.strike != cur_.strike) s.strike ? word("strike") : word("strike", 0);
    if (s.colour != cur_.colour) word("cf", s.colour);
    if (s.vertical != cur_.vertical)
        s.vertical == 1 ? word("super") : s.vertical == 2 ? word("sub") : word("nosupersub");
    if (s.underline && !cur_.underline) word("ul");
    cur_ = s;
    symbol_ = isSymbolFont(fonts_.value(s.font));
}

}  // namespace

// Writes one UTF-16 unit. Control characters, tab and line ends included, are dropped, so a caller
// that wants them writes their control words itself.
void appendEscaped(QByteArray& out, char16_t c, bool symbol) {
    if (c == u'\\' || c == u'{' || c == u'}') {
        out += '\\';
        out += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
        out += char(c);
    } else if (c < 0x20) {
        return;
    } else {
        int b = symbol ? (c <= 0xFF ? c : (c >= 0xF000 && c <= 0xF0FF ? c - 0xF000 : -1))
                       : base::CodePage::encode1252(c);
        if (b >= 0) {
            out += "\\'";
            out += QByteArray::number(b, 16).rightJustified(2, '0');
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(c)));
            out += '?';
        }
    }
}

QByteArray escapedText(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) appendEscaped(out, c.unicode());
    return out;
}

namespace {

void Output::text(const QString& s, bool symbol) {
    for (QChar qc : s) {
        char16_t c = qc.unicode();
        if (c == u'\t') {
            word("tab");
            continue;
        }
        if (c == 0x2028) {
            word("line");
            continue;
        }
        if (c == QChar::ObjectReplacementCharacter || c == 0x2029) continue;
        if (c == 0x00A0) {
            body_ += "\\~";
            pendingSpace_ = false;
            continue;
        }
        // The space ends the control word and is swallowed when the text is read, so text that
        // starts with a blank needs both: \b followed by " x" is written with two spaces.
        if (pendingSpace_) {
            body_ += ' ';
            pendingSpace_ = false;
        }
        if (c < 0x20) continue;  // control characters have no place in a text
        // A symbol font's look-alike characters go out as the font's own bytes.
        const int symbolCode = symbol && c >= 0x80 ? symbolByte(fonts_.value(cur_.font), qc) : -1;
        if (symbolCode >= 0) {
            body_ += "\\'";
            body_ += QByteArray::number(symbolCode, 16).rightJustified(2, '0');
        } else {
            appendEscaped(body_, c, symbol);
        }
        // Long lines are broken between characters, where RTF ignores line ends.
        if (body_.size() - lineStart_ > 200 && c == u' ') {
            body_ += "\r\n";
            lineStart_ = body_.size();
        }
    }
}

void Output::picture(const QTextImageFormat& f) {
    QUrl name(f.name());
    QByteArray data = doc_.resource(PictureResource, name).toByteArray();
    bool jpeg = data.startsWith("\xFF\xD8");
    bool png = data.startsWith("\x89PNG");
    QImage image;
    if (!jpeg && !png) {
        // A picture the reader did not bring: stored as PNG.
        QVariant v = const_cast<QTextDocument&>(doc_).resource(QTextDocument::ImageResource, name);
        if (v.userType() == QMetaType::QImage)
            image = v.value<QImage>();
        else if (v.userType() == QMetaType::QPixmap)
            image = v.value<QPixmap>().toImage();
        else if (v.userType() == QMetaType::QByteArray)
            image.loadFromData(v.toByteArray());
        if (image.isNull()) return;
        data.clear();
        QBuffer buf(&data);
        buf.open(QIODevice::WriteOnly);
        image.save(&buf, "PNG");
        png = true;
    } else {
        // Decoded only for the pixel size; the bytes written stay the original ones.
        image.loadFromData(data);
    }
    QSize size = image.size();
    double w = f.width() > 0 ? f.width() : size.width();
    double h = f.height() > 0 ? f.height() : size.height();
    if (pendingSpace_) body_ += ' ';
    pendingSpace_ = false;
    body_ += "{\\pict";
    body_ += png ? "\\pngblip" : "\\jpegblip";
    body_ +=
        "\\picw" + QByteArray::number(size.width()) + "\\pich" + QByteArray::number(size.height());
    // \picw and \pich are in pixels, the goals in twips of the shown size: a picture 200 pixels
    // wide shown at 100 gives \picw200 and \picwgoal1500. The line end closes the last number;
    // without it, leading digits of the hex data would be read as part of it.
    body_ += "\\picwgoal" + QByteArray::number(twips(w)) + "\\pichgoal" +
             QByteArray::number(twips(h)) + "\r\n";
    QByteArray hex = data.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        body_ += hex.mid(i, 128);
        body_ += "\r\n";
    }
    body_ += '}';
    lineStart_ = body_.size();
}

void Output::paragraph(const QTextBlock& block) {
    const QTextBlockFormat f = block.blockFormat();
    // \pard resets the paragraph's properties, so only those that differ from the default need to
    // follow; left alignment and zero margins write nothing.
    word("pard");
    Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        word("qr");
    else if (a & Qt::AlignHCenter)
        word("qc");
    else if (a & Qt::AlignJustify)
        word("qj");
    if (block.textList()) {
        // RTF's own paragraph numbering, which every reader knows: the bullet
        // hangs in the indent, the text starts behind it.
        const int hang =
            twips(doc_.indentWidth()) * std::max(1, block.textList()->format().indent());
        body_ += "{\\*\\pn\\pnlvlblt\\pnf" +
                 QByteArray::number(fontIndex(QStringLiteral("Symbol"))) +
                 "\\pnindent0{\\pntxtb\\'b7}}";
        pendingSpace_ = false;
        // The negative first-line indent pulls the bullet back from the text: with an indent width
        // of 40, a list indent of 1 and no left margin, \fi-600\li600 puts the bullet at the
        // margin and the text 600 twips in.
        word("fi", -hang);
        word("li", twips(f.leftMargin()) + hang);
    } else {
        if (int v = twips(f.leftMargin())) word("li", v);
        if (int v = twips(f.textIndent())) word("fi", v);
    }
    if (int v = twips(f.rightMargin())) word("ri", v);
    if (int v = twips(f.topMargin())) word("sb", v);
    if (int v = twips(f.bottomMargin())) word("sa", v);
    for (const QTextOption::Tab& t : f.tabPositions()) word("tx", twips(t.position));
}

void Output::bulletText() {
    // The bullet as text, for readers that do not number paragraphs; in a group
    // of its own, so the run's format is untouched.
    body_ +=
        "{\\pntext\\f" + QByteArray::number(fontIndex(QStringLiteral("Symbol"))) + "\\'b7\\tab}";
    pendingSpace_ = false;
}

QByteArray Output::run(int from, int to) {
    // Fonts are numbered as met; the document's own font comes first so that
    // \deff0 names it.
    fontIndex(doc_.defaultFont().family());
    cur_.font = -1;  // the first run always names its font
    QTextBlock block = doc_.findBlock(from);
    bool first = true;
    // The comparison lets in a paragraph that starts exactly at the range's end, so a range ending
    // just behind a paragraph end still writes its \par.
    while (block.isValid() && block.position() <= to) {
        if (!first) {
            word("par");
            body_ += "\r\n";
            lineStart_ = body_.size();
            pendingSpace_ = false;
        }
        first = false;
        paragraph(block);
        if (block.textList()) bulletText();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment frag = it.fragment();
            int fs = frag.position(), fe = fs + frag.length();
            int s = std::max(fs, from), e = std::min(fe, to);
            if (s >= e) continue;
            QTextCharFormat cf = frag.charFormat();
            switchTo(stateOf(cf));
            if (cf.isImageFormat()) {
                // Equal pictures side by side can share one fragment, with one character for each.
                for (int k = s; k < e; ++k) picture(cf.toImageFormat());
                continue;
            }
            text(frag.text().mid(s - fs, e - s), symbol_);
        }
        block = block.next();
    }
    if (cur_.underline) word("ulnone");  // every \ul has its \ulnone

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
        bool symbol = isSymbolFont(fonts_[i]);
        out +=
            "{\\f" + QByteArray::number(i) + (symbol ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ");
        for (QChar c : fonts_[i]) {
            int b = base::CodePage::encode1252(c.unicode());
            if (c == u'\\' || c == u'{' || c == u'}' || c == u';') continue;
            if (b >= 0x20 && b < 0x7F)
                out += char(b);
            else if (b >= 0x80)
                out += "\\'" + QByteArray::number(b, 16);
        }
        out += ";}";
    }
    out += "}\r\n";
    if (!colours_.isEmpty()) {
        // The empty first entry is the automatic colour, which is why colourIndex counts from 1.
        out += "{\\colortbl ;";
        for (const QColor& c : colours_) {
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ";";
        }
        out += "}\r\n";
    }
    out += "\\viewkind4\\uc1";
    out += body_;
    out += "}\r\n";
    return out;
}

}  // namespace

QByteArray Writer::write(const QTextDocument& doc) {
    // characterCount() includes the last paragraph's end, so an empty document gives the range 0
    // to 0.
    return write(doc, 0, doc.characterCount() - 1);
}

QByteArray Writer::write(const QTextDocument& doc, int from, int to) {
    int last = doc.characterCount() - 1;
    from = std::clamp(from, 0, last);
    // Clamped after from, so that a reversed range becomes an empty one at from and std::clamp
    // gets its bounds in order.
    to = std::clamp(to, from, last);
    return Output(doc).run(from, to);
}

}  // namespace rtf

/*
 * Turns RTF bytes, or plain text when there is no RTF header, into the content of a QTextDocument.
 * Reader::read replaces a whole document and Reader::insert writes at a cursor; for RTF both run a
 * single-pass Parser. It keeps a stack of groups with their formatting, gathers raw bytes in
 * bytes_ and decoded characters in text_, and writes them out before a group, a format or a
 * paragraph changes. Fonts and colours are looked up at that moment, so their tables must precede
 * the text that uses them. Malformed input leaves a message in the result while the content read
 * so far stays.
 */
#include "Reader.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <algorithm>
#include <vector>

#include "Rtf.h"
#include "SymbolFonts.h"
#include "platform/base/CodePage.h"

namespace rtf {

namespace {

// What the bytes of a group mean. Destinations that are dropped whole have no value here, because
// skipGroup passes over them without entering a state.
enum class Dest { Text, FontTable, ColorTable, Picture, Numbering };

struct CharState {
    int font = -1;
    int halfPoints = 24;  // RTF's default size, 12 points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;    // 0: automatic
    int vertical = 0;  // 0 normal, 1 superscript, 2 subscript
};

// Paragraph state takes effect when the paragraph ends, not when its words are read, so the values
// in force at \par decide the format of the whole paragraph.
struct ParaState {
    int align = 0;  // 0 left, 1 right, 2 centre, 3 justified
    int left = 0, right = 0, first = 0, before = 0, after = 0;  // twips
    QList<int> tabs;                                            // twips
    bool bullet = false;  // a bulleted paragraph (\pn with \pnlvlblt)
};

struct Group {
    Dest dest = Dest::Text;
    CharState ch;
    ParaState pa;
    int uc = 1;  // characters that stand in for each \uN
};

// An entry of the font table. The charset stays -1 until an \fcharset is read; 2 marks a symbol
// font, whose bytes are glyph codes and not text in a code page.
struct Font {
    QString name;
    int charset = -1;
};

struct Picture {
    enum Kind { None, Png, Jpeg, Other } kind = None;
    QByteArray data;
    // Kept between calls of textByte, since the two digits of a byte may be parted by a line
    // break. A last digit without a partner adds no byte.
    int hexHigh = -1;                                      // first nibble of a pending hex pair
    int goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;  // the size is the image's own
};

// Destinations whose content is never text of the document.
bool isSkippedDestination(const QByteArray& w) {
    // Some of these are second copies of what is shown elsewhere: \nonshppict repeats the picture
    // of \shppict, \listtext and \pntext spell out a bullet that the list draws itself, and
    // \fldinst is the code whose result stands in \fldrslt. Reading them as text would show the
    // content twice.
    static const QByteArrayList words = {"stylesheet",
                                         "info",
                                         "filetbl",
                                         "revtbl",
                                         "listtable",
                                         "listoverridetable",
                                         "rsidtbl",
                                         "generator",
                                         "xmlnstbl",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "footnote",
                                         "annotation",
                                         "atnid",
                                         "atnauthor",
                                         "fldinst",
                                         "pntext",
                                         "pntxta",
                                         "pntxtb",
                                         "pn",
                                         "listtext",
                                         "nonshppict",
                                         "pgdsctbl",
                                         "template",
                                         "themedata",
                                         "latentstyles",
                                         "datastore",
                                         "docvar",
                                         "userprops",
                                         "xe",
                                         "tc",
                                         "txe",
                                         "private1",
                                         "ftnsep",
                                         "ftnsepc",
                                         "ftncn",
                                         "aftnsep",
                                         "aftnsepc",
                                         "aftncn",
                                         "objdata",
                                         "objclass",
                                         "upr",
                                         "bkmkstart",
                                         "bkmkend",
                                         "colorschememapping",
                                         "mmathPr",
                                         "fonttbl_ignored"};
    // The match is exact and case-sensitive. controlWord asks only for the first word of a group,
    // so the same word later in a group does not drop anything.
    return words.contains(w);
}

// Reads one text in one pass. An instance is good for a single run(), since the position, the
// tables and the stack are not reset.
class Parser {
public:
    // The parser holds references to the bytes and the cursor, so both must outlive it. With
    // wholeDocument false, the document's default font and indent width are left alone, and the
    // last paragraph keeps the block format it is inserted into.
    Parser(const QByteArray& in, QTextCursor& cursor, bool wholeDocument)
        : in_(in), cur_(cursor), whole_(wholeDocument) {}

    ReadResult run();

private:
    // The innermost kept group. The reference points into stack_, so it must not be used after a
    // push or a pop.
    Group& g() { return stack_.back(); }

    void pushGroup();
    void popGroup();
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char c);
    void textByte(char c);
    void unicodeChar(int n);
    void skipGroup();
    void skipBin(qint64 n);
    void appendText(const QString& s);
    void flushBytes();
    void flushText();
    void endParagraph();
    void applyBlockFormat();
    void finishFontEntry();
    QString fontNameSoFar();
    void finishPicture();
    int codePageOfCurrentFont() const;
    QTextCharFormat charFormat() const;
    // Keeps the first message only: later ones are often just consequences of the first, and
    // reading continues in any case.
    void note(const QString& error) {
        if (error_.isEmpty()) error_ = error;
    }
    bool consumeSkip() {
        if (skipChars_ <= 0) return false;
        --skipChars_;
        return true;
    }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    QTextCursor& cur_;
    bool whole_;
    // Holds at least the document's own group from the start of run() on: popGroup and skipGroup
    // leave the last entry in place, so g() has something to return.
    std::vector<Group> stack_;
    // Groups open beyond Reader::MaxDepth. They are counted but not stored, so that their closing
    // braces do not pop groups that were stored.
    int overflowDepth_ = 0;
    bool rootClosed_ = false;
    bool ignorableNext_ = false;  // \* seen: the next word opens an optional destination
    bool groupStart_ = false;     // the last token was "{"
    int skipChars_ = 0;           // fallback characters still to drop after \uN
    int ansiCodePage_ = 1252;
    int defaultFont_ = -1;
    QHash<int, Font> fonts_;
    int fontEntry_ = -1;
    QByteArray fontName_;   // bytes of the font name not yet decoded
    QString fontNameText_;  // the font name decoded so far
    QList<QColor> colours_;
    // -1 means the component was not named. Three times -1 at a ";" is the empty entry that stands
    // for the automatic colour.
    int red_ = -1, green_ = -1, blue_ = -1;
    Picture pict_;
    // Index in stack_ of the group that \pict opened, or -1 outside a picture. Groups nested in
    // the picture inherit its destination, and this tells their closing braces from the picture's
    // own.
    int pictDepth_ = -1;
    int numberingDepth_ = -1;
    // Follows text_ in reading order: anything added to text_ directly must decode these bytes
    // first, which is what appendText is for. Bytes are held back because one character may need
    // two of them, as \'82\'a0 does in a Japanese font.
    QByteArray bytes_;  // 8-bit text not yet decoded
    QString text_;      // decoded text not yet in the document
    QString error_;
};

ReadResult Parser::run() {
    stack_.reserve(32);
    stack_.push_back(Group());
    // The outermost "{" opens the document itself; it is the group pushed above.
    qsizetype start = 0;
    while (start < in_.size() && static_cast<unsigned char>(in_[start]) <= ' ') ++start;
    pos_ = start + 1;

    const qsizetype n = in_.size();
    while (pos_ < n) {
        char c = in_[pos_++];
        switch (c) {
            case '{':
                // Text before the brace must be written while the group is still the outer one.
                // The next word may turn the new group into a font table or a picture, and
                // flushText throws away text held in those.
                flushText();
                skipChars_ = 0;
                pushGroup();
                groupStart_ = true;
                continue;
            case '}':
                // Must come before popGroup: the font, format and destination that the pending
                // text needs are those of the group about to be dropped.
                flushText();
                // A fallback does not reach across a brace, so a short one cannot swallow
                // characters of the text that follows the group.
                skipChars_ = 0;
                popGroup();
                groupStart_ = false;
                continue;
            case '\\': {
                if (pos_ >= n) {
                    note(QStringLiteral("The text ends inside a control word."));
                    break;
                }
                char d = in_[pos_];
                if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                    qsizetype s = pos_;
                    while (pos_ < n && ((in_[pos_] >= 'a' && in_[pos_] <= 'z') ||
                                        (in_[pos_] >= 'A' && in_[pos_] <= 'Z')))
                        ++pos_;
                    // Longer words than RTF allows are garbage; they match nothing.
                    QByteArray word = in_.mid(s, std::min<qsizetype>(pos_ - s, 32));
                    bool hasParam = false;
                    bool negative = false;
                    long long param = 0;
                    // A minus sign belongs to the word only when a digit follows it. In "\b-x" the
                    // word is "b" without a parameter, and "-x" is read as text.
                    if (pos_ < n && in_[pos_] == '-' && pos_ + 1 < n && in_[pos_ + 1] >= '0' &&
                        in_[pos_ + 1] <= '9') {
                        negative = true;
                        ++pos_;
                    }
                    while (pos_ < n && in_[pos_] >= '0' && in_[pos_] <= '9') {
                        hasParam = true;
                        // Further digits are consumed but no longer added, so a very long number
                        // cannot overflow the sum; the clamp below then brings it into the range
                        // of an int.
                        if (param < 100000000000LL) param = param * 10 + (in_[pos_] - '0');
                        ++pos_;
                    }
                    // One space after a word is its delimiter and not text. A second space is text
                    // and is kept.
                    if (pos_ < n && in_[pos_] == ' ') ++pos_;
                    if (negative) param = -param;
                    param = std::clamp(param, -2147483647LL, 2147483647LL);
                    controlWord(word, hasParam, int(param));
                    groupStart_ = false;
                } else {
                    ++pos_;
                    controlSymbol(d);
                    // "{\*\word": the word after the star still opens the group.
                    if (d != '*') groupStart_ = false;
                }
                continue;
            }
            // Line breaks in the source are not text. They leave groupStart_ as it is, so a
            // destination word on the line after its "{" is still recognised, and they do not use
            // up a fallback character.
            case '\r':
            case '\n':
                continue;
            default:
                groupStart_ = false;
                textByte(c);
                continue;
        }
        // Reached only by the break of the backslash case at the end of the input; the other cases
        // continue the loop.
        break;
    }
    flushText();
    if (stack_.size() > 1 || overflowDepth_ > 0) {
        // The first stack entry is the document's own group, which stays on the stack even after
        // its brace was seen, so it is counted through rootClosed_. For "{\rtf1 {\b x" the stack
        // holds two entries: one inner group plus the unclosed document gives 2.
        int open = int(stack_.size()) - 1 + overflowDepth_;
        if (!rootClosed_) ++open;
        note(QStringLiteral("The text ends with %1 group(s) not closed: it may be cut short.")
                 .arg(open));
    } else if (!rootClosed_) {
        note(
            QStringLiteral("The text ends without the closing brace of the document: it may "
                           "be cut short."));
    }
    if (whole_) {
        // The last paragraph often has no \par after it, so endParagraph has not given it its
        // format. When inserting, it goes on in the paragraph that was there and keeps that one's
        // format.
        applyBlockFormat();
        // Text that names no font is in the document's default font.
        auto it = fonts_.constFind(defaultFont_);
        if (it != fonts_.constEnd() && !it->name.isEmpty()) {
            QFont f = cur_.document()->defaultFont();
            f.setFamilies({it->name});
            cur_.document()->setDefaultFont(f);
        }
    }
    // The first member says the input was RTF; a damaged text still returns normally, with its
    // message in the second.
    return ReadResult{true, error_};
}

void Parser::pushGroup() {
    if (stack_.size() >= size_t(Reader::MaxDepth)) {
        // Words and text inside a group that is too deep are still read, but act on the deepest
        // group that was stored.
        if (overflowDepth_ == 0) note(QStringLiteral("Groups are nested too deeply."));
        ++overflowDepth_;
        return;
    }
    stack_.push_back(stack_.back());
}

void Parser::popGroup() {
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    Dest closing = g().dest;
    if (stack_.size() <= 1) {
        // The document's own closing brace. Anything but blanks and NULs after it
        // is text that an extra "}" cut off: read it on rather than lose it.
        if (!rootClosed_) {
            rootClosed_ = true;
            for (qsizetype i = pos_; i < in_.size(); ++i) {
                auto b = static_cast<unsigned char>(in_[i]);
                if (b > ' ') {
                    note(
                        QStringLiteral("Unbalanced braces: a \"}\" closes the document before "
                                       "its end."));
                    break;
                }
            }
        }
        return;
    }
    // Each font usually has a group of its own, and closing it ends an entry that had no ";".
    // After a ";" the entry is already finished and the call does nothing.
    if (closing == Dest::FontTable) finishFontEntry();
    if (closing == Dest::Picture && int(stack_.size()) - 1 == pictDepth_) finishPicture();
    stack_.pop_back();
}

void Parser::skipGroup() {
    // Called just after the word that opened a skipped destination: drops the rest
    // of the group in one pass, without building any state for it.
    int depth = 1;
    const qsizetype n = in_.size();
    while (pos_ < n) {
        char c = in_[pos_++];
        if (c == '\\') {
            if (pos_ >= n) break;
            char d = in_[pos_];
            // Binary data may hold any byte, braces included, so its length must be honoured even
            // here; counting its braces would end the skipped group at the wrong place.
            if (d == 'b' && in_.mid(pos_, 3) == "bin") {
                pos_ += 3;
                long long len = 0;
                bool any = false;
                while (pos_ < n && in_[pos_] >= '0' && in_[pos_] <= '9') {
                    if (len < 100000000000LL) len = len * 10 + (in_[pos_] - '0');
                    ++pos_;
                    any = true;
                }
                if (any && pos_ < n && in_[pos_] == ' ') ++pos_;
                if (any) skipBin(len);
            } else {
                ++pos_;  // an escaped brace or backslash stays out of the count
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) {
                // The skipped group's "{" was pushed; its "}" pops it, without the
                // work a group of the font table or a picture does when it ends.
                if (overflowDepth_ > 0)
                    --overflowDepth_;
                else if (stack_.size() > 1)
                    stack_.pop_back();
                // pos_ now stands after the closing brace. If the input ends before that, the
                // group stays on the stack and run() reports it as not closed.
                return;
            }
        }
    }
}

void Parser::skipBin(qint64 n) {
    qint64 left = in_.size() - pos_;
    if (n > left) {
        note(QStringLiteral("The text ends inside binary data."));
        n = left;
    }
    // Binary picture data is added as it stands, whereas textByte builds the same buffer from
    // pairs of hex digits.
    if (g().dest == Dest::Picture && pictDepth_ >= 0)
        pict_.data.append(in_.constData() + pos_, qsizetype(n));
    pos_ += n;
}

int Parser::codePageOfCurrentFont() const {
    auto it = fonts_.constFind(stack_.back().ch.font);
    if (it != fonts_.constEnd()) {
        // 0 is returned for symbol fonts alone, and flushBytes relies on that: ansiCodePage_
        // starts at 1252 and is only ever set to a positive number.
        if (it->charset == 2) return 0;  // symbol fonts: the byte is the glyph's code
        int cp = base::CodePage::ofCharset(it->charset);
        if (cp != 0) return cp;
    }
    return ansiCodePage_;
}

void Parser::flushBytes() {
    if (bytes_.isEmpty()) return;
    int cp = codePageOfCurrentFont();
    if (cp == 0) {
        auto it = fonts_.constFind(g().ch.font);
        const QString family = it != fonts_.constEnd() ? it->name : QString();
        // Symbol fonts are mapped byte by byte, as a code page would turn their glyph codes into
        // unrelated letters.
        for (char b : bytes_) text_ += symbolCharacter(family, static_cast<unsigned char>(b));
    } else {
        text_ += base::CodePage::decode(bytes_, cp);
    }
    bytes_.clear();
}

void Parser::appendText(const QString& s) {
    flushBytes();
    text_ += s;
}

QTextCharFormat Parser::charFormat() const {
    const CharState& c = stack_.back().ch;
    QTextCharFormat f;
    auto it = fonts_.constFind(c.font);
    // Text whose font number is not in the table gets the default font's name, while its bytes are
    // decoded with the document's code page.
    if (it == fonts_.constEnd()) it = fonts_.constFind(defaultFont_);
    if (it != fonts_.constEnd() && !it->name.isEmpty()) f.setFontFamilies({it->name});
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    // Index 0 and numbers past the table leave the foreground unset, so the text takes the colour
    // of the view. For "\colortbl;\red255\green0\blue0;" entry 0 is an invalid colour and \cf1 is
    // red.
    if (c.colour > 0 && c.colour < colours_.size() && colours_[c.colour].isValid())
        f.setForeground(colours_[c.colour]);
    if (c.vertical == 1) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (c.vertical == 2) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    return f;
}

void Parser::flushText() {
    flushBytes();
    if (text_.isEmpty()) return;
    if (g().dest == Dest::Text) {
        cur_.insertText(text_, charFormat());
    }
    // Text collected in any other destination is dropped here, so it cannot leak into the document
    // when the group ends.
    text_.clear();
}

void Parser::applyBlockFormat() {
    const ParaState& p = g().pa;
    QTextBlockFormat f = cur_.blockFormat();
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter,
                                           Qt::AlignJustify};
    f.setAlignment(aligns[p.align]);
    f.setRightMargin(p.right / kTwipsPerPixel);
    QTextBlock block = cur_.block();
    if (p.bullet) {
        // The bullet hangs in the list's indent: the text starts at \li, the
        // bullet at \li + \fi.
        QTextDocument* doc = cur_.document();
        // The indent width belongs to the whole document, so an insertion leaves it alone and the
        // margin below makes up the difference. With \li720\fi-360 in a whole document, the indent
        // is 360 twips and the margin 720 - 360 = 360, which puts the text at 720.
        if (p.first < 0 && whole_) doc->setIndentWidth(-p.first / kTwipsPerPixel);
        const double hang = doc->indentWidth();
        f.setLeftMargin(std::max(0.0, p.left / kTwipsPerPixel - hang));
        f.setTextIndent(0);
    } else {
        f.setLeftMargin(p.left / kTwipsPerPixel);
        f.setTextIndent(p.first / kTwipsPerPixel);
    }
    f.setTopMargin(p.before / kTwipsPerPixel);
    f.setBottomMargin(p.after / kTwipsPerPixel);
    QList<QTextOption::Tab> tabs;
    for (int t : p.tabs) tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
    f.setTabPositions(tabs);
    cur_.setBlockFormat(f);
    // A new paragraph inherits its predecessor's list: it stays in it only when
    // it is bulleted itself.
    QTextList* list = block.textList();
    if (!p.bullet && list) {
        list->remove(block);
        QTextBlockFormat plain = cur_.blockFormat();
        // Removing a block from a list adds the list's indent to the block's own; without this
        // reset the plain paragraph would stay shifted to the right.
        plain.setIndent(0);
        cur_.setBlockFormat(plain);
    } else if (p.bullet && !(list && list->format().style() == QTextListFormat::ListDisc)) {
        if (list) list->remove(block);
        QTextBlock before = block.previous();
        QTextList* previous = before.isValid() ? before.textList() : nullptr;
        if (previous && previous->format().style() == QTextListFormat::ListDisc) {
            previous->add(block);
        } else {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            lf.setIndent(1);
            cur_.createList(lf);
        }
    }
}

void Parser::endParagraph() {
    flushText();
    if (g().dest != Dest::Text) return;
    // The format goes to the paragraph just completed. The new block starts as a copy of it, list
    // included, and gets its own format when it ends in turn.
    applyBlockFormat();
    cur_.insertBlock(cur_.blockFormat(), charFormat());
}

// Decodes the pending bytes of the name and returns all of it so far. Decoding waits until now
// because \fcharset comes before the name but after \f. A symbol font's name is ordinary text, so
// it uses the document's page.
QString Parser::fontNameSoFar() {
    if (!fontName_.isEmpty() && fontEntry_ >= 0) {
        const Font& f = fonts_[fontEntry_];
        int cp = base::CodePage::ofCharset(f.charset);
        fontNameText_ +=
            base::CodePage::decode(fontName_, f.charset == 2 || cp == 0 ? ansiCodePage_ : cp);
    }
    fontName_.clear();
    return fontNameText_;
}

void Parser::finishFontEntry() {
    if (fontEntry_ < 0) return;
    QString name = fontNameSoFar().trimmed();
    // The ";" that ends an entry was appended by textByte before the entry was finished, so it is
    // cut off here.
    if (name.endsWith(QLatin1Char(';'))) name.chop(1);
    fonts_[fontEntry_].name = name.trimmed();
    fontEntry_ = -1;
    fontName_.clear();
    fontNameText_.clear();
}

void Parser::finishPicture() {
    // The state is reset before any check, so a picture that is passed over leaves nothing behind
    // for the next one.
    Picture p = std::move(pict_);
    pict_ = Picture();
    pictDepth_ = -1;
    if (p.kind == Picture::Png && !p.data.startsWith("\x89PNG\r\n\x1a\n")) return;
    if (p.kind == Picture::Jpeg && !p.data.startsWith("\xff\xd8")) return;
    if (p.kind != Picture::Png && p.kind != Picture::Jpeg) return;
    // Only the header is read here: a picture that does not even state its size
    // is not one Qt can show, and is passed over as the other kinds are.
    QBuffer buf(&p.data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, p.kind == Picture::Png ? "png" : "jpeg");
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return;
    QTextDocument* doc = cur_.document();
    // The counter lives on the document rather than in the parser, so pictures of a later
    // insertion get new names and do not replace the resources of earlier ones.
    int number = doc->property("rtfPictures").toInt() + 1;
    doc->setProperty("rtfPictures", number);
    QString name = QStringLiteral("rtfpict%1.%2")
                       .arg(number)
                       .arg(p.kind == Picture::Png ? QStringLiteral("png") : QStringLiteral("jpg"));
    doc->addResource(QTextDocument::ImageResource, QUrl(name), p.data);
    doc->addResource(PictureResource, QUrl(name), p.data);
    QTextImageFormat f;
    f.merge(charFormat());
    f.setName(name);
    double w = p.goalW > 0 ? p.goalW / kTwipsPerPixel : size.width();
    double h = p.goalH > 0 ? p.goalH / kTwipsPerPixel : size.height();
    // \picwgoal is in twips and the scale in percent: \picwgoal1440 with \picscalex50 gives the
    // width of 720 twips. The clamp keeps a scale of 0 or below from making the image vanish.
    f.setWidth(w * std::clamp(p.scaleX, 1, 1000) / 100.0);
    f.setHeight(h * std::clamp(p.scaleY, 1, 1000) / 100.0);
    cur_.insertImage(f);
}

void Parser::textByte(char c) {
    Group& gr = g();
    switch (gr.dest) {
        case Dest::Text:
            if (consumeSkip()) return;
            if (c == '\t') {
                // A tab goes past bytes_, since in a symbol font it would otherwise be mapped to a
                // glyph.
                appendText(QStringLiteral("\t"));
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                bytes_.append(c);
            }
            return;
        case Dest::FontTable:
            if (consumeSkip()) return;
            // Between the ";" of one entry and the \f of the next there is no current entry, and
            // bytes found there are ignored.
            if (fontEntry_ >= 0) {
                fontName_.append(c);
                if (c == ';') finishFontEntry();
            }
            return;
        case Dest::ColorTable:
            if (c == ';') {
                if (red_ < 0 && green_ < 0 && blue_ < 0) {
                    colours_.append(QColor());
                } else {
                    // A component that was not named is still -1 here and becomes 0, so "\red200;"
                    // is (200, 0, 0).
                    colours_.append(QColor(std::clamp(red_, 0, 255), std::clamp(green_, 0, 255),
                                           std::clamp(blue_, 0, 255)));
                }
                red_ = green_ = blue_ = -1;
            }
            return;
        case Dest::Numbering:
            return;
        case Dest::Picture: {
            int v = -1;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            // Anything but a hex digit is passed over without disturbing a digit that waits for
            // its partner.
            if (v < 0) return;
            if (pict_.hexHigh < 0) {
                pict_.hexHigh = v;
            } else {
                pict_.data.append(char(pict_.hexHigh * 16 + v));
                pict_.hexHigh = -1;
            }
            return;
        }
    }
}

void Parser::unicodeChar(int n) {
    if (n < 0) n += 65536;
    if (n < 0 || n > 0xFFFF) n = 0xFFFD;
    if (g().dest == Dest::Text) {
        // Symbol fonts are written with their glyph codes moved into the private
        // area; the document keeps the byte's code, as the symbol font's own.
        auto it = fonts_.constFind(g().ch.font);
        if (it != fonts_.constEnd() && it->charset == 2 && n >= 0xF000 && n <= 0xF0FF)
            appendText(QString(symbolCharacter(it->name, static_cast<unsigned char>(n - 0xF000))));
        else
            appendText(QString(QChar(char16_t(n))));
    } else if (g().dest == Dest::FontTable && fontEntry_ >= 0) {
        // Called for its effect: bytes of the name that came before this character must be decoded
        // first, or the two would change places.
        fontNameSoFar();
        fontNameText_ += QChar(char16_t(n));
    }
    skipChars_ = g().uc;
}

void Parser::controlSymbol(char c) {
    Group& gr = g();
    if (c == '*') {
        ignorableNext_ = true;
        return;
    }
    if (c == '\'') {
        int v = 0;
        int digits = 0;
        // Takes two digits at most and stops at the first other character, which is left in place
        // to be read as usual.
        while (digits < 2 && pos_ < in_.size()) {
            char h = in_[pos_];
            int d = -1;
            if (h >= '0' && h <= '9')
                d = h - '0';
            else if (h >= 'a' && h <= 'f')
                d = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                d = h - 'A' + 10;
            if (d < 0) break;
            v = v * 16 + d;
            ++digits;
            ++pos_;
        }
        if (digits == 0) return;
        if (gr.dest == Dest::Text) {
            // A \'hh counts as one fallback character, the same as a raw byte.
            if (consumeSkip()) return;
            bytes_.append(char(v));
        } else if (gr.dest == Dest::FontTable && fontEntry_ >= 0 && !consumeSkip()) {
            fontName_.append(char(v));
        }
        return;
    }
    if (gr.dest != Dest::Text) {
        if (gr.dest == Dest::FontTable && fontEntry_ >= 0 && (c == '\\' || c == '{' || c == '}'))
            fontName_.append(c);
        return;
    }
    switch (c) {
        case '\\':
        case '{':
        case '}':
            if (consumeSkip()) return;
            bytes_.append(c);
            return;
        case '~':
            if (consumeSkip()) return;
            appendText(QString(QChar(0x00A0)));
            return;
        case '_':
            if (consumeSkip()) return;
            appendText(QString(QChar(0x2011)));
            return;
        case '-':  // optional hyphen: nothing shows
            consumeSkip();
            return;
        case '\n':
        case '\r':
            // A backslash before a line end means the same as \par. If the line end is CR LF,
            // run() ignores the LF, so this makes one paragraph and not two.
            endParagraph();
            return;
        case '\t':
            appendText(QStringLiteral("\t"));
            return;
        default:
            return;
    }
}

void Parser::controlWord(const QByteArray& w, bool hasParam, int param) {
    Group& gr = g();
    const bool optional = ignorableNext_;
    // The star holds for the very next word only, whatever that word turns out to be.
    ignorableNext_ = false;
    const bool atGroupStart = groupStart_;

    // Destinations first: they decide what the rest of the group is.
    if (atGroupStart) {
        if (w == "fonttbl") {
            gr.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            gr.dest = Dest::ColorTable;
            colours_.clear();
            return;
        }
        if (w == "pict" && gr.dest == Dest::Text) {
            flushText();
            gr.dest = Dest::Picture;
            pict_ = Picture();
            pictDepth_ = int(stack_.size()) - 1;
            return;
        }
        // Tested before the star, because the group is usually written {\*\pn ...} and would
        // otherwise be skipped with its bullet.
        if (w == "pn" && gr.dest == Dest::Text) {
            // The paragraph's numbering: read for its bullet, its text passed over.
            gr.dest = Dest::Numbering;
            numberingDepth_ = int(stack_.size()) - 1;
            return;
        }
        // These too may carry a star, as in {\*\shppict, so they must be let through before the
        // test below drops starred groups.
        if (w == "shppict" || w == "fldrslt" || w == "field" || w == "object" || w == "result") {
            return;  // their content (or the group inside them) is what shows
        }
        if (optional || isSkippedDestination(w)) {
            // skipGroup pops this group, so gr must not be used after the call.
            skipGroup();
            return;
        }
    } else if (optional) {
        // "\*" not at a group's start: nothing to skip but the word itself.
        return;
    }

    if (gr.dest == Dest::FontTable) {
        if (w == "f") {
            // Ends an entry that had neither a ";" nor a group of its own before the next one
            // starts.
            finishFontEntry();
            fontEntry_ = param;
            fonts_[param] = Font();
        } else if (w == "fcharset" && fontEntry_ >= 0) {
            fonts_[fontEntry_].charset = param;
        } else if (w == "u" && hasParam) {
            unicodeChar(param);
        } else if (w == "uc") {
            gr.uc = std::clamp(param, 0, 16);
        }
        return;
    }
    if (gr.dest == Dest::ColorTable) {
        if (w == "red")
            red_ = param;
        else if (w == "green")
            green_ = param;
        else if (w == "blue")
            blue_ = param;
        return;
    }
    if (gr.dest == Dest::Numbering) {
        // The bullet belongs to the paragraph around the \pn group, so it is set one level up; set
        // in this group, it would be lost at the closing brace. It stays in force until \pard.
        if (w == "pnlvlblt" && numberingDepth_ > 0)
            stack_[size_t(numberingDepth_) - 1].pa.bullet = true;
        return;
    }
    if (gr.dest == Dest::Picture) {
        if (w == "pngblip")
            pict_.kind = Picture::Png;
        else if (w == "jpegblip")
            pict_.kind = Picture::Jpeg;
        else if (w == "emfblip" || w == "wmetafile" || w == "dibitmap" || w == "wbitmap" ||
                 w == "macpict" || w == "pmmetafile")
            pict_.kind = Picture::Other;
        else if (w == "picwgoal")
            pict_.goalW = param;
        else if (w == "pichgoal")
            pict_.goalH = param;
        else if (w == "picscalex")
            pict_.scaleX = param;
        else if (w == "picscaley")
            pict_.scaleY = param;
        else if (w == "bin" && hasParam)
            skipBin(param);
        return;
    }

    // Document properties.
    if (w == "rtf" || w == "ansi") return;
    if (w == "ansicpg") {
        // A missing or zero number keeps the page in force, since 0 would be taken for a symbol
        // font later on.
        if (param > 0) ansiCodePage_ = param;
        return;
    }
    if (w == "mac") {
        ansiCodePage_ = 10000;
        return;
    }
    if (w == "pc") {
        ansiCodePage_ = 437;
        return;
    }
    if (w == "pca") {
        ansiCodePage_ = 850;
        return;
    }
    if (w == "deff") {
        defaultFont_ = param;
        // \deff normally comes before the font table, so just the number is stored; the entry is
        // looked up when text is written.
        if (gr.ch.font < 0) gr.ch.font = param;
        return;
    }
    if (w == "uc") {
        gr.uc = std::clamp(param, 0, 16);
        return;
    }
    if (w == "u") {
        if (hasParam) unicodeChar(param);
        return;
    }
    if (w == "bin") {
        if (hasParam) skipBin(param);
        return;
    }

    // Characters. Each stands for one character of the fallback after \uN.
    struct Special {
        const char* word;
        char16_t c;
    };
    static const Special specials[] = {
        {"tab", u'\t'},      {"emdash", 0x2014},  {"endash", 0x2013},    {"bullet", 0x2022},
        {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005},   {"zwj", 0x200D},
        {"zwnj", 0x200C},    {"line", 0x2028},    {"cell", u'\t'},       {"nestcell", u'\t'}};
    for (const Special& s : specials) {
        if (w == s.word) {
            if (gr.dest != Dest::Text || consumeSkip()) return;
            appendText(QString(QChar(s.c)));
            return;
        }
    }
    // Table cells became tabs above and a row ends a paragraph here, so "a\cell b\cell\row" reads
    // as one line with a tab after each cell.
    if (w == "par" || w == "page" || w == "sect" || w == "row" || w == "nestrow") {
        if (w != "par") consumeSkip();
        endParagraph();
        return;
    }

    // Formatting changes: the text so far keeps the format it was written in.
    flushText();
    CharState& c = gr.ch;
    ParaState& p = gr.pa;
    // A switch without a number turns the property on: \b and \b1 are on, \b0 is off.
    const bool on = !hasParam || param != 0;
    if (w == "plain") {
        c = CharState();
        // \plain goes back to the document's default font and not to the -1 of a fresh state, so
        // the font's charset still decides how bytes are decoded.
        c.font = defaultFont_;
    } else if (w == "b") {
        c.bold = on;
    } else if (w == "i") {
        c.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldash" || w == "uldashd" || w == "uldashdd" ||
               w == "uldb" || w == "ulth" || w == "ulw" || w == "ulwave" || w == "ulhwave" ||
               w == "ululdbwave" || w == "ulthd" || w == "ulthdash" || w == "ulldash" ||
               w == "ulthldash" || w == "ulthdashd" || w == "ulthdashdd") {
        c.underline = on;
    } else if (w == "ulnone") {
        c.underline = false;
    } else if (w == "strike" || w == "striked") {
        c.strike = on;
    } else if (w == "f") {
        c.font = param;
    } else if (w == "fs") {
        // A missing, zero or negative size leaves the old one. Sizes are half-points, so \fs25 is
        // 12.5 points.
        if (hasParam && param > 0) c.halfPoints = std::clamp(param, 2, 3276);
    } else if (w == "cf") {
        // An index past the colour table is stored as it is; charFormat ignores it.
        c.colour = std::max(0, param);
    } else if (w == "super") {
        c.vertical = on ? 1 : 0;
    } else if (w == "sub") {
        c.vertical = on ? 2 : 0;
    } else if (w == "nosupersub") {
        c.vertical = 0;
    } else if (w == "pard") {
        // Clears the tabs and the bullet as well, so the \pn group of a bulleted paragraph has to
        // come after its \pard.
        p = ParaState();
    } else if (w == "ql") {
        p.align = 0;
    } else if (w == "qr") {
        p.align = 1;
    } else if (w == "qc") {
        p.align = 2;
    } else if (w == "qj") {
        p.align = 3;
    } else if (w == "li") {
        p.left = std::clamp(param, -31680, 31680);
    } else if (w == "ri") {
        p.right = std::clamp(param, -31680, 31680);
    } else if (w == "fi") {
        p.first = std::clamp(param, -31680, 31680);
    } else if (w == "sb") {
        p.before = std::clamp(param, 0, 31680);
    } else if (w == "sa") {
        p.after = std::clamp(param, 0, 31680);
    } else if (w == "tx" || w == "tb") {
        // Stops after the first 64 are left out, which bounds what each "{" has to carry.
        if (p.tabs.size() < 64) p.tabs.append(std::clamp(param, 0, 31680));
    }
}

// Bytes without an RTF header: UTF-8 when they are valid UTF-8, else the
// Western page that the system's own files are in.
QString plainOf(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise it would be
    // held for a next call that does not come, and the fallback to 1252 would not be taken.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(bytes);
    return utf8.hasError() ? base::CodePage::decode(bytes, 1252) : s;
}

// A plain text's line ends, of whichever kind, as the document's paragraph ends.
QString plainParagraphs(QString s) {
    // The pair must be replaced first. In the other order "a\r\nb" would become "a\n\nb", with an
    // empty paragraph between.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace

ReadResult Reader::read(const QByteArray& rtf, QTextDocument& doc) {
    bool undo = doc.isUndoRedoEnabled();
    // Loading is not a step to undo, and switching undo off also discards the steps of the former
    // content. The caller's setting is restored at the end.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    // The old pictures are gone with the old content, so their numbering starts again.
    doc.setProperty("rtfPictures", 0);
    QTextCursor cursor(&doc);
    ReadResult r;
    if (!isRtf(rtf)) {
        r.isRtf = false;
        cursor.insertText(plainParagraphs(plainOf(rtf)));
    } else {
        cursor.beginEditBlock();
        r = Parser(rtf, cursor, true).run();
        cursor.endEditBlock();
    }
    doc.setUndoRedoEnabled(undo);
    // Comes last, because the insertions above mark the document as modified.
    doc.setModified(false);
    return r;
}

ReadResult Reader::insert(const QByteArray& rtf, QTextCursor& cursor) {
    // Removing the selection and inserting the text share one edit block, so a single undo brings
    // back what was selected.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    ReadResult r;
    if (!isRtf(rtf)) {
        r.isRtf = false;
        cursor.insertText(plainParagraphs(plainOf(rtf)));
    } else {
        r = Parser(rtf, cursor, false).run();
    }
    cursor.endEditBlock();
    return r;
}

}  // namespace rtf

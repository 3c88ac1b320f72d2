/*
 * Presents a text editor whose content and selection are exchanged as RTF and whose positions
 * count in CR LF plain text. Reader and Writer convert between RTF and the document. textPosition
 * and documentPosition translate between the two ways of counting, and the position and search
 * methods go through them. Format getters reduce the selection's runs to one value through common;
 * character format setters merge a format holding a single property. textCursor() gives a copy, so
 * a method that moves the caret hands its cursor back with setTextCursor.
 */
#include "RichTextBox.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include "Reader.h"
#include "Rtf.h"
#include "SymbolFonts.h"
#include "Writer.h"

namespace rtf {

namespace {

// How many characters of Text a document character stands for.
int textWidth(QChar c) {
    // A line break is one character in the document but CR LF in Text; a picture is one character
    // in the document and nothing in Text.
    if (c == QChar::LineSeparator) return 2;
    if (c == QChar::ObjectReplacementCharacter) return 0;
    return 1;
}

}  // namespace

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
    substituteSymbolFonts();
    setAcceptRichText(true);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::SelChange);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::SelChange);
}

QString RichTextBox::TextRTF() const {
    return QString::fromLatin1(Writer::write(*document()));
}

QString RichTextBox::setTextRTF(const QString& rtf) {
    QTextDocument* doc = document();
    QFont font = this->font();
    // Set before the read, because runs that name no font or size fall back on the document's
    // default font, as in SelFontName and SelFontSize.
    doc->setDefaultFont(font);
    ReadResult r = Reader::read(bytesOf(rtf), *doc);
    QTextCursor c(doc);
    setTextCursor(c);
    return r.error;
}

QString RichTextBox::Text() const {
    return plainTextOf(*document());
}

void RichTextBox::setText(const QString& text) {
    QString s = text;
    // CR LF must be joined before lone CRs are replaced; the other way round, "a\r\nb" would get
    // two line ends.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(s);
}

// Walks the paragraphs, adding the Text width of each character and two for each paragraph end
// passed. With paragraphs "ab" and "cd", document position 3, the start of "cd", gives 4.
int RichTextBox::textPosition(int documentPosition) const {
    const QTextDocument* doc = document();
    int pos = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const int start = b.position();
        const QString t = b.text();
        if (documentPosition <= start + t.size()) {
            for (int i = 0; i < documentPosition - start; ++i) pos += textWidth(t[i]);
            return pos;
        }
        for (QChar c : t) pos += textWidth(c);
        pos += 2;  // CR LF of the paragraph end
    }
    return pos;
}

// Walks as textPosition does, but stops at the first character whose Text position reaches the one
// asked for. In "ab\r\ncd" position 4 gives document position 3, and position 3, between CR and
// LF, gives 2. A position inside a line break lands behind it, and one at a picture lands before
// the picture. Anything past the end gives the end of the last paragraph.
int RichTextBox::documentPosition(int textPosition) const {
    const QTextDocument* doc = document();
    int pos = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString t = b.text();
        for (int i = 0; i < t.size(); ++i) {
            if (pos >= textPosition) return b.position() + i;
            pos += textWidth(t[i]);
        }
        if (pos >= textPosition || !b.next().isValid()) return b.position() + int(t.size());
        pos += 2;
        // A position between the CR and the LF counts as the paragraph's end.
        if (pos > textPosition) return b.position() + int(t.size());
    }
    return doc->characterCount() - 1;
}

int RichTextBox::SelStart() const {
    return textPosition(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int start) {
    QTextCursor c = textCursor();
    c.setPosition(documentPosition(std::max(0, start)));
    setTextCursor(c);
}

int RichTextBox::SelLength() const {
    QTextCursor c = textCursor();
    return textPosition(c.selectionEnd()) - textPosition(c.selectionStart());
}

void RichTextBox::setSelLength(int length) {
    QTextCursor c = textCursor();
    int start = c.selectionStart();
    // The length counts in Text, so the start is converted there, the length added and the sum
    // converted back. From document position 1 in paragraphs "ab" and "cd", a length of 3 reaches
    // Text position 4, which is document position 3. A negative length counts as 0.
    int end = documentPosition(textPosition(start) + std::max(0, length));
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextBox::SelText() const {
    QTextCursor c = textCursor();
    QString out;
    const QTextDocument* doc = document();
    for (int p = c.selectionStart(); p < c.selectionEnd(); ++p) {
        QChar ch = doc->characterAt(p);
        if (ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator)
            out += QLatin1String("\r\n");
        else if (ch != QChar::ObjectReplacementCharacter)
            out += ch;
    }
    return out;
}

void RichTextBox::setSelText(const QString& text) {
    QTextCursor c = textCursor();
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.insertText(s);
    setTextCursor(c);
}

QString RichTextBox::SelRTF() const {
    QTextCursor c = textCursor();
    return QString::fromLatin1(Writer::write(*document(), c.selectionStart(), c.selectionEnd()));
}

void RichTextBox::setSelRTF(const QString& rtf) {
    QTextCursor c = textCursor();
    Reader::insert(bytesOf(rtf), c);
    setTextCursor(c);
}

QList<QTextCharFormat> RichTextBox::selectionFormats() const {
    QTextCursor c = textCursor();
    if (!c.hasSelection()) return {c.charFormat()};
    QList<QTextCharFormat> out;
    const int from = c.selectionStart(), to = c.selectionEnd();
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to;
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment f = it.fragment();
            // Runs that only touch the selection's edge are left out: with 2 to 5 selected, a run
            // covering 0 to 2 is skipped and one covering 4 to 8 counts.
            if (f.position() + f.length() <= from || f.position() >= to) continue;
            out.append(f.charFormat());
        }
    }
    // A selection holding only a paragraph end has no fragment, so the format at the cursor stands
    // in and the list is never empty.
    if (out.isEmpty()) out.append(c.charFormat());
    return out;
}

// Asks get for each run's value and gives up at the first that differs from those before it. As
// selectionFormats never returns an empty list, nullopt means a mixed selection and nothing else.
template <class T, class F>
std::optional<T> RichTextBox::common(F get) const {
    std::optional<T> value;
    for (const QTextCharFormat& f : selectionFormats()) {
        T v = get(f);
        if (value && !(*value == v)) return std::nullopt;
        value = v;
    }
    return value;
}

// Properties not set in f stay as they are, so setting bold leaves italic and colour alone. With
// nothing selected, the format applies to the text typed next.
void RichTextBox::mergeFormat(const QTextCharFormat& f) {
    mergeCurrentCharFormat(f);
}

std::optional<bool> RichTextBox::SelBold() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; });
}
void RichTextBox::setSelBold(bool on) {
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(f);
}

std::optional<bool> RichTextBox::SelItalic() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontItalic(); });
}
void RichTextBox::setSelItalic(bool on) {
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeFormat(f);
}

std::optional<bool> RichTextBox::SelUnderline() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontUnderline(); });
}
void RichTextBox::setSelUnderline(bool on) {
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeFormat(f);
}

std::optional<bool> RichTextBox::SelStrikethru() const {
    return common<bool>([](const QTextCharFormat& f) { return f.fontStrikeOut(); });
}
void RichTextBox::setSelStrikethru(bool on) {
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeFormat(f);
}

std::optional<QColor> RichTextBox::SelColor() const {
    const QColor text = palette().color(QPalette::Text);
    return common<QColor>([&](const QTextCharFormat& f) {
        QColor c = f.foreground().style() == Qt::NoBrush ? text : f.foreground().color();
        // Rebuilt from 8-bit red, green and blue, since QColor's comparison also looks at alpha
        // and colour model and would tell apart colours that differ only there.
        return QColor(c.red(), c.green(), c.blue());
    });
}
void RichTextBox::setSelColor(const QColor& c) {
    QTextCharFormat f;
    f.setForeground(QColor(c.red(), c.green(), c.blue()));
    mergeFormat(f);
}

QString RichTextBox::SelFontName() const {
    const QString standard = document()->defaultFont().family();
    return common<QString>([&](const QTextCharFormat& f) {
               QStringList l = f.fontFamilies().toStringList();
               return l.isEmpty() ? standard : l.first();
           })
        .value_or(QString());
}
void RichTextBox::setSelFontName(const QString& name) {
    QTextCharFormat f;
    f.setFontFamilies({name});
    mergeFormat(f);
}

double RichTextBox::SelFontSize() const {
    const double standard = document()->defaultFont().pointSizeF();
    return common<double>([&](const QTextCharFormat& f) {
               // fontPointSize() gives 0 when no size is set, so the property is tested first and
               // the default font's size used instead.
               return f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : standard;
           })
        .value_or(0.0);
}
void RichTextBox::setSelFontSize(double points) {
    // The negated comparison refuses NaN along with zero and negative sizes.
    if (!(points > 0) || points > 1638) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    mergeFormat(f);
}

std::optional<int> RichTextBox::SelAlignment() const {
    QTextCursor c = textCursor();
    std::optional<int> value;
    QTextBlock last = document()->findBlock(c.selectionEnd());
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        // Justified text has no value of its own here and reads as 0, like left.
        int v = (a & Qt::AlignRight) ? 1 : (a & Qt::AlignHCenter) ? 2 : 0;
        if (value && *value != v) return std::nullopt;
        value = v;
        if (b == last) break;
    }
    return value;
}

void RichTextBox::setSelAlignment(int alignment) {
    Qt::Alignment a = alignment == 1   ? Qt::AlignRight
                      : alignment == 2 ? Qt::AlignHCenter
                                       : Qt::AlignLeft;
    QTextBlockFormat f;
    f.setAlignment(a);
    QTextCursor c = textCursor();
    c.mergeBlockFormat(f);
}

std::optional<bool> RichTextBox::SelBullet() const {
    QTextCursor c = textCursor();
    std::optional<bool> value;
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const bool v = b.textList() != nullptr;
        if (value && *value != v) return std::nullopt;
        value = v;
        if (b == last) break;
    }
    return value;
}

void RichTextBox::setSelBullet(bool on) {
    QTextCursor c = textCursor();
    // Groups the changes to all the paragraphs into one undo step.
    c.beginEditBlock();
    const QTextBlock last = document()->findBlock(c.selectionEnd());
    QTextList* list = nullptr;
    for (QTextBlock b = document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        QTextList* own = b.textList();
        if (!on && own) {
            own->remove(b);
            QTextCursor at(b);
            // Read after the removal, so that the format no longer names the list; writing back an
            // older copy would put the paragraph in the list again. The indent is cleared because
            // a paragraph taken out of a list keeps the list's indent as its own.
            QTextBlockFormat f = b.blockFormat();
            f.setIndent(0);
            at.setBlockFormat(f);
        } else if (on && !own) {
            // The paragraphs join the bulleted one just before them, else one list.
            QTextBlock before = b.previous();
            if (!list && before.isValid()) list = before.textList();
            if (list) {
                list->add(b);
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(1);
                QTextCursor at(b);
                list = at.createList(lf);
            }
        } else if (on) {
            list = own;
        }
        if (b == last) break;
    }
    c.endEditBlock();
}

double RichTextBox::BulletIndent() const {
    // Pixels at 96 to the inch times 15 give twips, so Qt's default indent width of 40 reads as
    // 600. Writer derives the bullet's hanging indent from the same width.
    return document()->indentWidth() * 15.0;
}

void RichTextBox::setBulletIndent(double twips) {
    if (twips > 0) document()->setIndentWidth(twips / 15.0);
}

bool RichTextBox::LoadFile(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    QByteArray bytes = f.readAll();
    document()->setDefaultFont(font());
    ReadResult r = Reader::read(bytes, *document());
    setTextCursor(QTextCursor(document()));
    // The result is true even for a damaged text; error then tells what the read found, and is
    // empty for a well-formed one.
    if (error) *error = r.error;
    return true;
}

bool RichTextBox::SaveFile(const QString& path, QString* error) const {
    // Written aside and renamed, so a failed save leaves the old file whole.
    QSaveFile f(path);
    // The steps run left to right and stop at the first failure. Only commit() puts the new file
    // in place; without it the temporary file is dropped.
    if (!f.open(QIODevice::WriteOnly) || f.write(Writer::write(*document())) < 0 || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

void RichTextBox::SelPrint(QPagedPaintDevice* device) const {
    QTextCursor c = textCursor();
    std::unique_ptr<QTextDocument> doc;
    if (c.hasSelection()) {
        doc = std::make_unique<QTextDocument>();
        doc->setDefaultFont(document()->defaultFont());
        Reader::read(Writer::write(*document(), c.selectionStart(), c.selectionEnd()), *doc);
    } else {
        // A clone, because the page size set below would otherwise lay out the box's own document
        // in pages.
        doc.reset(document()->clone());
    }
    // Broken into pages of the device's printable area (in the document's units,
    // pixels at 96 to the inch): Qt numbers the pages of a text that is not, and
    // the box prints its text alone.
    doc->setPageSize(device->pageLayout().paintRect(QPageLayout::Point).size() * (96.0 / 72.0));
    doc->print(device);
}

int RichTextBox::Find(const QString& what, int start, int end, int options) {
    if (what.isEmpty()) return -1;
    QTextDocument::FindFlags flags;
    if (options & 2) flags |= QTextDocument::FindWholeWords;
    if (options & 4) flags |= QTextDocument::FindCaseSensitively;
    QTextCursor found = document()->find(what, documentPosition(std::max(0, start)), flags);
    if (found.isNull()) return -1;
    // Occurrences are met in order, so when the first one runs past the end, no later one can fit.
    // The selection is left as it was.
    if (end >= 0 && found.selectionEnd() > documentPosition(end)) return -1;
    setTextCursor(found);
    return textPosition(found.selectionStart());
}

}  // namespace rtf

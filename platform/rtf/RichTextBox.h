#pragma once
#include <QColor>
#include <QString>
#include <QTextEdit>
#include <optional>

class QPagedPaintDevice;

namespace rtf {

// The rich-text box of the system's screens: a QTextEdit that speaks RTF.
// Positions (SelStart, SelLength, Find) count in the plain text `Text`, in which
// every paragraph end and line break is the two characters CR LF, so a position
// found in Text selects the same characters in the box.
// The Sel... properties that read a format give no value (std::nullopt, "" or
// 0 for the font name and size) when the selection mixes several.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // The whole content as RTF. A text without an RTF header is taken as plain
    // text. Returns what the read found wrong ("" when nothing).
    QString TextRTF() const;
    QString setTextRTF(const QString& rtf);
    // The whole content as plain text; paragraphs end with CR LF.
    QString Text() const;
    void setText(const QString& text);

    int SelStart() const;
    void setSelStart(int start);  // also empties the selection
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    void setSelText(const QString& text);  // replaces the selection, caret behind it
    QString SelRTF() const;
    void setSelRTF(const QString& rtf);  // replaces the selection with formatted text

    std::optional<bool> SelBold() const;
    void setSelBold(bool on);
    std::optional<bool> SelItalic() const;
    void setSelItalic(bool on);
    std::optional<bool> SelUnderline() const;
    void setSelUnderline(bool on);
    std::optional<bool> SelStrikethru() const;
    void setSelStrikethru(bool on);
    std::optional<QColor> SelColor() const;
    void setSelColor(const QColor& c);
    QString SelFontName() const;
    void setSelFontName(const QString& name);
    double SelFontSize() const;
    void setSelFontSize(double points);  // 0 or less changes nothing
    // 0 left, 1 right, 2 centre, of the paragraphs the selection touches.
    std::optional<int> SelAlignment() const;
    void setSelAlignment(int alignment);

    // Whether the paragraphs the selection touches are bulleted (none when some
    // are and some are not); setting it makes them bulleted paragraphs or plain.
    std::optional<bool> SelBullet() const;
    void setSelBullet(bool on);
    // The space in twips between a bullet and its paragraph's text.
    double BulletIndent() const;
    void setBulletIndent(double twips);

    // Finds `what` in Text from `start` up to `end` (-1: the end); options 2 whole
    // words only, 4 case must match. Selects the occurrence and returns its
    // position, or -1 when there is none.
    int Find(const QString& what, int start = 0, int end = -1, int options = 0);

    // The box's content to and from an RTF file (a file without an RTF header is
    // read as plain text). False, with the reason in `error`, when the file
    // cannot be read or written; the box is then unchanged.
    bool LoadFile(const QString& path, QString* error = nullptr);
    bool SaveFile(const QString& path, QString* error = nullptr) const;
    // Prints the selection, or the whole text when nothing is selected.
    void SelPrint(QPagedPaintDevice* device) const;

    // Conversions between positions in Text and in the document.
    int textPosition(int documentPosition) const;
    int documentPosition(int textPosition) const;

signals:
    // The selection or the caret moved.
    void SelChange();

private:
    // The selection's character formats, one per run; the format at the caret
    // when nothing is selected.
    QList<QTextCharFormat> selectionFormats() const;
    template <class T, class F>
    std::optional<T> common(F get) const;
    void mergeFormat(const QTextCharFormat& f);
};

}  // namespace rtf

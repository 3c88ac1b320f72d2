#pragma once
#include <QColor>
#include <QImage>
#include <QString>
#include <memory>

#include "Units.h"

namespace report {

class Report;
class Section;

enum class ObjectKind { Text, Field, Special, Summary, Line, Box, Picture, Subreport };

// Horizontal alignment, numbered as stored layouts number it.
enum class Alignment { Left = 1, Centre = 2, Right = 3 };
enum class TextFormat { Plain = 0, Rtf = 1 };
enum class LineStyle { None = 0, Single = 1, Dashed = 2, Dotted = 3 };

// Fields the engine fills in itself.
enum class SpecialKind {
    PageNofM,      // "Page 2 of 5"
    PageNumber,    // "2"
    TotalPages,    // "5"
    RecordNumber,  // the current record, from 1
    PrintDate,     // the day the report was laid out, in the object's date pattern
};

struct FontSpec {
    QString name;  // "" prints in the default face
    double size = kDefaultFontSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// One object of a section: a text, a field bound to a column, a special field, a
// sum, a line, a box, a picture or a sub-report. Every property has a setter that
// works alike while the report is built and inside a format handler; there it
// changes the object for the section instance being formatted only.
//
// Geometry is in twips, relative to the top-left corner of the object's section.
// A text without a width is as wide as its text on one line; without a height it
// is one line of its font high. Lines and boxes run from (left, top) in their own
// section to (right, bottom) in their end section, which is their own section
// unless they were added with a later one.
class ReportObject {
public:
    ReportObject(ObjectKind kind, Section* section);

    ObjectKind kind() const { return kind_; }
    Section* section() const { return section_; }

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    Twips left() const { return left_; }
    Twips top() const { return top_; }
    Twips width() const { return width_; }
    Twips height() const { return height_; }
    void setLeft(double twips) { left_ = toTwips(twips); }
    void setTop(double twips) { top_ = toTwips(twips); }
    void setWidth(double twips);
    void setHeight(double twips);
    bool hasHeight() const { return heightSet_; }
    // The height the object takes as built, measured now: a growing text wrapped
    // at its width (fields count one line), a picture without a height of its own
    // at its natural size, a line or box within its own section. Builders use it
    // to move what follows a grown text down before layout.
    Twips grownHeight() const;
    bool hasWidth() const { return widthSet_; }

    // Hidden objects never print, take no room and do not count when the engine
    // decides whether a section is blank; a field that is hidden still carries its
    // value for format handlers.
    bool suppress() const { return suppress_; }
    void setSuppress(bool on) { suppress_ = on; }
    // A growing text wraps inside its width and pushes the section down; a text
    // that does not grow prints on one line per paragraph, cut at its box.
    bool canGrow() const { return canGrow_; }
    void setCanGrow(bool on) { canGrow_ = on; }
    // On (the default), a grown text that does not fit the rest of a page moves
    // whole to the next one; off, it is split between its lines.
    bool keepTogether() const { return keepTogether_; }
    void setKeepTogether(bool on) { keepTogether_ = on; }

    // Texts, fields, special fields and sums.
    const QString& text() const { return text_; }  // the literal of a text object
    void setText(const QString& text) { text_ = text; }
    const QString& field() const { return field_; }  // the column reference of a field or sum
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a) { alignment_ = a; }
    // 1 left, 2 centred, 3 right; any other number leaves the alignment as it is.
    void setHorizontalAlignment(int code);
    TextFormat textFormat() const { return format_; }
    void setTextFormat(TextFormat f) { format_ = f; }
    const QColor& textColour() const { return textColour_; }
    void setTextColour(const QColor& c) { textColour_ = c; }
    void setTextColourRgb(qint64 rgbNumber) { textColour_ = colourFromRgbNumber(rgbNumber); }
    // Invalid (the default): no background.
    const QColor& backColour() const { return backColour_; }
    void setBackColour(const QColor& c) { backColour_ = c; }
    void setBackColourRgb(qint64 rgbNumber) { backColour_ = colourFromRgbNumber(rgbNumber); }
    const FontSpec& font() const { return font_; }
    void setFont(const FontSpec& f) { font_ = f; }
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setFontSizeText(const QString& points) { font_.size = fontSizeFromText(points); }
    void setBold(bool on) { font_.bold = on; }
    void setItalic(bool on) { font_.italic = on; }
    void setUnderline(bool on) { font_.underline = on; }
    SpecialKind specialKind() const { return special_; }
    // Date pattern of a print-date field ("dd/MM/yyyy" unless set).
    const QString& datePattern() const { return pattern_; }
    void setDatePattern(const QString& pattern) { pattern_ = pattern; }
    // Number pattern of a sum ("" prints the number as it is), as Format reads it.
    const QString& numberPattern() const { return numberPattern_; }
    void setNumberPattern(const QString& pattern) { numberPattern_ = pattern; }

    // Lines and boxes.
    Twips right() const { return right_; }
    Twips bottom() const { return bottom_; }
    void setRight(double twips) { right_ = toTwips(twips); }
    void setBottom(double twips) { bottom_ = toTwips(twips); }
    Section* endSection() const { return endSection_; }
    Twips lineThickness() const { return thickness_; }
    void setLineThickness(double twips) { thickness_ = qMax(0, toTwips(twips)); }
    LineStyle lineStyle() const { return lineStyle_; }
    void setLineStyle(LineStyle s) { lineStyle_ = s; }
    const QColor& lineColour() const { return lineColour_; }
    void setLineColour(const QColor& c) { lineColour_ = c; }
    void setLineColourRgb(qint64 rgbNumber) { lineColour_ = colourFromRgbNumber(rgbNumber); }
    // Boxes: fill (invalid for none), drop shadow, rounded corners, and running
    // down to the bottom of the end section whatever the bottom says.
    const QColor& fillColour() const { return fillColour_; }
    void setFillColour(const QColor& c) { fillColour_ = c; }
    void setFillColourRgb(qint64 rgbNumber) { fillColour_ = colourFromRgbNumber(rgbNumber); }
    bool dropShadow() const { return shadow_; }
    void setDropShadow(bool on) { shadow_ = on; }
    bool extendToBottom() const { return extendToBottom_; }
    void setExtendToBottom(bool on) { extendToBottom_ = on; }
    Twips cornerWidth() const { return cornerWidth_; }
    Twips cornerHeight() const { return cornerHeight_; }
    void setCornerEllipse(double width, double height);

    // Pictures. Without a width or height of their own they print at their
    // natural size; with one they are stretched to it. A file that is missing
    // raises error 53, one that cannot be decoded error 481; a picture changed in
    // a format handler prints for that instance only. Files are decoded once per
    // report.
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& image) { picture_ = image; }
    void setPictureFile(const QString& path);
    void setPictureBytes(const QByteArray& bytes);

    // Sub-reports: a report of its own (areas, groups, rows) laid out in the flow of
    // the object's section, from the object's left and top; its objects keep the
    // lefts and widths its builder gives them.
    Report* subreport() const { return subreport_.get(); }

private:
    friend class Section;
    ObjectKind kind_;
    Section* section_;
    QString name_;
    Twips left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool widthSet_ = false, heightSet_ = false;
    bool suppress_ = false, canGrow_ = false, keepTogether_ = true;
    QString text_, field_;
    Alignment alignment_ = Alignment::Left;
    TextFormat format_ = TextFormat::Plain;
    QColor textColour_ = Qt::black;
    QColor backColour_;
    FontSpec font_;
    SpecialKind special_ = SpecialKind::PageNofM;
    QString pattern_ = QStringLiteral("dd/MM/yyyy");
    QString numberPattern_;
    Twips right_ = 0, bottom_ = 0;
    Section* endSection_ = nullptr;
    Twips thickness_ = 15;
    LineStyle lineStyle_ = LineStyle::Single;
    QColor lineColour_ = Qt::black;
    QColor fillColour_;
    bool shadow_ = false, extendToBottom_ = false;
    Twips cornerWidth_ = 0, cornerHeight_ = 0;
    QImage picture_;
    std::shared_ptr<Report> subreport_;
};

}  // namespace report

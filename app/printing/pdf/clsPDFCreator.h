#pragma once
// The system's PDF 1.3 writer. One writer writes one file, strictly in sequence:
// every call appends to the file at once and nothing written is revisited; only
// the object offsets, the page references and the resource entries are kept for
// the end of the file. It needs nothing of the program but platform/base.
//
//   printing::clsPDFCreator pdf;
//   pdf.setScaleMode(printing::ScaleCentimetres);  // before any length
//   pdf.setPaperWidth(27.5);
//   pdf.setPaperHeight(20);
//   pdf.setMargin(0);
//   pdf.setEncodeASCII85(true);
//   QString file = base::ProgramFolder::file("Report.pdf");
//   pdf.InitPDFFile(file);
//   pdf.LoadFont("FontArial", "Arial", printing::FontRegular);
//   pdf.LoadFontStandard("Fnt4", "Courier New", printing::FontBoldItalic);
//   pdf.BeginPage();
//   pdf.DrawText(1, 19, "Total", "FontArial", 10);
//   pdf.MoveTo(1, 18.8);
//   pdf.LineTo(26.5, 18.8, printing::PathStroke);
//   pdf.EndPage();
//   pdf.ClosePDFFile();  // only now does Report.pdf change
//
// Every failure is a base::Error raised to the caller. The file is written beside
// its name and put in place by ClosePDFFile, so a run that fails, or a writer
// dropped before ClosePDFFile, leaves the previous file of that name as it was.
// Calls made in the wrong state (content outside a page, a font loaded inside a
// page, a second InitPDFFile) are refused with error 5 before anything is written.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "FontMetrics.h"
#include "PdfOutput.h"

namespace printing {

// Angles: the writer's own pi, in single precision, so that a quarter turn gives
// exactly 0 and 1 once rounded.
inline const float kDegree = static_cast<float>(3.141592 / 180.0);

// Units of the caller's lengths (ScaleMode).
enum PdfScaleMode : int {
    ScalePoints = 0,
    ScaleInches = 1,
    ScaleMillimetres = 2,
    ScaleCentimetres = 3,
};

// Paper size codes (PaperSize); PaperCustom follows PaperWidth and PaperHeight.
enum PdfPaperSize : int {
    PaperA4 = 0,
    PaperA3 = 1,
    PaperLetter = 2,  // 8.5 x 11 in
    PaperUs8x12 = 3,  // 8.5 x 12 in
    PaperCustom = 255,
};

// Flags of a path's painting (Options of the path members).
enum PdfPathOptions : int {
    PathStroke = 1,
    PathClose = 2,
    PathFill = 4,
};

// Text alignment of DrawText.
enum PdfAlign : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

class clsPDFCreator {
public:
    clsPDFCreator();
    ~clsPDFCreator();
    clsPDFCreator(const clsPDFCreator&) = delete;
    clsPDFCreator& operator=(const clsPDFCreator&) = delete;

    // The writer's clock (date of the document information, name of an unnamed
    // file); tests fix it. By default the computer's local time.
    void setClock(std::function<QDateTime()> clock);

    // Properties, set only. Lengths are in the ScaleMode unit in force when they
    // are set, converted to points at once; set ScaleMode first.
    void setEncodeASCII85(bool on);   // image data as ASCII85 text
    void setMargin(float margin);     // all four sides of the crop box
    void setPaperWidth(float width);  // makes the paper size custom
    void setPaperHeight(float height);
    void setScaleMode(int mode);           // PdfScaleMode; another code makes lengths 0
    void setPaperSize(int code);           // PdfPaperSize; another code changes no size
    void setOrientation(int orientation);  // 1 turns every page by 90 degrees
    void setTitle(const QString& title);   // read by InitPDFFile
    // The number of pages begun.
    int Pages() const { return pages_; }

    // Starts the file. An empty name is replaced by "~Report<seconds since
    // midnight>.pdf" in the program folder, handed back in strFileName.
    void InitPDFFile(QString& strFileName);
    // Writes the shared resources, the page tree, the cross-reference table and
    // the trailer, and puts the file in place.
    void ClosePDFFile();
    // Returns the number of the page begun, from 1.
    int BeginPage();
    void EndPage();

    // Text state; each page starts at 0, 0 and 100.
    void SetWordSpacing(float W);
    void SetCharSpacing(float W);
    void SetTextHorizontalScaling(float W);  // percent
    void SetTextRenderingMode(float W);      // 0 fill, 1 stroke, 2 both; others ignored
    // One line of text in a loaded font: X, Y the start of its baseline after
    // alignment (PdfAlign; right and centre measure it with `length`), Rotate in
    // degrees counterclockwise about the start. Characters the Windows-1252 code
    // page cannot hold are written "?".
    void DrawText(float X, float Y, const QString& strTemp, const QString& FONTNAME, float fontsize,
                  int align = AlignLeft, float Rotate = 0);

    // Colours are &H00BBGGRR values (red in the low byte); 0 to -255 are gray
    // levels from black to white; a system colour (&H800000nn) is taken as the
    // standard colour of its element.
    void SetColorStroke(std::int32_t rgb);
    void SetColorFill(std::int32_t rgb);
    void SetDash(float dash_on, float dash_off);  // 0, 0: solid
    void SetLineWidth(float W);
    void SetLineCap(std::int16_t W);   // 0 butt, 1 round, 2 square; others ignored
    void SetLineJoin(std::int16_t W);  // 0 miter, 1 round, 2 bevel; others ignored
    void SetMiterLimit(float W);       // at least 1; others ignored

    // Paths; Options are PdfPathOptions.
    void MoveTo(float X, float Y);
    void LineTo(float X, float Y, int Options);
    void Curve(float x1, float y1, float x2, float y2, float X3, float Y3, int Options);
    void Rectangle(float X, float Y, float xdim, float ydim, int Options, float Ray = 0);
    void DrawCircle(float X, float Y, float Ray, int Options);
    // An elliptic arc from StartAngle towards EndAngle in steps of Quality degrees
    // (0 is refused); Ratio is height / width, Pie closes it to the centre.
    void Arc(float X, float Y, float Ray, float StartAngle, float EndAngle, float Ratio, bool Pie,
             float Rotate, std::int16_t Quality, int Options);

    // Images, loaded outside pages and painted on any page by name. A file that is
    // not a bitmap the writer reads (1, 4, 8 or 24 bits, uncompressed, complete)
    // gives false and writes nothing. ColorSpace 0 is colour, other values gray.
    bool LoadImgFromBMPFile(const QString& Name, const QString& fileName, int ColorSpace);
    // Samples bottom row first: palette indices packed per row, or 3 bytes (red,
    // green, blue) or 1 byte (gray) per pixel for 24 bits; ImgColor the palette.
    void LoadImgFromArray(const QString& Name, const QByteArray& ImgBuf, const QByteArray& ImgColor,
                          int ImgWidth, int ImgHeight, int ImgBPP, int ColorSpace);
    // The image upright with its upper left corner at DestX, DestY.
    void DrawImg(const QString& Name, float DestX, float DestY, float ImgWidth, float ImgHeight);

    // Fonts, registered outside pages under a resource name. A standard Type 1
    // font by name (no widths: `length` measures it as 0, and right or centre
    // alignment refuses it) ...
    void LoadFontStandard(const QString& Name, const QString& BaseFont, int Options);
    // ... or a TrueType font with the built-in widths of Times New Roman, Courier
    // New, Symbol or (every other name) Arial. Options is the FontStyle. Given the
    // bytes of a TrueType font program whose widths are those (a metric-compatible
    // font), the file carries it, compressed, so that every reader draws the text
    // with it; otherwise the font is named only.
    void LoadFont(const QString& Name, const QString& BaseFont, int Options,
                  const QByteArray& fontProgram = {});

    // Form objects: drawn once between StartObject and EndObject, painted at the
    // start of the pages their Options select (2 even, 4 odd, 8 with 4 not page 1,
    // 1 + 2 + 4 every page) and wherever DrawObject names them.
    void StartObject(const QString& Name, int Options);
    void EndObject();
    void DrawObject(const QString& Name);

    // The width of a text in a font loaded with LoadFont (the name without regard
    // to letter case) at a size, with the current text state, in the ScaleMode
    // unit; 0 for a name no LoadFont registered.
    float length(const QString& Phrase, const QString& FONTNAME, float fontsize) const;

private:
    enum class State { Created, Open, PageOpen, FormOpen, Closed };

    // File layout (clsPDFCreator.cpp).
    [[noreturn]] static void refuse(const QString& why);  // error 5
    void requireState(State wanted, const char* call) const;
    void requireContent(const char* call) const;
    void requireObjects(int count) const;
    int BeginIndirectObject(int n);
    void EndIndirectObject();
    void beginStream();
    void endStream();
    std::string& out() { return out_.buffer(); }
    void endLine() {
        out_.buffer().append("\r\n", 2);
        out_.flushIfFull();
    }
    void WriteLine(std::string_view text) {
        out_.buffer().append(text);
        endLine();
    }
    void putNumber(double v);
    void writeOperator(double operand, const char* op);  // one line: the operand and " op"
    void putPoint(float x, float y);                     // two lengths in points, blank-separated
    // The page less the margin, "[M M W-M H-M]": every page's crop box, a form
    // object's bounding box.
    void putMarginBox();
    // One entry of a resource dictionary: "/Name n 0 R " and a CR.
    static void appendResource(std::string& resources, const std::string& name, int object);
    // Page set-up.
    float ToPoints(float length) const;
    float FromPoints(float length) const;
    // Names written after a slash, refused unless plain.
    std::string checkedName(const QString& name, const char* what) const;
    void checkNewXObjectName(const std::string& name, const QString& given) const;
    // The font program of the font descriptor written last, as its FontFile2.
    void embedFontProgram(const QByteArray& program);
    // Paths.
    void PaintPath(int Options);
    // Colours.
    void setColor(std::int32_t rgb, const char* rgbOperator, const char* grayOperator);
    // Forms.
    void DrawPageObjects();

    pdf::PdfOutput out_;
    State state_ = State::Created;
    std::function<QDateTime()> clock_;

    QString title_ = QStringLiteral("Report");
    int paperSize_ = PaperA4;
    float paperWidth_ = 595.2f;
    float paperHeight_ = 842.f;
    int scaleMode_ = ScalePoints;
    int orientation_ = 0;
    float margin_ = 0;
    bool encodeASCII85_ = false;
    QString outFileName_;

    int pages_ = 0;
    int lastObject_ = 0;
    std::vector<std::uint64_t> xrefOffsets_;  // by object number - 1
    std::uint64_t streamStart_ = 0;
    std::string pageKids_;
    std::string fontResources_;
    std::string imageResources_;
    std::string formResources_;

    float charSpacing_ = 0;
    float wordSpacing_ = 0;
    float horizontalScaling_ = 100;

    std::vector<FontMetrics> fonts_;
    std::unordered_map<std::string, int> fontLookup_;  // upper-cased name -> index in fonts_
    std::unordered_set<std::string> fontNames_;        // every registered resource name
    // The font of the last DrawText, checked: a report draws line after line in it.
    QString lastFont_;
    std::string lastFontName_;
    mutable std::string textBytes_;  // a text's 1252 bytes, reused from call to call
    // The text of the last point's y, in points: a row's cells all stand on one line.
    float lastY_ = 0;
    bool hasLastY_ = false;
    std::string lastYText_;
    // The font last measured, as named and as found: a name once loaded keeps its font.
    mutable QString measuredName_;
    mutable int measuredFont_ = -1;
    struct FormObject {
        std::string Name;
        int Options = 0;
    };
    std::vector<FormObject> formObjects_;
    std::string openForm_;
    enum class XObject { Image, Form };
    std::unordered_map<std::string, XObject> xobjects_;  // images and form objects by name
};

}  // namespace printing

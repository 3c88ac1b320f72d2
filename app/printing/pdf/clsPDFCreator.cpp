// The writer as a whole: its life from InitPDFFile to ClosePDFFile, the numbering
// of its objects, the pages, the page set-up and the end of the file.
#include "clsPDFCreator.h"

#include <bit>

#include <charconv>

#include "PdfSyntax.h"
#include "platform/base/CodePage.h"
#include "platform/base/Error.h"
#include "platform/base/ProgramFolder.h"

namespace printing {

namespace {

// The highest object number a PDF reader must accept; object numbers, and with
// them pages, are counted far beyond any report within it.
constexpr int kMaxObject = 8388607;
// A cross-reference entry holds an offset of ten digits.
constexpr std::uint64_t kMaxOffset = 9999999999ull;

const char* const kAuthor = "Corvantis318";
const char* const kCreator = "Corvantis318";
const char* const kProducer = "Corvantis318 PDF writer";

// Collects the digits from the last to the first and then writes them in reverse. The width is a
// minimum: 7 in width 2 gives "07", while a longer number is written in full. Zero still yields
// one digit, as the loop runs at least once.
void appendPadded(std::string& out, std::uint64_t v, int width) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = n; i < width; ++i) out.push_back('0');
    while (n) out.push_back(buf[--n]);
}

// "yyyymmddhhmmss" followed by the zone as PDF writes it, "+05'30'".
std::string creationDate(const QDateTime& when) {
    std::string s;
    const QDate d = when.date();
    const QTime t = when.time();
    appendPadded(s, static_cast<std::uint64_t>(d.year()), 4);
    appendPadded(s, static_cast<std::uint64_t>(d.month()), 2);
    appendPadded(s, static_cast<std::uint64_t>(d.day()), 2);
    appendPadded(s, static_cast<std::uint64_t>(t.hour()), 2);
    appendPadded(s, static_cast<std::uint64_t>(t.minute()), 2);
    appendPadded(s, static_cast<std::uint64_t>(t.second()), 2);
    // In minutes: 19800 seconds are 330, written +05'30'. The sign is written and removed before
    // the division, so -210 gives -03'30' and no part turns negative.
    int offset = when.offsetFromUtc() / 60;
    s.push_back(offset < 0 ? '-' : '+');
    if (offset < 0) offset = -offset;
    appendPadded(s, static_cast<std::uint64_t>(offset / 60), 2);
    s.push_back('\'');
    appendPadded(s, static_cast<std::uint64_t>(offset % 60), 2);
    s.push_back('\'');
    return s;
}

// Encoded first and escaped second, so the backslashes are added to the bytes that really go into
// the file.
std::string escapedText(const QString& text) {
    std::string bytes;
    base::CodePage::appendEncoded1252(text, bytes);
    return pdf::EscapeString(bytes);
}

}  // namespace

clsPDFCreator::clsPDFCreator() : clock_([] { return QDateTime::currentDateTime(); }) {}

clsPDFCreator::~clsPDFCreator() = default;

// InitPDFFile calls the clock once and takes both the creation date and the made-up file name from
// that moment.
void clsPDFCreator::setClock(std::function<QDateTime()> clock) {
    clock_ = std::move(clock);
}

// ---- page set-up ----

void clsPDFCreator::setEncodeASCII85(bool on) {
    encodeASCII85_ = on;
}
// Converted at once with the unit in force, and kept in points. A later setScaleMode does not
// reinterpret it, so the unit has to be set first. The same holds for the paper width and height.
void clsPDFCreator::setMargin(float margin) {
    margin_ = ToPoints(margin);
}
void clsPDFCreator::setScaleMode(int mode) {
    scaleMode_ = mode;
    hasLastY_ = false;  // the last y in points changes with the unit
}
void clsPDFCreator::setOrientation(int orientation) {
    orientation_ = orientation;
}
void clsPDFCreator::setTitle(const QString& title) {
    title_ = title;
}

void clsPDFCreator::setPaperWidth(float width) {
    paperSize_ = PaperCustom;
    paperWidth_ = ToPoints(width);
}

void clsPDFCreator::setPaperHeight(float height) {
    paperSize_ = PaperCustom;
    paperHeight_ = ToPoints(height);
}

// The sizes are in points whatever the unit. ClosePDFFile writes the size held at that time as the
// box of the whole page tree, so the last setting counts for all pages.
void clsPDFCreator::setPaperSize(int code) {
    paperSize_ = code;
    switch (code) {
        case PaperA4:
            paperWidth_ = 595.2f, paperHeight_ = 842.f;
            break;
        case PaperA3:
            paperWidth_ = 842.f, paperHeight_ = 1190.5f;
            break;
        case PaperLetter:
            paperWidth_ = 612.f, paperHeight_ = 792.f;
            break;
        case PaperUs8x12:
            paperWidth_ = 612.f, paperHeight_ = 864.f;
            break;
        default:
            break;  // custom and unknown codes keep the size
    }
}

// Worked out in double and narrowed once at the end: 25.4 mm give 72 points. An unknown unit turns
// each length into 0, here and in FromPoints.
float clsPDFCreator::ToPoints(float length) const {
    const double x = length;
    switch (scaleMode_) {
        case ScalePoints:
            return length;
        case ScaleInches:
            return static_cast<float>(x * 72.0);
        case ScaleMillimetres:
            return static_cast<float>(x * 72.0 / 25.4);
        case ScaleCentimetres:
            return static_cast<float>(x * 72.0 / 2.54);
        default:
            return 0;
    }
}

float clsPDFCreator::FromPoints(float length) const {
    const double x = length;
    switch (scaleMode_) {
        case ScalePoints:
            return length;
        case ScaleInches:
            return static_cast<float>(x / 72.0);
        case ScaleMillimetres:
            return static_cast<float>(x / 72.0 * 25.4);
        case ScaleCentimetres:
            return static_cast<float>(x / 72.0 * 2.54);
        default:
            return 0;
    }
}

// ---- state and primitives ----

void clsPDFCreator::refuse(const QString& why) {
    throw base::Error(base::err::InvalidCall, why);
}

// Returns only when the writer is in the wanted state and its output still works. Otherwise it
// throws, with a message chosen by the state the writer is actually in.
void clsPDFCreator::requireState(State wanted, const char* call) const {
    if (state_ == wanted) {
        // A failed write drops the output but leaves the state as it was, so an output that is not
        // open is the sign of an earlier failure.
        if (state_ != State::Created && !out_.isOpen())
            refuse(QStringLiteral("%1: writing %2 failed before; the file was not completed")
                       .arg(QLatin1String(call), outFileName_));
        return;
    }
    // Each branch ends in refuse, which throws, so no case runs on into the next.
    switch (state_) {
        case State::Created:
            refuse(QStringLiteral("%1 needs a file started with InitPDFFile")
                       .arg(QLatin1String(call)));
        case State::Closed:
            refuse(QStringLiteral("%1: the file %2 is closed; a new file needs a new writer")
                       .arg(QLatin1String(call), outFileName_));
        case State::PageOpen:
            refuse(QStringLiteral("%1 cannot be called while a page is open")
                       .arg(QLatin1String(call)));
        case State::FormOpen:
            refuse(QStringLiteral("%1 cannot be called while a form object is open")
                       .arg(QLatin1String(call)));
        case State::Open:
            refuse(
                wanted == State::PageOpen
                    ? QStringLiteral("%1 needs an open page (BeginPage)").arg(QLatin1String(call))
                    : QStringLiteral("%1 needs an open form object (StartObject)")
                          .arg(QLatin1String(call)));
    }
}

void clsPDFCreator::requireContent(const char* call) const {
    if (state_ == State::PageOpen || state_ == State::FormOpen) {
        // Passing the current state as the wanted one leads straight to the message about the
        // earlier failed write.
        if (!out_.isOpen()) requireState(state_, call);
        return;
    }
    if (state_ == State::Open)
        refuse(QStringLiteral("%1 draws into a page or a form object; none is open")
                   .arg(QLatin1String(call)));
    // Only Created and Closed get this far, and requireState has the message for both.
    requireState(State::PageOpen, call);
}

void clsPDFCreator::requireObjects(int count) const {
    // The count is subtracted from the limit, not added to the last number, so the comparison
    // cannot overflow.
    if (lastObject_ > kMaxObject - count)
        throw base::Error(base::err::Overflow,
                          QStringLiteral("The PDF file %1 has reached its limit of %2 objects")
                              .arg(outFileName_)
                              .arg(kMaxObject));
}

// Zero means the next free number; any other value begins an object whose number was settled
// earlier, such as 3 and 4 at the end of the file. Returns the number used.
int clsPDFCreator::BeginIndirectObject(int n) {
    if (n == 0) {
        requireObjects(1);
        n = lastObject_ + 1;
    }
    // Taken before the object's first byte is written, because the cross-reference entry must
    // point at the object number itself.
    const std::uint64_t offset = out_.written();
    if (offset > kMaxOffset) {
        out_.discard();  // the file cannot be completed: the run has failed
        throw base::Error(base::err::Overflow,
                          QStringLiteral("The PDF file %1 has grown beyond 9,999,999,999 bytes")
                              .arg(outFileName_));
    }
    // Only a new highest number extends the table. Object n has its offset at index n - 1.
    if (n > lastObject_) {
        lastObject_ = n;
        xrefOffsets_.resize(static_cast<size_t>(n));
    }
    xrefOffsets_[static_cast<size_t>(n - 1)] = offset;
    pdf::appendInteger(out(), n);
    WriteLine(" 0 obj");
    return n;
}

void clsPDFCreator::EndIndirectObject() {
    WriteLine("endobj");
}

void clsPDFCreator::putNumber(double v) {
    pdf::appendNumberText(out(), v, 3);
}

void clsPDFCreator::writeOperator(double operand, const char* op) {
    putNumber(operand);
    WriteLine(op);
}

void clsPDFCreator::putPoint(float x, float y) {
    putNumber(ToPoints(x));
    std::string& o = out();
    o.push_back(' ');
    // Neighbouring points often share their y, so its text is kept and reused. Comparing the bits
    // lets a NaN match itself, which == would not, and treats 0 and -0 as different.
    if (!hasLastY_ || std::bit_cast<std::uint32_t>(y) != std::bit_cast<std::uint32_t>(lastY_)) {
        lastYText_.clear();
        pdf::appendNumberText(lastYText_, ToPoints(y), 3);
        lastY_ = y;
        hasLastY_ = true;
    }
    o.append(lastYText_);
}

// The paper less the margin on each side, as lower left and upper right corner. A4 with a margin
// of 36 points gives [36 36 559.2 806].
void clsPDFCreator::putMarginBox() {
    std::string& o = out();
    const float m = margin_;
    const float wm = paperWidth_ - m, hm = paperHeight_ - m;  // single precision, as held
    o.push_back('[');
    putNumber(m);
    o.push_back(' ');
    putNumber(m);
    o.push_back(' ');
    putNumber(wm);
    o.push_back(' ');
    putNumber(hm);
    o.push_back(']');
}

// Adds one dictionary entry such as "/F1 5 0 R" to a list kept in memory. The name goes in without
// escaping, so it must be a plain PDF name.
void clsPDFCreator::appendResource(std::string& resources, const std::string& name, int object) {
    resources.append("/").append(name).append(" ");
    pdf::appendInteger(resources, object);
    resources.append(" 0 R \r");
}

// Call it only after the line "stream" has been ended, or that line would count towards the
// length.
void clsPDFCreator::beginStream() {
    streamStart_ = out_.written();
}

// The stream's length counts every byte since the "stream" line, the CR LF of its
// last line included, so "endstream" follows the data directly.
void clsPDFCreator::endStream() {
    const std::uint64_t length = out_.written() - streamStart_;
    WriteLine("endstream");
    EndIndirectObject();
    // The length is known only now, so it follows as an object of its own. It takes the next free
    // number, which BeginPage has already promised as p + 2; another object begun while the stream
    // is open would take that number.
    BeginIndirectObject(0);
    pdf::appendInteger(out(), static_cast<std::int64_t>(length));
    endLine();
    EndIndirectObject();
}

std::string clsPDFCreator::checkedName(const QString& name, const char* what) const {
    if (!pdf::isPlainName(name))
        refuse(QStringLiteral("The %1 name \"%2\" cannot stand in a PDF file: it must be letters, "
                              "digits and marks without blanks, brackets, slashes, %, # or "
                              "parentheses")
                   .arg(QLatin1String(what), name));
    // The name is plain ASCII at this point, so the conversion gives one byte per character.
    return name.toStdString();
}

// ---- the file ----

void clsPDFCreator::InitPDFFile(QString& strFileName) {
    // Tested here directly because the refusals in requireState are worded for calls that need a
    // started file. The state changes only at the end, so a failed open leaves the writer in
    // Created.
    if (state_ != State::Created)
        refuse(QStringLiteral("InitPDFFile: this writer has started %1 already; a new file needs a "
                              "new writer")
                   .arg(outFileName_));
    const QDateTime now = clock_();
    // The made-up name is stored in the caller's string, which is how the caller learns it. It
    // contains the seconds since midnight: at noon the file is ~Report43200.pdf in the program
    // folder.
    if (strFileName.isEmpty()) {
        const float seconds = static_cast<float>(now.time().msecsSinceStartOfDay()) / 1000.f;
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, seconds);
        strFileName = base::ProgramFolder::path() + QStringLiteral("/~Report") +
                      QString::fromLatin1(buf, static_cast<qsizetype>(r.ptr - buf)) +
                      QStringLiteral(".pdf");
    }
    out_.open(strFileName);
    outFileName_ = strFileName;
    WriteLine("%PDF-1.3");

    lastObject_ = 0;
    // Objects 1 to 4 have fixed numbers: document information, catalog, page tree and resources.
    // The catalog and the pages can thus refer to 3 and 4 long before those are written.
    BeginIndirectObject(1);
    std::string& o = out();
    o.append("<<\r/Title (").append(escapedText(title_));
    o.append(")\r/Author (").append(escapedText(QString::fromLatin1(kAuthor)));
    o.append(")\r/Creator  (").append(escapedText(QString::fromLatin1(kCreator)));
    o.append(")\r/Producer (").append(escapedText(QString::fromLatin1(kProducer)));
    o.append(")\r/CreationDate (D:").append(creationDate(now)).append(")\r>>");
    endLine();
    EndIndirectObject();

    BeginIndirectObject(2);
    WriteLine(
        "<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r"
        "/Lang (en) \r/ViewerPreferences << /HideToolbar false /DisplayDocTitle true "
        "/HideWindowUI false >>\r>>");
    EndIndirectObject();

    // Numbers 3 and 4 wait for ClosePDFFile; the next object begun is 5.
    lastObject_ = 4;
    // Gives 3 and 4 their places in the table now, as BeginIndirectObject does not extend it for
    // numbers that are not above the last one.
    xrefOffsets_.resize(4);
    state_ = State::Open;
}

int clsPDFCreator::BeginPage() {
    requireState(State::Open, "BeginPage");
    requireObjects(3);  // nothing of a page is written unless all of it can be
    ++pages_;
    // A page takes three numbers in a row: the page p, its content stream p + 1 and the stream's
    // length p + 2. If no other object came before it, the first page has 5, 6 and 7.
    const int p = BeginIndirectObject(0);
    std::string& o = out();
    o.append("<<\r/Type /Page\r/Parent 3 0 R\r/Contents ");
    pdf::appendInteger(o, p + 1);
    o.append(" 0 R\r>>");
    endLine();
    EndIndirectObject();
    // The references gather in page order and become the /Kids list in ClosePDFFile.
    pdf::appendInteger(pageKids_, p);
    pageKids_.append(" 0 R ");

    BeginIndirectObject(p + 1);
    out().append("<< /Length ");
    pdf::appendInteger(out(), p + 2);
    out().append(" 0 R >>\rstream");
    endLine();
    beginStream();
    // Set before DrawPageObjects, so that checks for an open page already pass while it runs.
    state_ = State::PageOpen;
    DrawPageObjects();
    // These are the values a PDF content stream starts with. They are set after DrawPageObjects,
    // so the page's own drawing begins from them.
    charSpacing_ = 0;
    wordSpacing_ = 0;
    horizontalScaling_ = 100;
    return pages_;
}

void clsPDFCreator::EndPage() {
    requireState(State::PageOpen, "EndPage");
    endStream();
    state_ = State::Open;
}

// Writes what could not be known earlier: the resources, the page tree, the cross-reference table
// and the trailer. It needs the state Open, so the last page must have been ended.
void clsPDFCreator::ClosePDFFile() {
    requireState(State::Open, "ClosePDFFile");
    BeginIndirectObject(4);
    std::string& o = out();
    o.append("<<\r");
    if (!fontResources_.empty()) o.append("/Font <<\r").append(fontResources_).append(">>\r");
    o.append("/ProcSet [/PDF /Text");
    if (!imageResources_.empty()) o.append(" /ImageB /ImageC /ImageI");
    o.append(" ]\r");
    // Images and forms share one dictionary, so their names must differ from each other as well.
    if (!imageResources_.empty() || !formResources_.empty())
        o.append("/XObject <<\r")
            .append(imageResources_)
            .append("\r")
            .append(formResources_)
            .append(">>\r");
    o.append(">>");
    endLine();
    EndIndirectObject();

    BeginIndirectObject(3);
    o.append("<<\r/Type /Pages\r/Count ");
    pdf::appendInteger(o, pages_);
    o.append("\r/MediaBox [0 0 ");
    putNumber(paperWidth_);
    o.push_back(' ');
    putNumber(paperHeight_);
    o.append("]\r/CropBox ");
    putMarginBox();
    o.append("\r");
    // Only the display is turned; the width and height in the boxes above are not exchanged.
    if (orientation_ == 1) o.append("/Rotate 90");
    o.append("\r/Kids [").append(pageKids_).append(" ]\r/Resources 4 0 R\r>>");
    endLine();
    EndIndirectObject();

    // Noted before the word "xref" is written, since startxref must give the offset of that word.
    const std::uint64_t xref = out_.written();
    WriteLine("xref");
    o.append("0 ");
    // One more than the last object number, because the table also has an entry for number 0.
    // Seven objects give "0 8" here and /Size 8 in the trailer.
    pdf::appendInteger(o, lastObject_ + 1);
    endLine();
    // Number 0 is the head of the list of free objects, always with generation 65535.
    WriteLine("0000000000 65535 f");
    for (std::uint64_t offset : xrefOffsets_) {
        // Readers locate an entry by multiplying, so each must be 20 bytes: ten digits of offset,
        // eight more characters and the two-byte line end. The offset limit in BeginIndirectObject
        // keeps the first part to ten digits.
        appendPadded(o, offset, 10);
        o.append(" 00000 n");
        endLine();
    }
    o.append("trailer\r<<\r/Size ");
    pdf::appendInteger(o, lastObject_ + 1);
    o.append("\r/Info 1 0 R\r/Root 2 0 R\r>>");
    endLine();
    o.append("startxref\r");
    pdf::appendInteger(o, static_cast<std::int64_t>(xref));
    endLine();
    WriteLine("%%EOF\r");
    // Closed is set only after the file is in place. If the commit throws, the state stays Open
    // without an open output, and later calls that go through requireState report the failed
    // write.
    out_.commit();
    state_ = State::Closed;
}

}  // namespace printing

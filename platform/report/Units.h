#pragma once
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Lengths, colours and font sizes as report builders hand them to the engine.
namespace report {

// Every length of a report is a whole number of twips, 1440 to the inch.
using Twips = int;
constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;

// The one rounding of lengths: a builder's length (a setting in inches times
// 1440, a column cursor with fractions) becomes whole twips with a half going to
// the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
Twips toTwips(double length);
Twips inchesToTwips(double inches);

// Colours are stored as decimal numbers red + 256 * green + 65536 * blue (red in
// the lowest byte), which is not Qt's order: 255 is red, 13160660 the grey 212,
// 208, 200. Bits above the blue byte are ignored.
QColor colourFromRgbNumber(qint64 rgb);
qint64 rgbNumberOf(const QColor& colour);

// Text objects that set nothing print in this face and size, one line high.
QString defaultFontName();  // "Liberation Sans", the metric twin of Arial
constexpr double kDefaultFontSize = 10;
// Font sizes reach the engine from settings that may be blank, 0, negative or
// fractional. A size below 6 points (0 and anything not a number included)
// prints at 9 points; any other size prints as given, fractions included.
double effectiveFontSize(double points);
// A size written as text ("10", "10.5", " 12 "); text that is not a number
// counts as 0 and so prints at 9 points.
double fontSizeFromText(const QString& text);

// A picture's natural size: its pixels at the resolution stored in the image
// (96 dpi when it stores none), in twips. Sizes measured in hundredths of a
// millimetre convert as value * 567 / 1000.
QSize naturalSizeInTwips(const QImage& image);
Twips himetricToTwips(double hundredthsOfMillimetre);

// The numbered errors (base::Error) the engine raises while a report is built.
namespace err {
constexpr int SubscriptOutOfRange = 9;  // an area, section or object number that is not there
constexpr int FileNotFound = 53;        // a picture file that does not exist
constexpr int InvalidPicture = 481;     // a picture that cannot be decoded
}  // namespace err
// Raises one of them with its standard text and "report" as the source.
[[noreturn]] void raise(int number, const QString& detail = {});

}  // namespace report

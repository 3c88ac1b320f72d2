// Paths and shapes, built from moves, straight segments and Bézier curves. The
// shapes compute their points in the caller's unit, in single precision, and
// write them through MoveTo, LineTo and Curve.
#include <cmath>

#include "clsPDFCreator.h"
#include "platform/base/Error.h"

namespace printing {

namespace {

// A quarter circle as one Bézier segment with its control points at 0.55 of the
// radius from the end points.
float controlDistance(float radius) {
    return static_cast<float>(0.55 * radius);
}

// Beyond 2^24 a single-precision angle no longer changes by a step of one degree.
constexpr float kLargestAngle = 16777216.f;

}  // namespace

void clsPDFCreator::PaintPath(int Options) {
    const int bits = Options & 7;
    if (bits == 7) {
        WriteLine("b");
    } else if ((bits & 5) == 5) {
        WriteLine("B");
    } else if (bits & 4) {
        WriteLine("f");  // filling closes the path
    } else {
        if (bits & 2) WriteLine("h");
        if (bits & 1) WriteLine("S");
    }
}

void clsPDFCreator::MoveTo(float X, float Y) {
    requireContent("MoveTo");
    putPoint(X, Y);
    WriteLine(" m");
}

void clsPDFCreator::LineTo(float X, float Y, int Options) {
    requireContent("LineTo");
    putPoint(X, Y);
    WriteLine(" l");
    PaintPath(Options);
}

void clsPDFCreator::Curve(float x1, float y1, float x2, float y2, float X3, float Y3, int Options) {
    requireContent("Curve");
    std::string& o = out();
    putPoint(x1, y1);
    o.push_back(' ');
    putPoint(x2, y2);
    o.push_back(' ');
    putPoint(X3, Y3);
    WriteLine(" c");
    PaintPath(Options);
}

void clsPDFCreator::Rectangle(float X, float Y, float xdim, float ydim, int Options, float Ray) {
    requireContent("Rectangle");
    WriteLine("n");  // a path left unpainted before is ended, not painted with this one
    if (Ray > 0) {
        float r = Ray;
        if (xdim / 2 < r) r = xdim / 2;
        if (ydim / 2 < r) r = ydim / 2;
        const float g = controlDistance(r);
        const float x = X, y = Y, w = xdim, h = ydim;
        MoveTo(x + r, y);
        LineTo(x + w - r, y, 0);
        Curve(x + w - r + g, y, x + w, y + r - g, x + w, y + r, 0);
        LineTo(x + w, y + h - r, 0);
        Curve(x + w, y + h - r + g, x + w - r + g, y + h, x + w - r, y + h, 0);
        LineTo(x + r, y + h, 0);
        Curve(x + r - g, y + h, x, y + h - r + g, x, y + h - r, 0);
        LineTo(x, y + r, 0);
        Curve(x, y + r - g, x + r - g, y, x + r, y, 0);
    } else {
        std::string& o = out();
        putPoint(X, Y);
        o.push_back(' ');
        putPoint(xdim, ydim);
        WriteLine(" re");
    }
    PaintPath(Options);
}

void clsPDFCreator::DrawCircle(float X, float Y, float Ray, int Options) {
    requireContent("DrawCircle");
    const float R = Ray, c = controlDistance(Ray);
    MoveTo(X, Y - R);
    Curve(X + c, Y - R, X + R, Y - c, X + R, Y, 0);
    Curve(X + R, Y + c, X + c, Y + R, X, Y + R, 0);
    Curve(X - c, Y + R, X - R, Y + c, X - R, Y, 0);
    Curve(X - R, Y - c, X - c, Y - R, X, Y - R, 0);
    PaintPath(Options);
}

void clsPDFCreator::Arc(float X, float Y, float Ray, float StartAngle, float EndAngle, float Ratio,
                        bool Pie, float Rotate, std::int16_t Quality, int Options) {
    requireContent("Arc");
    // A step of 0 would never reach the end angle, nor would a step too small to
    // change an angle of that size.
    if (Quality == 0) refuse(QStringLiteral("Arc: the step between vertices (Quality) is 0"));
    if (!(std::fabs(StartAngle) < kLargestAngle) || !(std::fabs(EndAngle) < kLargestAngle))
        refuse(QStringLiteral("Arc: the angles %1 and %2 are out of range")
                   .arg(StartAngle)
                   .arg(EndAngle));
    WriteLine("n");
    MoveTo(X, Y);
    const bool pie = Pie || (Options & PathFill);
    const float turn = -kDegree * Rotate;
    const float p = static_cast<float>(std::sin(static_cast<double>(turn)));
    const float q = static_cast<float>(std::cos(static_cast<double>(turn)));
    const float end = EndAngle;
    const std::int16_t step = Quality;
    bool first = true;
    for (float a = StartAngle; step > 0 ? a <= end : a >= end; a += step) {
        const float t = kDegree * a;
        const float u = static_cast<float>(Ray * std::cos(static_cast<double>(t)));
        const float v = static_cast<float>(Ratio * Ray * std::sin(static_cast<double>(t)));
        const float px = X + q * u + p * v;
        const float py = Y - p * u + q * v;
        if (first && !pie) MoveTo(px, py);
        first = false;
        LineTo(px, py, 0);
    }
    if (pie) LineTo(X, Y, 0);
    PaintPath(Options);
}

}  // namespace printing

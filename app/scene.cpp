// geometry-scene: draws the report's objects as an SVG 1.1 picture on
// standard output: the coordinate axes, the triangle (0, 0, 0) -> (1, 2, 4)
// -> (-1, -1, 2) with its unit normal, the rotation axis (2, 3, -1.5), and
// the triangle after the 30-degree rotation and after translation x rotation.
//
// Every page coordinate comes from the library's matrices, applied with
// Tuple4::multiply, and is written by integer formatting: the picture is the
// same bytes on every compiler and CPU.
//
// Exit status: 0 when the whole picture was written; 1 when standard output
// could not take it.
#include <cstdio>
#include <memory>
#include <string>

#include "geometry/transform.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"
#include "standard_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

using geometry::Matrix4;
using geometry::Point;
using geometry::RotationMatrix;
using geometry::ScaleMatrix;
using geometry::TranslationMatrix;
using geometry::Triangle;
using geometry::Vector;

namespace {

const int kWidth = 800;
const int kHeight = 600;

struct Style {
    const char* colour;
    const char* fill;
};

const Style kAxisX = {"#c0392b", "none"};
const Style kAxisY = {"#1e8449", "none"};
const Style kAxisZ = {"#2e5fa8", "none"};
const Style kTriangle = {"#7b3fa0", "#7b3fa0"};
const Style kRotated = {"#d35400", "#d35400"};
const Style kMoved = {"#0e7c7b", "#0e7c7b"};
const Style kRotationAxis = {"#5d6d7e", "none"};
const char* const kText = "#1c2833";

// The nearest integer, halves away from zero, as lround gives it; written out
// so that the program needs nothing from the C library's maths. |value|
// stays far below 2^52, where a - trunc(a) is exact.
long nearestLong(double value)
{
    const double a = value < 0.0 ? -value : value;
    long n = static_cast<long>(a);
    if (a - static_cast<double>(n) >= 0.5) {
        ++n;
    }
    return value < 0.0 ? -n : n;
}

// A page coordinate to two decimals, formatted from an integer number of
// hundredths so that no platform's printf rounding of doubles shows.
std::string number(double value)
{
    const long hundredths = nearestLong(value * 100.0);
    const long magnitude = hundredths < 0 ? -hundredths : hundredths;
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ld", hundredths < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

// The view: turn the world so that z points up the page and the x and y axes
// open towards the viewer, then scale to pixels (page y grows downwards) and
// move the origin to its place on the page. Orthographic: the page position
// is the x and y of the view matrix times the point.
Matrix4 makeView()
{
    Matrix4 turn;
    turn.multiply(RotationMatrix(-60.0, 1.0, 0.0, 0.0), RotationMatrix(-40.0, 0.0, 0.0, 1.0));
    Matrix4 toPage;
    toPage.multiply(TranslationMatrix(320.0, 400.0, 0.0), ScaleMatrix(58.0, -58.0, 58.0));
    Matrix4 view;
    view.multiply(toPage, turn);
    return view;
}

struct PagePoint {
    std::string x;
    std::string y;
};

PagePoint onPage(const Matrix4& view, const Point& point)
{
    Point page;
    page.multiply(view, point);
    return {number(page.x), number(page.y)};
}

void line(const Matrix4& view, const Point& from, const Point& to, const Style& style, const char* extra)
{
    const PagePoint a = onPage(view, from);
    const PagePoint b = onPage(view, to);
    std::printf("  <line x1=\"%s\" y1=\"%s\" x2=\"%s\" y2=\"%s\" stroke=\"%s\"%s/>\n", a.x.c_str(), a.y.c_str(),
                b.x.c_str(), b.y.c_str(), style.colour, extra);
}

void label(const Matrix4& view, const Point& at, int dx, int dy, const char* colour, const char* text)
{
    const PagePoint p = onPage(view, at);
    std::printf("  <text x=\"%s\" y=\"%s\" dx=\"%d\" dy=\"%d\" fill=\"%s\">%s</text>\n", p.x.c_str(), p.y.c_str(), dx,
                dy, colour, text);
}

void triangle(const Matrix4& view, const Triangle& t, const Style& style, const char* name)
{
    const PagePoint a = onPage(view, *t.vertex0);
    const PagePoint b = onPage(view, *t.vertex1);
    const PagePoint c = onPage(view, *t.vertex2);
    std::printf(
        "  <polygon id=\"%s\" points=\"%s,%s %s,%s %s,%s\" fill=\"%s\" fill-opacity=\"0.18\" stroke=\"%s\" "
        "stroke-width=\"3\" stroke-linejoin=\"round\"/>\n",
        name, a.x.c_str(), a.y.c_str(), b.x.c_str(), b.y.c_str(), c.x.c_str(), c.y.c_str(), style.fill, style.colour);
    for (const PagePoint& p : {a, b, c}) {
        std::printf("  <circle cx=\"%s\" cy=\"%s\" r=\"4\" fill=\"%s\"/>\n", p.x.c_str(), p.y.c_str(), style.colour);
    }
}

void legendEntry(int row, const Style& style, const char* extra, const char* text)
{
    const int y = 64 + 26 * row;
    std::printf("  <line x1=\"520\" y1=\"%d\" x2=\"550\" y2=\"%d\" stroke=\"%s\"%s/>\n", y, y, style.colour, extra);
    std::printf("  <text x=\"560\" y=\"%d\" dy=\"5\" fill=\"%s\">%s</text>\n", y, kText, text);
}

void writeScene()
{
    const Matrix4 view = makeView();
    const Point origin;
    const Triangle original(origin, Point(1.0, 2.0, 4.0), Point(-1.0, -1.0, 2.0));
    const RotationMatrix rotation(30.0, 2.0, 3.0, -1.5);
    const TranslationMatrix translation(2.0, 3.0, -1.5);
    Matrix4 product;
    product.multiply(translation, rotation);
    const Triangle rotated(rotation, original);
    const Triangle moved(product, original);

    // The normal starts at the centroid; its tip is the centroid plus
    // 2 times the unit normal, made with the library's own matrices.
    const std::unique_ptr<Vector> normal(original.normal());
    const Point centroid((original.vertex0->x + original.vertex1->x + original.vertex2->x) / 3.0,
                         (original.vertex0->y + original.vertex1->y + original.vertex2->y) / 3.0,
                         (original.vertex0->z + original.vertex1->z + original.vertex2->z) / 3.0);
    Matrix4 placeNormal;
    placeNormal.multiply(TranslationMatrix(centroid.x, centroid.y, centroid.z), ScaleMatrix(2.0, 2.0, 2.0));
    Point tip(normal->x, normal->y, normal->z);
    tip.multiply(placeNormal, tip);

    std::printf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    std::printf(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" height=\"%d\" "
        "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"14\">\n",
        kWidth, kHeight, kWidth, kHeight);
    std::printf("  <title>geometry-demo: a triangle, its normal, a rotation and a translation</title>\n");
    std::printf("  <defs>\n");
    std::printf(
        "    <marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
        "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"%s\"/></marker>\n",
        kTriangle.colour);
    std::printf("  </defs>\n");
    // An opaque light panel: the picture reads the same on a light or a dark page.
    std::printf(
        "  <rect x=\"0.5\" y=\"0.5\" width=\"%d\" height=\"%d\" rx=\"12\" fill=\"#fbfcfd\" "
        "stroke=\"#aab7c4\"/>\n",
        kWidth - 1, kHeight - 1);

    // Axes, from the origin to 5 units, with their names at the tips.
    line(view, origin, Point(5.0, 0.0, 0.0), kAxisX, " stroke-width=\"2\"");
    line(view, origin, Point(0.0, 5.0, 0.0), kAxisY, " stroke-width=\"2\"");
    line(view, origin, Point(0.0, 0.0, 5.0), kAxisZ, " stroke-width=\"2\"");
    label(view, Point(5.0, 0.0, 0.0), 6, 16, kAxisX.colour, "x");
    label(view, Point(0.0, 5.0, 0.0), 8, 4, kAxisY.colour, "y");
    label(view, Point(0.0, 0.0, 5.0), 8, 4, kAxisZ.colour, "z");

    // The rotation axis through the origin, both ways.
    line(view, Point(-2.4, -3.6, 1.8), Point(2.4, 3.6, -1.8), kRotationAxis,
         " stroke-width=\"2\" stroke-dasharray=\"8 6\"");
    label(view, Point(-2.4, -3.6, 1.8), -40, -10, kRotationAxis.colour, "axis (2, 3, &#8722;1.5)");

    triangle(view, moved, kMoved, "translated");
    triangle(view, rotated, kRotated, "rotated");
    triangle(view, original, kTriangle, "triangle");
    line(view, centroid, tip, kTriangle, " stroke-width=\"3\" marker-end=\"url(#arrow)\"");
    label(view, tip, 8, 0, kTriangle.colour, "n");

    label(view, *original.vertex0, -72, 18, kText, "(0, 0, 0)");
    label(view, *original.vertex1, 10, -6, kText, "(1, 2, 4)");
    label(view, *original.vertex2, -92, 4, kText, "(&#8722;1, &#8722;1, 2)");
    // The translation moves the origin, the first vertex, to (2, 3, -1.5).
    label(view, *moved.vertex0, -100, 14, kText, "(2, 3, &#8722;1.5)");

    std::printf("  <text x=\"24\" y=\"40\" font-size=\"20\" fill=\"%s\">Homogeneous coordinates</text>\n", kText);
    const char* const solid = " stroke-width=\"3\"";
    legendEntry(0, kTriangle, solid, "triangle and its unit normal n");
    legendEntry(1, kRotated, solid, "rotated 30&#176; about the axis");
    legendEntry(2, kMoved, solid, "translation &#215; rotation");
    legendEntry(3, kRotationAxis, " stroke-width=\"2\" stroke-dasharray=\"8 6\"", "rotation axis");
    std::printf("</svg>\n");
}

}  // namespace

int main(int, char**)
{
#ifdef _WIN32
    // The picture is a file format: the same bytes on every platform, so no
    // "\r\n" translation.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    writeScene();
    return finishStandardOutput("geometry-scene", "the picture");
}

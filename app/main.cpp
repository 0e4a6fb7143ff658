// geometry-demo: builds a fixed set of points, vectors, triangles and
// matrices and prints them as a 36-line report on standard output.
//
// Exit status: 0 when the whole report was written; 1 when standard output
// could not take it (a full disk, a closed pipe). An allocation failure ends
// the program abnormally through the uncaught std::bad_alloc.
#include <cstdio>

#include "geometry/transform.h"
#include "geometry/triangle.h"
#include "geometry/tuple.h"
#include "standard_output.h"

using geometry::Matrix4;
using geometry::Point;
using geometry::RotationMatrix;
using geometry::ScaleMatrix;
using geometry::TranslationMatrix;
using geometry::Triangle;
using geometry::Tuple4;
using geometry::Vector;

int main(int, char**)
{
    Tuple4* tuple0 = new Tuple4();
    Point* origin = new Point();
    Point* pointA = new Point(1.0, 2.0, 4.0);
    Point* pointB = new Point(-1.0, -1.0, 2.0);
    Vector* zeroVector = new Vector();
    Vector* direction = new Vector(3.0, 2.0, -1.0);

    Triangle* triangle1 = new Triangle();
    Triangle* triangle2 = new Triangle(*origin, *pointA, *pointB);

    // Vector section.
    tuple0->print();
    std::printf("\n");
    origin->print();
    std::printf("\n");
    pointA->print();
    std::printf("\n");
    pointB->print();
    std::printf("\n");
    zeroVector->print();
    std::printf("\n");
    direction->print();
    std::printf("\n");
    std::printf("\n");

    // Triangle section.
    triangle1->print();
    std::printf("\n");
    triangle2->print();
    std::printf("\n");
    Vector* normalVector = triangle2->normal();
    normalVector->print();
    std::printf("\n");
    std::printf("\n");

    delete normalVector;
    delete triangle2;
    delete triangle1;
    delete direction;
    delete zeroVector;

    // Transformation section.
    TranslationMatrix* translation = new TranslationMatrix(2.0, 3.0, -1.5);
    translation->print();
    std::printf("\n");
    RotationMatrix* rotation = new RotationMatrix(30.0, 2.0, 3.0, -1.5);
    rotation->print();
    std::printf("\n");
    ScaleMatrix* scale = new ScaleMatrix(2.0, 3.0, 0.5);
    scale->print();
    std::printf("\n");
    Matrix4* product = new Matrix4();
    product->multiply(*translation, *rotation);
    product->print();

    delete product;
    delete translation;
    delete rotation;
    delete scale;

    delete pointB;
    delete pointA;
    delete origin;
    delete tuple0;

    return finishStandardOutput("geometry-demo", "the report");
}

/* The floor for geometry-demo's start-up cost: a C program that writes the
 * same report with the same printf calls, from constants, with no heap and
 * no C++ runtime. */
#include <stdio.h>

/* Takes two printf calls per line where row takes one. Merging them would leave the text identical
   but change the call count being measured. */
static void tuple(double x, double y, double z, double w)
{
    /* Each value is rounded to four decimals and right-aligned in ten columns, so
       0.7960297521679913 prints as 0.7960 after four spaces. */
    printf("%10.4lf %10.4lf %10.4lf %10.4lf", x, y, z, w);
    printf("\n");
}

static void row(double a, double b, double c, double d)
{
    printf("%10.4lf %10.4lf %10.4lf %10.4lf\n", a, b, c, d);
}

int main(void)
{
    tuple(0.0, 0.0, 0.0, 1.0);
    tuple(0.0, 0.0, 0.0, 1.0);
    tuple(1.0, 2.0, 4.0, 1.0);
    tuple(-1.0, -1.0, 2.0, 1.0);
    tuple(0.0, 0.0, 0.0, 0.0);
    tuple(3.0, 2.0, -1.0, 0.0);
    printf("\n");

    tuple(0.0, 0.0, 0.0, 1.0);
    tuple(0.0, 0.0, 0.0, 1.0);
    tuple(0.0, 0.0, 0.0, 1.0);
    printf("\n");
    tuple(0.0, 0.0, 0.0, 1.0);
    tuple(1.0, 2.0, 4.0, 1.0);
    tuple(-1.0, -1.0, 2.0, 1.0);
    printf("\n");
    /* Unit normal of the three points above: (1, 2, 4) x (-1, -1, 2) = (8, -6, 1), divided by
       sqrt(101). */
    tuple(0.7960297521679913, -0.5970223141259935, 0.09950371902099892, 0.0);
    printf("\n");

    row(1.0, 0.0, 0.0, 2.0);
    row(0.0, 1.0, 0.0, 3.0);
    row(0.0, 0.0, 1.0, -1.5);
    row(0.0, 0.0, 0.0, 1.0);
    printf("\n");
    /* Rotation of about 30 degrees around (2, 3, -1.5): the 3x3 trace is 2.7321, and 1 + 2 cos 30°
       gives the same. */
    row(0.9011664458962738, 0.24476639993860605, 0.3577547277389105, 0.0);
    row(-0.13934394222796476, 0.9450924699423743, -0.295606983085871, 0.0);
    row(-0.41046595659423113, 0.21654013980289005, 0.8857923374801386, 0.0);
    row(0.0, 0.0, 0.0, 1.0);
    printf("\n");
    row(2.0, 0.0, 0.0, 0.0);
    row(0.0, 3.0, 0.0, 0.0);
    row(0.0, 0.0, 0.5, 0.0);
    row(0.0, 0.0, 0.0, 1.0);
    printf("\n");
    /* Translation times rotation, in that order, so the last column stays (2, 3, -1.5) unrotated. */
    row(0.9011664458962738, 0.24476639993860605, 0.3577547277389105, 2.0);
    row(-0.13934394222796476, 0.9450924699423743, -0.295606983085871, 3.0);
    row(-0.41046595659423113, 0.21654013980289005, 0.8857923374801386, -1.5);
    row(0.0, 0.0, 0.0, 1.0);
    return 0;
}

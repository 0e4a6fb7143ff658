// A user's own arithmetic beside the library's: an interpolation as a
// simulation writes it. Built with the consumer's -O3 -march=native, once
// with geometry::exact_arithmetic (no fused multiply-add may appear) and once
// without (where the CPU has the instruction, the compiler fuses it).
double interpolate(double lo, double hi, double u)
{
    return lo + (hi - lo) * u;
}

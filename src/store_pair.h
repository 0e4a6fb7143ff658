// Two adjacent doubles written in one store. Internal: not installed.
//
// A result that the library writes and its caller soon copies is read back
// in pairs (or wider); a read that spans two separate 8-byte stores cannot
// take its value from them and waits until both reach the cache, which costs
// more than the arithmetic of a small function. Writing the pairs whole
// lets the copy read them straight from the store.
#ifndef GEOMETRY_STORE_PAIR_H
#define GEOMETRY_STORE_PAIR_H

#include <cstring>

namespace geometry {

// to[0] = first and to[1] = second: one store where the compiler has
// vectors of two doubles (a move, no arithmetic), two elsewhere.
#if defined(__GNUC__) || defined(__clang__)
inline void storePair(double* to, double first, double second)
{
    typedef double Pair __attribute__((vector_size(16)));
    const Pair pair = {first, second};
    std::memcpy(to, &pair, sizeof pair);
}
#else
inline void storePair(double* to, double first, double second)
{
    to[0] = first;
    to[1] = second;
}
#endif

}  // namespace geometry

#endif  // GEOMETRY_STORE_PAIR_H

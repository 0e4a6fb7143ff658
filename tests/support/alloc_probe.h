// A test-only replacement of the global allocation functions that counts
// allocations and live blocks and can make one chosen allocation fail.
#ifndef GEOMETRY_TESTS_ALLOC_PROBE_H
#define GEOMETRY_TESTS_ALLOC_PROBE_H

namespace allocprobe {

// Starts counting from zero. The failAt-th allocation from now on (1 for the
// next one) throws std::bad_alloc instead of allocating; 0 fails none.
void start(long failAt);
// Stops counting and failing.
void stop();
// Allocations attempted since start(), the failed one included.
long allocations();
// Blocks allocated since start() minus blocks freed since start().
long liveBlocks();

}  // namespace allocprobe

#endif  // GEOMETRY_TESTS_ALLOC_PROBE_H

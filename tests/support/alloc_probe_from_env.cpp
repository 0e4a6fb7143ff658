// Drives the allocation probe from the environment, for a test build of a
// whole program:
//   GEOMETRY_FAIL_ALLOCATION=N   the Nth allocation throws std::bad_alloc
//   GEOMETRY_COUNT_ALLOCATIONS=1 at exit, writes "allocations: K" to stderr
#include <cstdio>
#include <cstdlib>

#include "alloc_probe.h"

namespace {

struct ProbeFromEnvironment {
    ProbeFromEnvironment()
    {
        const char* failAt = std::getenv("GEOMETRY_FAIL_ALLOCATION");
        allocprobe::start(failAt != nullptr ? std::atol(failAt) : 0);
    }
    ~ProbeFromEnvironment()
    {
        if (std::getenv("GEOMETRY_COUNT_ALLOCATIONS") != nullptr) {
            std::fprintf(stderr, "allocations: %ld\n", allocprobe::allocations());
        }
    }
};

const ProbeFromEnvironment probe;

}  // namespace

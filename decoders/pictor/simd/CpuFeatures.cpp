// Whether the vector routines may run: the processor must have AVX2, and
// PICTOR_FORCE_PLAIN=1 in the environment turns them off so that the plain
// routines can be checked on any machine.
#include <cstdlib>
#include <cstring>

#include "Simd.h"

namespace pictor::simd {

bool hasAvx2()
{
    static const bool available = [] {
        const char* forcePlain = std::getenv("PICTOR_FORCE_PLAIN");
        if (forcePlain != nullptr && std::strcmp(forcePlain, "1") == 0) return false;
#if defined(__x86_64__)
        return __builtin_cpu_supports("avx2") != 0;
#else
        return false;
#endif
    }();
    return available;
}

}  // namespace pictor::simd

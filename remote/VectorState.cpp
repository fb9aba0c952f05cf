#include "VectorState.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace VectorState {

void clearUpperHalves()
{
#if defined(__x86_64__) || defined(__i386__)
    // The check covers the system's side too: AVX state not enabled by the kernel means no AVX.
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        asm volatile("vzeroupper");
#endif
}

std::optional<bool> upperHalvesInUse()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool canTell = [] {
        // AVX as the compiler's runtime sees it implies XGETBV (OSXSAVE); its reading of the
        // components in use is leaf 0xD, sub-leaf 1.
        unsigned a = 0, b = 0, c = 0, d = 0;
        return __builtin_cpu_supports("avx") && __get_cpuid_count(0xD, 1, &a, &b, &c, &d) && (a & (1u << 2));
    }();
    if (!canTell)
        return std::nullopt;
    unsigned low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    constexpr unsigned upperHalvesOfYmm = 1u << 2; // the AVX component
    return (low & upperHalvesOfYmm) != 0;
#else
    return std::nullopt;
#endif
}

} // namespace VectorState

#pragma once
// The passes' vector loops are plain SSE2 code. Library code built for AVX-512 (the C
// library's copies among it) may return with the upper halves of the vector registers set;
// until they are cleared, every SSE instruction waits for its register's previous value, so a
// loop's independent steps run one after another: a filter row took five times as long.

namespace crescent {

// Clears those upper halves where the CPU has them; the SSE halves keep their values.
inline void clearUpperVectorHalves()
{
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__AVX__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper");
#endif
}

}  // namespace crescent

#pragma once
// PLUMVEX_VECTOR_CLONES marks a hot loop to be built twice on x86-64: once for
// AVX2 with FMA and once for the baseline, with the loader picking the version
// the processor runs. The quality figures loop over every pixel of every
// result; the wider vectors save about a quarter of their time without giving
// up older processors.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__)
#define PLUMVEX_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define PLUMVEX_VECTOR_CLONES
#endif

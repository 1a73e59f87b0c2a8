#pragma once
// What a fuzz target does when a property fails: says what and on which input, then aborts,
// so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void require(bool holds, const char* what, std::string_view detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void require(bool holds, const char* what, double detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "%s: %.17g\n", what, detail);
    std::abort();
}

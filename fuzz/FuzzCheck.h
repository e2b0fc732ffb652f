#pragma once

#include <cstdio>
#include <cstdlib>

// A property the code under test promises, checked on every input in fuzzing and in the
// corpus replay alike (never compiled out): a broken promise is a finding, like a crash.
#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

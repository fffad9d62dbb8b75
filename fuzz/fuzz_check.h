/* SPDX-License-Identifier: GPL-3.0-or-later */
// A property that fails must stop the run the same way a crash does, in the
// replay build (no sanitizer) as well as under libFuzzer, and assert() is
// gone in release builds.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

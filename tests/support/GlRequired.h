#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace sawfly::test {

// A machine without GL skips the tests that render; under CI=true they fail instead, so a
// CI run never passes with nothing rendered.
inline bool GlRequired() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

} // namespace sawfly::test

// Skips, or fails under CI=true, when the test cannot get a GL context.
#define SAWFLY_WITHOUT_GL(why)                                                                               \
    do {                                                                                                     \
        if (::sawfly::test::GlRequired())                                                                    \
            FAIL() << "no GL context under CI=true: " << why;                                                \
        else                                                                                                 \
            GTEST_SKIP() << "no GL context: " << why;                                                        \
    } while (0)

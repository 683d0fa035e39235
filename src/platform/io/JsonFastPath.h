#pragma once
#include "platform/io/JsonText.h"

#include <memory>
#include <string_view>

namespace sawfly {

// ParseJson's fast path: reads well-formed text quickly into the same values the full parser
// gives (keys in file order; integers as unsigned when not negative, as signed when negative,
// and as doubles when out of range). Returns false, with no message and `out` unspecified, at
// anything it does not take for certain: a syntax fault, nesting past kMaxJsonDepth, a
// repeated key, a \u escape or a byte outside ASCII, a number out of range, more than
// kMaxJsonValues values. ParseJson then reads the text with the full parser, whose verdict
// and message stand.
bool ReadWellFormedJson(std::string_view text, Json& out);

// The same reading, keeping its buffers from one text to the next (one reader per thread).
class WellFormedJsonReader {
  public:
    WellFormedJsonReader();
    ~WellFormedJsonReader();
    WellFormedJsonReader(const WellFormedJsonReader&) = delete;
    WellFormedJsonReader& operator=(const WellFormedJsonReader&) = delete;
    // `depth`: the containers the text's value sits in, which count toward kMaxJsonDepth.
    bool Read(std::string_view text, Json& out, size_t depth = 0);
    // One value from `at` on (space before it skipped); `at` then points just past it.
    bool ReadAt(std::string_view text, size_t& at, Json& out, size_t depth = 0);

  private:
    class FastReader;
    std::unique_ptr<FastReader> reader_;
};

} // namespace sawfly

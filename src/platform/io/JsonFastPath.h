#pragma once
#include "platform/io/JsonText.h"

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

} // namespace sawfly

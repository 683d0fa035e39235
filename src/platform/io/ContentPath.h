#pragma once
#include <string_view>

namespace sawfly {

// True when `relative`, a path named inside a content file, stays inside the folder it is
// read from: not empty, not absolute, no ".." step that climbs out, no NUL byte. Judged on
// the text alone; "a/../b" stays inside, "a/../../b" does not.
bool StaysInContentFolder(std::string_view relative);

} // namespace sawfly

#pragma once
#include <string_view>

namespace sawfly {

// True when `relative`, a path named inside a content file, stays inside the folder it is
// read from: not empty, not absolute, no ".." step that climbs out, no NUL byte. Judged on
// the text alone; "a/../b" stays inside, "a/../../b" does not.
bool StaysInContentFolder(std::string_view relative);

// True when `file`, with every link resolved, still lies inside `folder` (itself resolved
// too, so a content folder reached through a link is fine). For a file that does not exist
// the existing part of its path decides.
bool ResolvesInside(const std::string& folder, const std::string& file);

} // namespace sawfly

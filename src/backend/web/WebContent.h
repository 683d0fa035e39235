#pragma once
#include <string>

namespace sawfly {

// Content files that are not in the page's package (the level scenes): each is fetched from
// the page's origin the first time the game asks for it, through `sawfly.fetchContent` of
// the page (which may have started it early), and written into the in-memory file system
// at its path; from then on it is read as any file. A fetch that fails (offline with
// nothing cached, a missing file) writes a log line and leaves no file, so the read fails
// and names the file.
class WebContent {
  public:
    // True once `path` can be read: it is in the file system, or its fetch has ended.
    // The first call for a missing file starts its fetch.
    static bool Ready(const std::string& path);
};

} // namespace sawfly

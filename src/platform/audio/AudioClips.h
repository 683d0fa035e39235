#pragma once
#include "platform/audio/AudioClip.h"

#include <map>
#include <string>
#include <string_view>

namespace sawfly {

// The clip registry of the run (see RunState). Content registers its sounds at start-up;
// scene files name them. Registering a name again replaces the entry; a miss returns nullptr.
class AudioClips {
  public:
    // An empty name registers the clip under its own `name`.
    static void Register(const std::string& name, AudioClipPtr clip);
    static AudioClipPtr Find(std::string_view name);
    static void Remove(std::string_view name);
    // The name a clip is registered under, or "".
    static std::string NameOf(const AudioClip* clip);

    // Every clip of the run by name, and the same put back into a run (content made once
    // and handed to each run that plays it).
    using Table = std::map<std::string, AudioClipPtr, std::less<>>;
    static Table Snapshot();
    static void Restore(const Table& clips);
};

} // namespace sawfly

/*
 * Maps names to shared clips, with a separate table for each run. Registering a name again
 * replaces its clip.
 */
#include "platform/audio/AudioClips.h"
#include "platform/run/RunState.h"

#include <map>

namespace sawfly {

namespace {
struct Clips {
    AudioClips::Table table;
};
// The run's clips.
AudioClips::Table& TheClips() {
    return RunLocal<Clips>().table;
}
} // namespace

void AudioClips::Register(const std::string& name, AudioClipPtr clip) {
    if (!clip)
        return;
    // The move is only a cast until the assignment runs, so clip->name can still be read for the
    // key.
    TheClips()[name.empty() ? clip->name : name] = std::move(clip);
}

AudioClipPtr AudioClips::Find(std::string_view name) {
    auto it = TheClips().find(name);
    return it == TheClips().end() ? nullptr : it->second;
}

void AudioClips::Remove(std::string_view name) {
    auto it = TheClips().find(name);
    if (it != TheClips().end())
        TheClips().erase(it);
}

std::string AudioClips::NameOf(const AudioClip* clip) {
    if (!clip)
        return {};
    // Compares pointers, not contents; a clip under two names gives the first in table order.
    for (const auto& [name, c] : TheClips())
        if (c.get() == clip)
            return name;
    return {};
}

AudioClips::Table AudioClips::Snapshot() {
    return TheClips();
}

// Adds and overwrites entries, but leaves names registered since the snapshot in place.
void AudioClips::Restore(const AudioClips::Table& clips) {
    for (const auto& [name, clip] : clips)
        TheClips()[name] = clip;
}

} // namespace sawfly

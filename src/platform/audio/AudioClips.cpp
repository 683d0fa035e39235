#include "platform/audio/AudioClips.h"

#include <map>

namespace sawfly {

namespace {
std::map<std::string, AudioClipPtr, std::less<>>& Table() {
    static std::map<std::string, AudioClipPtr, std::less<>> t;
    return t;
}
} // namespace

void AudioClips::Register(const std::string& name, AudioClipPtr clip) {
    if (!clip)
        return;
    Table()[name.empty() ? clip->name : name] = std::move(clip);
}

AudioClipPtr AudioClips::Find(std::string_view name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second;
}

void AudioClips::Remove(std::string_view name) {
    auto it = Table().find(name);
    if (it != Table().end())
        Table().erase(it);
}

std::string AudioClips::NameOf(const AudioClip* clip) {
    if (!clip)
        return {};
    for (const auto& [name, c] : Table())
        if (c.get() == clip)
            return name;
    return {};
}

void AudioClips::Clear() {
    Table().clear();
}

} // namespace sawfly

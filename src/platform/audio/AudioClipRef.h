#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/io/Fields.h"

#include <string>

namespace sawfly {

// A stored clip field: keeps the clip's name for the scene file and finds the clip in
// AudioClips on first use. Code may assign a clip directly.
class AudioClipRef {
  public:
    AudioClipRef() = default;
    AudioClipRef(std::nullptr_t) {}
    AudioClipRef(AudioClipPtr clip) { Set(std::move(clip)); }

    const AudioClipPtr& Get() const {
        if (!clip_ && !name_.empty())
            clip_ = AudioClips::Find(name_);
        return clip_;
    }
    void Set(AudioClipPtr clip) {
        if (clip) {
            std::string n = AudioClips::NameOf(clip.get());
            name_ = n.empty() ? clip->name : std::move(n);
        } else {
            name_.clear();
        }
        clip_ = std::move(clip);
    }
    void SetName(std::string name) {
        name_ = std::move(name);
        clip_.reset();
    }
    const std::string& name() const { return name_; }
    explicit operator bool() const { return Get() != nullptr; }
    AudioClip* operator->() const { return Get().get(); }
    bool operator==(const AudioClipRef& o) const { return Get() == o.Get(); }

  private:
    std::string name_;
    mutable AudioClipPtr clip_;
};

inline void Field(FieldVisitor& v, std::string_view field, AudioClipRef& ref) {
    static const AssetKind kKind{"AudioClip"};
    std::string n = v.Reading() ? std::string() : ref.name();
    v.Asset(field, n, kKind);
    if (v.Reading())
        ref.SetName(std::move(n));
}

} // namespace sawfly

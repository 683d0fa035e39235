/*
 * Plays clips through SDL_mixer. Open starts the mixer and learns its real output format; Play has
 * ChunkFor convert a clip to that format once, then starts it on a free channel and returns a
 * voice id. voices_ and playing_ record, per channel, the id and clip last started there, and are
 * not cleared when a sound ends, so their readers also ask Mix_Playing where that matters.
 */
#include "backend/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace sawfly {

namespace {
int MixVolume(float v) {
    // With SDL_mixer's maximum of 128, a volume of 0.5 becomes 64.
    return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Undoes the successful start above, as no device object exists yet whose destructor would
        // do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    // The device may have opened with other values than requested; ChunkFor converts to these.
    Mix_QuerySpec(&d->rate_, &d->format_, &d->channels_);
    Mix_AllocateChannels(kChannels);
    d->voices_.assign(kChannels, 0);
    d->playing_.assign(kChannels, nullptr);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Channels must stop before the chunks they read from are freed, and the chunks go before the
    // mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        if (c.chunk)
            Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioDevice::Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip) {
    Chunk& c = chunks_[clip.get()];
    // The address alone is not enough: a new clip may sit where a dead one was, and a live clip
    // may have changed its samples.
    if (c.chunk && c.clip.lock() == clip && c.version == clip->version)
        return &c;
    if (c.chunk) {
        // Nothing may still play the old samples.
        for (int ch = 0; ch < kChannels; ++ch)
            if (playing_[static_cast<size_t>(ch)] == clip.get())
                Mix_HaltChannel(ch);
        Mix_FreeChunk(c.chunk);
        c.chunk = nullptr;
    }
    c.clip = clip;
    c.version = clip->version;
    SDL_AudioStream* s = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip->channels),
                                            clip->sampleRate, format_, static_cast<Uint8>(channels_), rate_);
    if (!s)
        return nullptr;
    SDL_AudioStreamPut(s, clip->samples.data(), static_cast<int>(clip->samples.size() * sizeof(float)));
    // Pushes out the samples the converter still holds back, so the size asked for next covers the
    // whole clip.
    SDL_AudioStreamFlush(s);
    c.pcm.resize(static_cast<size_t>(SDL_AudioStreamAvailable(s)));
    if (!c.pcm.empty())
        SDL_AudioStreamGet(s, c.pcm.data(), static_cast<int>(c.pcm.size()));
    SDL_FreeAudioStream(s);
    if (c.pcm.empty())
        return nullptr;
    // The mixer does not copy this memory, so pcm must stay alive and unresized as long as the
    // chunk is in use.
    c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
    return c.chunk ? &c : nullptr;
}

void SdlAudioDevice::FreeUnused() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool busy = false;
        // Finished channels still name their last clip, hence the second question whether they are
        // playing.
        for (int ch = 0; ch < kChannels; ++ch)
            busy = busy || (playing_[static_cast<size_t>(ch)] == it->first && Mix_Playing(ch));
        if (it->second.clip.expired() && !busy) {
            if (it->second.chunk)
                Mix_FreeChunk(it->second.chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

IAudioDevice::VoiceId SdlAudioDevice::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (clip)
        clip->Synthesise();
    if (!clip || clip->samples.empty())
        return 0;
    // Cleaning up before ChunkFor means the chunk about to be played cannot be removed.
    if (chunks_.size() > 64)
        FreeUnused();
    Chunk* c = ChunkFor(clip);
    if (!c)
        return 0;
    int ch = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels)
        return 0; // every channel busy: the sound is dropped
    Mix_Volume(ch, MixVolume(volume));
    // Incremented before use, so the first id is 1 and 0 stays free to mean that nothing plays.
    voices_[static_cast<size_t>(ch)] = ++next_;
    playing_[static_cast<size_t>(ch)] = clip.get();
    return next_;
}

// Yields -1 for id 0, for a finished sound, and for one whose channel has since been given to
// another voice, so Stop and SetVolume ignore stale ids.
int SdlAudioDevice::ChannelOf(VoiceId v) const {
    if (!v)
        return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (voices_[static_cast<size_t>(ch)] == v)
            return Mix_Playing(ch) ? ch : -1;
    return -1;
}

void SdlAudioDevice::Stop(VoiceId v) {
    int ch = ChannelOf(v);
    if (ch >= 0)
        Mix_HaltChannel(ch);
}

void SdlAudioDevice::SetVolume(VoiceId v, float volume) {
    int ch = ChannelOf(v);
    if (ch >= 0)
        Mix_Volume(ch, MixVolume(volume));
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    Mix_MasterVolume(MixVolume(volume));
}

} // namespace sawfly

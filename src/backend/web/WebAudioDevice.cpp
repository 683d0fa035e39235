/*
 * Plays clips through OpenAL on a web page, where sound may begin only after a gesture by the
 * player. Open installs page listeners, and the first gesture leads through sawfly_audio_unlock to
 * Start, which creates the context and a fixed set of sources. Until then Play queues loops under
 * voice ids already given out, and Stop and SetVolume act on that queue. Afterwards each voice
 * occupies one source, with voices_ and playing_ recording, by source index, which voice and clip
 * it last held, while buffers_ caches the converted samples of each clip.
 */
#include "backend/web/WebAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sawfly {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
} // namespace

namespace {
WebAudioDevice* g_waiting = nullptr; // the device waiting for the page's first gesture
} // namespace

std::unique_ptr<WebAudioDevice> WebAudioDevice::Open(std::string& error) {
    // clang-format off
    if (!EM_ASM_INT({ return (window.AudioContext || window.webkitAudioContext) ? 1 : 0; })) {
        error = "this browser has no Web Audio";
        return nullptr;
    }
    // clang-format on
    std::unique_ptr<WebAudioDevice> d(new WebAudioDevice());
    // There is one waiting slot: a device opened later takes the place of an earlier one still
    // waiting.
    g_waiting = d.get();
    // A browser starts sound only from a player's gesture, and a touch counts when it ends,
    // not as it starts: the page listens for each kind of gesture until the sound runs. The
    // audio context is made in the first of them (one made before would be refused, with a
    // console warning for each sound it was asked to play).
    // (No commas outside parentheses in the script: the macro would split it there.)
    // clang-format off
    EM_ASM({
        var kinds = "touchend pointerup mousedown keydown click".split(" ");
        function stop() { kinds.forEach(function(k) { document.removeEventListener(k, unlock, true); }); }
        function unlock() {
            // Runs inside the gesture's handler, so the context is created at a moment when the
            // browser allows it. Further gestures find no waiting device and only go on to resume.
            Module._sawfly_audio_unlock();
            var ctx = AL.currentCtx && AL.currentCtx.audioCtx;
            // Without a context the listeners stay in place for another gesture.
            if (!ctx) return;
            if (ctx.state !== "suspended") { stop(); return; }
            // A resume may be refused or have no effect; the listeners are removed only once the
            // context really runs, so the next gesture tries again.
            ctx.resume().then(function() { if (ctx.state === "running") stop(); }, function() {});
        }
        kinds.forEach(function(k) { document.addEventListener(k, unlock, true); });
    });
    // clang-format on
    return d;
}

// Exported under a C name for the page script. Clearing the slot before calling Start makes the
// device start once.
extern "C" EMSCRIPTEN_KEEPALIVE void sawfly_audio_unlock() {
    if (WebAudioDevice* d = g_waiting) {
        g_waiting = nullptr;
        d->Start();
    }
}

void WebAudioDevice::Start() {
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    // Undoes whatever was created, context before device, since a device cannot be closed while it
    // still has a context.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        if (device)
            alcCloseDevice(device);
        pending_.clear();
        return; // silent, as without a device
    }
    device_ = device;
    context_ = context;
    // The three arrays run parallel, indexed by source; 0 and null mark a source that has not
    // played yet.
    sources_.assign(kVoices, 0);
    alGenSources(kVoices, sources_.data());
    voices_.assign(kVoices, 0);
    playing_.assign(kVoices, nullptr);
    // Applies a master volume that was set before there was a context to take it.
    alListenerf(AL_GAIN, master_);
    // The loops asked for before (the title's music) start now, under the voices they were given.
    std::vector<Pending> waiting;
    // Empties the queue before its loops start, so none of them is both pending and playing.
    waiting.swap(pending_);
    for (const Pending& p : waiting)
        Start(p.clip, p.volume, true, p.voice);
}

WebAudioDevice::~WebAudioDevice() {
    // A gesture after this point must not reach a destroyed device.
    if (g_waiting == this)
        g_waiting = nullptr;
    if (!context_)
        return;
    for (unsigned s : sources_)
        alSourceStop(s);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [clip, b] : buffers_)
        alDeleteBuffers(1, &b.id);
    // The context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// A paused source counts as playing, so its voice keeps its place and is not given to another
// sound.
bool WebAudioDevice::Playing(int source) const {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[static_cast<size_t>(source)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

// Returns the cached buffer while clip and version both match, and otherwise fills it again. The
// map is keyed by address, so the weak pointer is compared as well: a new clip may be allocated
// where a dead one used to be.
unsigned WebAudioDevice::BufferFor(const AudioClipPtr& clip) {
    Buffer& b = buffers_[clip.get()];
    if (b.id && b.clip.lock() == clip && b.version == clip->version)
        return b.id;
    if (b.id) {
        // Nothing may still play the old samples.
        for (int s = 0; s < kVoices; ++s)
            if (playing_[static_cast<size_t>(s)] == clip.get()) {
                alSourceStop(sources_[static_cast<size_t>(s)]);
                // Detaches the buffer as well as stopping the source, since OpenAL will not refill
                // a buffer that is in use.
                alSourcei(sources_[static_cast<size_t>(s)], AL_BUFFER, 0);
            }
    } else {
        alGenBuffers(1, &b.id);
    }
    b.clip = clip;
    b.version = clip->version;
    // Converts to 16 bits, clamping first so that loud samples do not wrap round: 0.5 becomes
    // 16384, and both 1.0 and 1.7 become 32767.
    std::vector<ALshort> pcm(clip->samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<ALshort>(std::lround(std::clamp(clip->samples[i], -1.f, 1.f) * 32767.f));
    alBufferData(b.id, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->sampleRate);
    return alGetError() == AL_NO_ERROR ? b.id : 0;
}

// Drops buffers whose clip no longer exists, except those still being heard; these wait for a
// later call.
void WebAudioDevice::FreeUnused() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        bool busy = false;
        for (int s = 0; s < kVoices; ++s)
            busy = busy || (playing_[static_cast<size_t>(s)] == it->first && Playing(s));
        if (it->second.clip.expired() && !busy) {
            for (int s = 0; s < kVoices; ++s)
                if (playing_[static_cast<size_t>(s)] == it->first) {
                    // A finished source still holds its buffer, which would make the deletion
                    // below fail.
                    alSourcei(sources_[static_cast<size_t>(s)], AL_BUFFER, 0);
                    playing_[static_cast<size_t>(s)] = nullptr;
                }
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

IAudioDevice::VoiceId WebAudioDevice::Play(const AudioClipPtr& clip, float volume, bool loop) {
    if (clip)
        clip->Synthesise();
    // A result of 0 means no voice. It covers a null or empty clip, more than two channels and a
    // sample rate that is not positive.
    if (!clip || clip->samples.empty() || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0)
        return 0;
    if (!context_) {
        // Before the first gesture nothing is heard: a loop waits for it, a single sound is lost.
        if (!loop)
            return 0;
        // The id is fixed now, so the caller can stop the loop or change its volume before it is
        // heard. Counting up before use keeps 0 free for "no voice".
        pending_.push_back(Pending{clip, Clamp01(volume), ++next_});
        return next_;
    }
    return Start(clip, volume, loop, ++next_);
}

IAudioDevice::VoiceId WebAudioDevice::Start(const AudioClipPtr& clip, float volume, bool loop,
                                            VoiceId voice) {
    // Cleaning up only from the 65th cached buffer on spares most calls the scan over all sources.
    if (buffers_.size() > 64)
        FreeUnused();
    // Done before looking for a free source, because replacing an outdated buffer may stop sources
    // and so free them.
    unsigned buffer = BufferFor(clip);
    if (!buffer)
        return 0;
    int free = -1;
    for (int s = 0; s < kVoices && free < 0; ++s)
        if (!Playing(s))
            free = s;
    if (free < 0)
        return 0; // every voice busy: the sound is dropped
    unsigned src = sources_[static_cast<size_t>(free)];
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(src, AL_GAIN, Clamp01(volume));
    alSourcePlay(src);
    // Started and then paused at once, so that Pause(false) finds the source in the paused state
    // and sets it going.
    if (paused_)
        alSourcePause(src);
    // Overwrites the id of the voice that finished here, so SourceOf no longer finds the old one.
    voices_[static_cast<size_t>(free)] = voice;
    playing_[static_cast<size_t>(free)] = clip.get();
    return voice;
}

// Gives -1 for a voice that has ended, even while its id is still recorded, so late calls to Stop
// or SetVolume have no effect.
int WebAudioDevice::SourceOf(VoiceId v) const {
    if (!v || !context_)
        return -1;
    for (int s = 0; s < kVoices; ++s)
        if (voices_[static_cast<size_t>(s)] == v)
            return Playing(s) ? s : -1;
    return -1;
}

void WebAudioDevice::Stop(VoiceId v) {
    // A voice is either still queued or on a source; both places are checked, and an unknown id
    // matches neither.
    std::erase_if(pending_, [v](const Pending& p) { return p.voice == v; });
    int s = SourceOf(v);
    if (s >= 0)
        alSourceStop(sources_[static_cast<size_t>(s)]);
}

void WebAudioDevice::SetVolume(VoiceId v, float volume) {
    for (Pending& p : pending_)
        if (p.voice == v)
            p.volume = Clamp01(volume);
    int s = SourceOf(v);
    if (s >= 0)
        alSourcef(sources_[static_cast<size_t>(s)], AL_GAIN, Clamp01(volume));
}

void WebAudioDevice::SetMasterVolume(float volume) {
    // Kept even without a context, for Start to apply later.
    master_ = Clamp01(volume);
    if (context_)
        alListenerf(AL_GAIN, master_);
}

// Before Start there are no sources, so only the flag changes, and Start then pauses each sound it
// begins. Sources that have finished are left alone, so resuming does not replay them.
void WebAudioDevice::Pause(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    for (int s = 0; s < static_cast<int>(sources_.size()); ++s) {
        unsigned src = sources_[static_cast<size_t>(s)];
        ALint state = AL_STOPPED;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING)
            alSourcePause(src);
        else if (!paused && state == AL_PAUSED)
            alSourcePlay(src);
    }
}

} // namespace sawfly

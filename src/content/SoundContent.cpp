#include "content/SoundContent.h"

#include "game/presentation/AudioManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace sawfly {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.28318530718f;

enum class Wave { Sine, Triangle, Square, Saw };

// A mono buffer that notes are mixed into. A looping buffer wraps what runs past its end
// back to the start, so the loop point is seamless.
struct Track {
    std::vector<float> s;
    bool wrap = false;

    Track(float seconds, bool loops) : s(static_cast<size_t>(seconds * kRate), 0.f), wrap(loops) {}

    void Add(long i, float v) {
        long n = static_cast<long>(s.size());
        if (wrap)
            i = ((i % n) + n) % n;
        else if (i < 0 || i >= n)
            return;
        s[static_cast<size_t>(i)] += v;
    }

    static float Osc(Wave w, float phase) {
        float p = phase - std::floor(phase);
        switch (w) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Triangle:
            return 4 * std::fabs(p - 0.5f) - 1;
        case Wave::Square: // softened: a few odd harmonics
            return (std::sin(kTau * p) + std::sin(3 * kTau * p) / 3 + std::sin(5 * kTau * p) / 5) * 0.8f;
        case Wave::Saw:
            return (std::sin(kTau * p) - std::sin(2 * kTau * p) / 2 + std::sin(3 * kTau * p) / 3 -
                    std::sin(4 * kTau * p) / 4) *
                   0.6f;
        }
        return 0;
    }

    // A note: attack, then an exponential fall to silence by the end of `dur`.
    void Note(float start, float dur, float freq, float amp, Wave w, float attack = 0.005f, float decay = 4.f,
              float freqEnd = -1) {
        long first = static_cast<long>(start * kRate);
        long count = static_cast<long>(dur * kRate);
        double phase = 0;
        for (long k = 0; k < count; ++k) {
            float t = static_cast<float>(k) / kRate;
            float u = static_cast<float>(k) / static_cast<float>(count);
            float f = freqEnd > 0 ? freq * std::pow(freqEnd / freq, u) : freq;
            phase += f / kRate;
            float env = (t < attack ? t / attack : 1.f) * std::exp(-decay * u) * (1 - u);
            Add(first + k, amp * env * Osc(w, static_cast<float>(phase)));
        }
    }

    // Noise through a one-pole low-pass whose cut-off moves from `from` to `to` (0..1).
    void Noise(float start, float dur, float amp, float from, float to, std::uint32_t seed,
               float decay = 5.f) {
        long first = static_cast<long>(start * kRate);
        long count = static_cast<long>(dur * kRate);
        float low = 0, prev = 0;
        std::uint32_t x = seed * 2654435761u + 1;
        for (long k = 0; k < count; ++k) {
            x = x * 1664525u + 1013904223u;
            float white = static_cast<float>(x >> 8) / 8388608.f - 1.f;
            float u = static_cast<float>(k) / static_cast<float>(count);
            float a = from + (to - from) * u;
            low += a * (white - low);
            float high = low - prev; // a touch of brightness on top
            prev = low;
            float env = std::min(1.f, k / (0.002f * kRate)) * std::exp(-decay * u) * (1 - u);
            Add(first + k, amp * env * (low + 0.5f * high));
        }
    }

    // Peak at `peak`, with a soft knee against clipping.
    AudioClipPtr Finish(const char* name, float peak) {
        float m = 0;
        for (float v : s)
            m = std::max(m, std::fabs(v));
        float g = m > 0 ? peak / m : 1;
        for (float& v : s)
            v = std::tanh(v * g * 1.1f) / std::tanh(1.1f);
        return AudioClip::FromFloat(name, kRate, 1, s);
    }
};

float Midi(int note) {
    return 440.f * std::pow(2.f, (static_cast<float>(note) - 69.f) / 12.f);
}

// Lengths in seconds, known before the samples are made.
constexpr float kClickSeconds = 0.06f, kDamageSeconds = 0.4f, kHealthSeconds = 0.5f;
constexpr float kCutRing[] = {2350, 2790, 3130, 2090};
constexpr float kCutLength[] = {0.22f, 0.26f, 0.2f, 0.24f};
constexpr float kTitleBeat = 60.f / 96.f, kGameBeat = 60.f / 128.f;
constexpr int kMusicBars = 4;

float CutSeconds(int variant) {
    return kCutLength[variant] + 0.02f;
}
float MusicSeconds(float beat) {
    return kMusicBars * 4 * beat;
}

AudioClipPtr Click() {
    Track t(kClickSeconds, false);
    t.Note(0, 0.05f, 1900, 1, Wave::Sine, 0.001f, 6);
    t.Note(0, 0.03f, 3800, 0.3f, Wave::Sine, 0.001f, 8);
    t.Noise(0, 0.01f, 0.3f, 0.9f, 0.5f, 3);
    return t.Finish(SoundNames::kClick, 0.6f);
}

AudioClipPtr Damage() {
    Track t(kDamageSeconds, false);
    t.Note(0, 0.38f, 190, 1, Wave::Square, 0.002f, 3, 55);
    t.Noise(0, 0.25f, 0.8f, 0.6f, 0.05f, 11, 4);
    return t.Finish(SoundNames::kDamage, 0.85f);
}

AudioClipPtr Health() {
    Track t(kHealthSeconds, false);
    const int notes[] = {84, 88, 91, 96}; // C6 E6 G6 C7
    for (int i = 0; i < 4; ++i) {
        t.Note(i * 0.07f, 0.3f, Midi(notes[i]), 0.7f, Wave::Triangle, 0.004f, 3);
        t.Note(i * 0.07f, 0.2f, Midi(notes[i]) * 2, 0.15f, Wave::Sine, 0.004f, 5);
    }
    return t.Finish(SoundNames::kHealth, 0.7f);
}

// A slice: a bright swish of noise with a metallic ring; each variant rings at its own pitch.
AudioClipPtr Cut(int variant) {
    const float* ring = kCutRing;
    const float* len = kCutLength;
    Track t(CutSeconds(variant), false);
    t.Noise(0, len[variant], 0.9f, 0.15f, 0.8f, 101 + static_cast<std::uint32_t>(variant), 3);
    t.Note(0.01f, len[variant], ring[variant], 0.35f, Wave::Sine, 0.002f, 5);
    t.Note(0.01f, len[variant] * 0.7f, ring[variant] * 1.51f, 0.15f, Wave::Sine, 0.002f, 7);
    t.Note(0, 0.08f, 140, 0.5f, Wave::Sine, 0.002f, 6, 70); // the thud of the hit
    return t.Finish(SoundNames::kCut[variant], 0.75f);
}

// Calm title loop: A minor, F, C, G at 96 beats a minute; pads, a slow arpeggio and a bass.
AudioClipPtr TitleMusic() {
    const float beat = kTitleBeat;
    const int bars = kMusicBars;
    Track t(MusicSeconds(beat), true);
    const int chords[bars][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int bass[bars] = {45, 41, 48, 43};
    for (int b = 0; b < bars; ++b) {
        float bar = b * 4 * beat;
        for (int n : chords[b])
            t.Note(bar, 4 * beat, Midi(n), 0.16f, Wave::Triangle, 0.4f, 1.5f);
        t.Note(bar, 2 * beat, Midi(bass[b]), 0.35f, Wave::Sine, 0.02f, 2);
        t.Note(bar + 2 * beat, 2 * beat, Midi(bass[b]), 0.3f, Wave::Sine, 0.02f, 2);
        // Arpeggio in eighths over the chord, an octave up.
        for (int i = 0; i < 8; ++i) {
            int n = chords[b][i % 3] + 12 + (i >= 6 ? 12 : 0);
            t.Note(bar + i * beat / 2, beat * 0.9f, Midi(n), 0.18f, Wave::Sine, 0.005f, 4);
        }
    }
    return t.Finish(SoundNames::kMusicTitle, 0.55f);
}

// Driving game loop at 128 beats a minute: kick, hats, an off-beat bass and a lead hook.
AudioClipPtr GameMusic() {
    const float beat = kGameBeat;
    const int bars = kMusicBars;
    Track t(MusicSeconds(beat), true);
    const int roots[bars] = {45, 45, 41, 43}; // A A F G
    const int hook[16] = {69, 72, 76, 72, 69, 72, 74, 76, 77, 76, 72, 69, 67, 71, 74, 79};
    for (int b = 0; b < bars; ++b) {
        float bar = b * 4 * beat;
        for (int q = 0; q < 4; ++q) {
            float at = bar + q * beat;
            t.Note(at, 0.22f, 120, 0.9f, Wave::Sine, 0.001f, 5, 45);                                // kick
            t.Noise(at + beat / 2, 0.05f, 0.25f, 0.9f, 0.9f, 7 + static_cast<std::uint32_t>(q), 8); // hat
            t.Note(at + beat / 2, beat * 0.45f, Midi(roots[b]), 0.4f, Wave::Saw, 0.004f, 3);
            t.Note(at + beat / 2, beat * 0.45f, Midi(roots[b] + 12), 0.15f, Wave::Square, 0.004f, 3);
        }
        if (b % 2 == 1)
            t.Noise(bar + beat, 0.14f, 0.35f, 0.5f, 0.2f, 77, 4); // snare-ish on 2
        if (b % 2 == 1)
            t.Noise(bar + 3 * beat, 0.14f, 0.35f, 0.5f, 0.2f, 78, 4);
        for (int i = 0; i < 4; ++i) {
            int n = hook[(b * 4 + i) % 16];
            t.Note(bar + i * beat, beat * 0.85f, Midi(n), 0.22f, Wave::Square, 0.01f, 2.5f);
        }
    }
    return t.Finish(SoundNames::kMusicGame, 0.6f);
}

AudioSource* Source(World& world, Transform& parent, const char* name, float volume, bool loop) {
    auto* s = world.CreateGameObject(name, &parent)->AddComponent<AudioSource>();
    s->volume = volume;
    s->loop = loop;
    return s;
}

} // namespace

void RegisterSoundContent() {
    // Once a run: what the run has is left as it is.
    if (AudioClips::Find(SoundNames::kMusicGame))
        return;
    // Each clip is synthesised when it is first played (never, in a run without sound).
    auto later = [](const char* name, float seconds, std::function<AudioClipPtr()> make) {
        const auto frames = static_cast<std::size_t>(seconds * kRate);
        AudioClips::Register("",
                             AudioClip::Deferred(name, kRate, 1, frames, [make] { return make()->samples; }));
    };
    later(SoundNames::kClick, kClickSeconds, Click);
    later(SoundNames::kDamage, kDamageSeconds, Damage);
    later(SoundNames::kHealth, kHealthSeconds, Health);
    for (int i = 0; i < 4; ++i)
        later(SoundNames::kCut[i], CutSeconds(i), [i] { return Cut(i); });
    later(SoundNames::kMusicTitle, MusicSeconds(kTitleBeat), TitleMusic);
    later(SoundNames::kMusicGame, MusicSeconds(kGameBeat), GameMusic);
}

void BuildAudioSources(World& world, AudioManager& audio) {
    RegisterSoundContent();
    Transform& root = audio.transform();
    audio.musicPlayer = Source(world, root, "Music", 0.55f, true);
    audio.sfxPlayer = Source(world, root, "Effects", 0.9f, false);
    audio.sfxPlayerDuplicates.clear();
    for (int i = 0; i < 4; ++i) {
        AudioSource* cut = Source(world, root, SoundNames::kCut[i], 0.8f, false);
        cut->clip.SetName(SoundNames::kCut[i]);
        audio.sfxPlayerDuplicates.push_back(cut);
    }
    audio.sfxButton.SetName(SoundNames::kClick);
    audio.sfxDamage.SetName(SoundNames::kDamage);
    audio.sfxHealth.SetName(SoundNames::kHealth);
    audio.musicMenu.SetName(SoundNames::kMusicTitle);
    audio.musicGame.SetName(SoundNames::kMusicGame);
}

} // namespace sawfly

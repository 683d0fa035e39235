#pragma once

namespace sawfly {

class AudioManager;
class World;

// The game's sounds, made by code and registered in AudioClips by these names.
struct SoundNames {
    static constexpr const char* kClick = "sfx_click";
    static constexpr const char* kDamage = "sfx_damage";
    static constexpr const char* kHealth = "sfx_health";
    static constexpr const char* kCut[4] = {"sfx_cut_1", "sfx_cut_2", "sfx_cut_3", "sfx_cut_4"};
    static constexpr const char* kMusicTitle = "music_title";
    static constexpr const char* kMusicGame = "music_game";
};

// Synthesises and registers every clip. The same samples on every run. Idempotent.
void RegisterSoundContent();

// Gives the audio manager its sources (music, effects and a cutting bank, as children of
// its object) and its clips. Registers the sounds first.
void BuildAudioSources(World& world, AudioManager& audio);

} // namespace sawfly

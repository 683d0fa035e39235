#pragma once

namespace sawfly {

// The ear of the game: one volume for the run, 0 (mute) to 1 (full, the default).
class AudioListener {
  public:
    static float volume();
    // Clamped to 0..1; reaches the device at once.
    static void SetVolume(float volume);
};

} // namespace sawfly

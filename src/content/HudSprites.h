#pragma once

namespace sawfly {

// The overlay's pictures, drawn by code and registered in Assets (sprite and texture of the
// same name). White shapes are tinted by the image colour; a few carry their own colours.
struct HudSpriteNames {
    static constexpr const char* kCircle = "ui_circle";
    static constexpr const char* kRound = "ui_round";
    static constexpr const char* kStar = "ui_star";
    static constexpr const char* kSoundOn = "ui_sound_on";
    static constexpr const char* kSoundOff = "ui_sound_off";
    static constexpr const char* kVibrationOn = "ui_vibration_on";
    static constexpr const char* kVibrationOff = "ui_vibration_off";
    static constexpr const char* kCamera = "ui_camera";
    static constexpr const char* kTheme = "ui_theme";
    static constexpr const char* kDrone = "ui_drone";
    static constexpr const char* kEye = "ui_eye";
    static constexpr const char* kPause = "ui_pause";
    static constexpr const char* kBattery = "ui_battery";
    static constexpr const char* kSaw = "ui_saw";
    static constexpr const char* kBoss = "ui_boss";
    static constexpr const char* kSwipe = "ui_swipe";
    static constexpr const char* kHand = "ui_hand";
};

// Draws and registers every overlay picture. The same pixels on every run. Idempotent.
void RegisterHudSprites();

} // namespace sawfly

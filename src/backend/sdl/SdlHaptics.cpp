/*
 * Keeps a list of open SDL controllers and turns haptic pulses into rumble on all of them. The
 * list changes through Added and Removed, and SdlHaptics shares its ownership with whoever else
 * holds it.
 */
#include "backend/sdl/SdlHaptics.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace sawfly {

SdlControllers::~SdlControllers() {
    for (SDL_GameController* c : open_)
        SDL_GameControllerClose(c);
}

void SdlControllers::OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Added(i);
}

void SdlControllers::Added(int index) {
    if (!SDL_IsGameController(index))
        return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // SDL also announces controllers that were present at startup, so one opened by OpenAll can
    // arrive again; comparing instance ids keeps it from being listed twice.
    for (SDL_GameController* c : open_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id)
            return;
    if (SDL_GameController* c = SDL_GameControllerOpen(index))
        open_.push_back(c);
}

void SdlControllers::Removed(int instanceId) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId;
    });
    // Unknown ids are ignored, such as a joystick that was never opened as a controller.
    if (it == open_.end())
        return;
    SDL_GameControllerClose(*it);
    open_.erase(it);
}

bool SdlControllers::Rumble(float low, float high, unsigned ms) {
    // Clamping keeps the conversion within 16 bits: 0.5 becomes 32767, and 1.5 becomes 65535.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 0xFFFF); };
    for (SDL_GameController* c : open_)
        SDL_GameControllerRumble(c, strength(low), strength(high), ms);
    return !open_.empty();
}

void SdlHaptics::Play(HapticPulse pulse) {
    RumbleShape s = ShapeOf(pulse);
    controllers_->Rumble(s.lowFrequency, s.highFrequency, s.durationMs);
}

} // namespace sawfly

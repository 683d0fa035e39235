#pragma once
#include "platform/services/Haptics.h"

#include <memory>
#include <vector>

typedef struct _SDL_GameController SDL_GameController;

namespace sawfly {

// The game controllers attached now, kept open for rumble.
class SdlControllers {
  public:
    ~SdlControllers();
    // Opens every controller already attached.
    void OpenAll();
    void Added(int deviceIndex);
    void Removed(int instanceId);
    // Rumbles every open controller; false when there is none.
    bool Rumble(float low, float high, unsigned durationMs);
    size_t count() const { return open_.size(); }

  private:
    std::vector<SDL_GameController*> open_;
};

// Haptic pulses as controller rumble; silent without a controller.
class SdlHaptics : public SwitchedHaptics {
  public:
    explicit SdlHaptics(std::shared_ptr<SdlControllers> controllers) : controllers_(std::move(controllers)) {}

  protected:
    void Play(HapticPulse pulse) override;

  private:
    std::shared_ptr<SdlControllers> controllers_;
};

} // namespace sawfly

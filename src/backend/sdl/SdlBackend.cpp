/*
 * Ties a window, its GL renderer, the input feed and the sound and rumble devices to at most one
 * world. Open builds these parts in order of dependency and Close takes them down again, ending
 * with SDL itself. Attach gives the world a phase object that calls back into Render, and moves
 * the opened devices into the world's services; Detach withdraws both. In a frame, PollEvents
 * routes SDL events to the gamepad state or the input feed, the world's Render phase draws, and
 * Present swaps the buffers.
 */
#include "backend/sdl/SdlBackend.h"

#include "backend/sdl/GlRenderer.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlGamepad.h"
#include "backend/sdl/SdlHaptics.h"
#include "backend/sdl/SdlInputFeed.h"
#include "platform/audio/Audio.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <optional>

namespace sawfly {

// The backend's part of a world's frame, owned by the world: whichever of the two ends
// first, the other forgets it.
class SdlBackend::RenderPhase : public FrameSystem {
  public:
    // Registers itself with the world, so creating the object is enough for its frames to be
    // drawn.
    RenderPhase(SdlBackend& b, World& w) : backend_(&b) { w.AddSystem(FramePhase::Render, this); }
    ~RenderPhase() override {
        // Null after Release; otherwise the world is ending first and the backend must drop its
        // pointers to this phase and that world.
        if (backend_)
            backend_->Forget(this);
    }
    void OnPhase(World&, FramePhase phase) override {
        if (phase == FramePhase::Render && backend_)
            backend_->Render();
    }
    void Release() { backend_ = nullptr; }

  private:
    SdlBackend* backend_;
};

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
    Close();
}

bool SdlBackend::isOpen() const {
    return window_.isOpen();
}

// Starts from a closed state, so opening twice rebuilds everything. Each failing step after
// SDL_Init goes through Close, which leaves error_ alone, so the message is still there for the
// caller.
bool SdlBackend::Open(const SdlBackendOptions& o) {
    Close();
    error_.clear();
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // A second try without game controllers lets the window open where that subsystem fails;
    // SDL_WasInit below tells which of the two succeeded.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL: ") + SDL_GetError();
        return false;
    }
    // Set before the later steps, so that Close calls SDL_Quit when one of them fails.
    sdl_ = true;
    if (o.requireDisplay) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        std::string d = driver ? driver : "";
        // With SDL_VIDEODRIVER unset, "dummy" is refused; with SDL_VIDEODRIVER=dummy the same
        // driver is accepted, since it was asked for by name.
        if ((d == "offscreen" || d == "dummy") && !(asked && d == asked)) {
            error_ = "no display to show a window on";
            Close();
            return false;
        }
    }
    if (!window_.Open(o.window, error_)) {
        Close();
        return false;
    }
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(window_.dialect())) {
        // Copied before Close destroys the renderer that holds the message.
        error_ = renderer_->error();
        Close();
        return false;
    }
    feed_ = std::make_unique<SdlInputFeed>();
    // Comes after the feed is created, so the feed gets its geometry too.
    UpdateScreenSize();
    scaler_ = RenderScaleGovernor(60);
    if (!o.adaptiveScale)
        scaler_.SetFixed(o.renderScale);
    renderer_->SetRenderScale(scaler_.scale());
    // Zero means no earlier frame: the first adaptive Render only notes the time instead of
    // measuring a gap.
    lastRender_ = 0;

    if (o.audio) {
        std::string why;
        if (auto device = SdlAudioDevice::Open(why)) {
            audio_ = std::move(device);
            audible_ = true;
        } else {
            // A missing sound device is not a failure of Open.
            Log::Write("audio: no sound device (" + why + "); playing silent");
        }
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        controllers_ = std::make_shared<SdlControllers>();
        controllers_->OpenAll();
        gamepad_ = {};
        gamepad_.SetConnected(static_cast<int>(controllers_->count()));
    }
    if (o.haptics && controllers_)
        haptics_ = std::make_unique<SdlHaptics>(controllers_);
    quit_ = false;
    return true;
}

// Also runs at the start of Open and after a failed step, so it has to cope with parts that were
// not created. Detach comes first, while the devices and the window still exist, and SDL_Quit
// last, after the window has gone.
void SdlBackend::Close() {
    Detach();
    audio_.reset();
    audible_ = false;
    haptics_.reset();
    controllers_.reset();
    gamepad_ = {};
    renderer_.reset(); // GL objects go while the context lives
    feed_.reset();
    window_.Close();
    if (sdl_)
        SDL_Quit();
    sdl_ = false;
}

void SdlBackend::Attach(World& world) {
    Detach();
    world_ = &world;
    // Screen, Audio and Services are reached through static calls; the scope makes them act on
    // this world.
    World::Scope scope(world);
    phase_ = &world.systems().Create<RenderPhase>(*this, world);
    world.systems().Create<InputSystem>(world);
    // The window's screen, sound and rumble become the world's.
    UpdateScreenSize();
    // The device is moved out, so one Open supplies sound to one attached world; audible_ stays
    // true to tell Detach to withdraw it.
    if (audio_)
        Audio::SetDevice(std::move(audio_));
    if (haptics_) {
        Services::SetHaptics(std::move(haptics_));
        // haptics_ is empty after the move, so this flag is what tells Detach that there is a
        // service to remove.
        hapticsInstalled_ = true;
    }
}

void SdlBackend::Detach() {
    // With no phase, either nothing was attached or the world ended first, and world_ must not be
    // used. Attach passes here too on first use, which leaves the opened devices ready to be
    // handed over.
    if (phase_) {
        World::Scope scope(*world_);
        // The devices are the window's: they end with it here, not with the world.
        if (audible_)
            Audio::SetDevice(nullptr);
        audible_ = false;
        if (hapticsInstalled_)
            Services::SetHaptics(nullptr);
        hapticsInstalled_ = false;
        // Cuts the link before the phase ends, so its destructor does not call back into Forget.
        phase_->Release();
        world_->systems().End(phase_);
    }
    phase_ = nullptr;
    world_ = nullptr;
}

void SdlBackend::Forget(RenderPhase* phase) {
    // A phase that is no longer the current one must not clear the pointers of its successor.
    if (phase_ != phase)
        return;
    phase_ = nullptr;
    world_ = nullptr;
}

void SdlBackend::UpdateScreenSize() {
    Vec2 d = window_.drawableSize();
    Screen::SetSize(static_cast<int>(d.x), static_cast<int>(d.y));
    if (feed_)
        feed_->SetGeometry(window_.windowSize(), d);
}

bool SdlBackend::PollEvents() {
    if (!window_.isOpen())
        return false;
    // Events feed the attached world's input.
    std::optional<World::Scope> scope;
    if (world_)
        scope.emplace(*world_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateScreenSize();
            else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                quit_ = true;
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding F11 would keep switching back and forth. The key
            // still goes on to the feed below.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                window_.ToggleFullscreen();
                UpdateScreenSize();
            }
            break;
        default:
            // The continue goes to the next event of the while loop, so controller events skip the
            // input feed.
            if (controllers_ && FeedGamepad(e, *controllers_, gamepad_))
                continue;
            break;
        }
        feed_->Feed(e);
    }
    // quit_ stays set until the next Open; the window itself remains open until Close.
    return !quit_;
}

void SdlBackend::Render() {
    if (!renderer_ || !world_)
        return;
    // The governor is given the time between two draws: 16,000,000 ticks at 1,000,000,000 per
    // second make 0.016 s. The division is done in double, before narrowing to float.
    if (scaler_.adaptive()) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        if (lastRender_ != 0) {
            const float seconds =
                static_cast<float>(double(now - lastRender_) / double(SDL_GetPerformanceFrequency()));
            renderer_->SetRenderScale(scaler_.Update(seconds));
        }
        lastRender_ = now;
    }
    renderer_->RenderFrame(*world_, window_.drawableSize());
}

void SdlBackend::Present() {
    window_.Swap();
}

void SdlBackend::Finish() {
    if (window_.isOpen())
        glFinish();
}

std::vector<Color32> SdlBackend::ReadPixels() const {
    Vec2 d = window_.drawableSize();
    return window_.isOpen() ? ReadFramebuffer(int(d.x), int(d.y)) : std::vector<Color32>{};
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Vec2 d = window_.drawableSize();
    if (!WritePng(path, int(d.x), int(d.y), ReadPixels(), error_)) {
        Log::Write("screenshot: " + error_);
        return false;
    }
    return true;
}

const RenderStats& SdlBackend::stats() const {
    // Gives the returned reference something lasting to point to while there is no renderer.
    static const RenderStats none;
    return renderer_ ? renderer_->stats() : none;
}

// Open replaces the governor, so a scale set before Open is lost; pass it in the options instead.
void SdlBackend::SetRenderScale(float scale) {
    scaler_.SetFixed(scale);
    if (renderer_)
        renderer_->SetRenderScale(scaler_.scale());
}

float SdlBackend::renderScale() const {
    return renderer_ ? renderer_->renderScale() : 1.f;
}

Vec2 SdlBackend::drawableSize() const {
    return window_.drawableSize();
}

} // namespace sawfly

/*
 * Puts the engine on a web page's canvas. Open makes the WebGL context and renderer, registers the
 * browser callbacks and tries for sound; Attach then hooks drawing into a world's Render phase and
 * hands the sound device over, and Detach and Close undo this. The callbacks are plain functions
 * that reach the open backend through g_backend and its sound through g_audio, and feed touches,
 * mouse, keys and focus into Input. BeginFrame must come before the world steps, since it fits the
 * drawing buffer and Screen to the canvas and sets the sizes ToPixels scales by.
 */
#include "backend/web/WebBackend.h"

#include "backend/sdl/GlRenderer.h"
#include "backend/web/WebAudioDevice.h"
#include "backend/web/WebKeys.h"
#include "backend/web/WebServices.h"
#include "backend/web/WebStorage.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <spawn.h>

namespace sawfly {

namespace {

// Set once Open has its renderer and cleared by the Close of the same backend; the touch, mouse
// and visibility handlers do nothing while it is null.
WebBackend* g_backend = nullptr;

// Past two drawing-buffer pixels a CSS pixel a phone's GPU fills pixels nobody tells apart.
constexpr double kMaxPixelRatio = 2.0;
// Not owned: the device belongs to audio_ and, once Attach moves it on, to Audio. Detach and Close
// must null this when they let the device go, or OnVisibility would pause a dead one.
WebAudioDevice* g_audio = nullptr;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!g_backend)
        return EM_FALSE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also carries fingers that did nothing in this event; only the changed ones are
        // fed.
        if (!t.isChanged)
            continue;
        Vec2 p = g_backend->ToPixels(double(t.targetX), double(t.targetY));
        // Identifiers are small and stay distinct from the mouse's source.
        std::int64_t id = static_cast<std::int64_t>(t.identifier) & 0x3FFFFFFF;
        // Anything but a start or a move lifts the finger, so a cancelled touch does not stay down
        // in Input.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            Input::FeedTouchDown(id, p);
        else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
            Input::FeedTouchMove(id, p);
        else
            Input::FeedTouchUp(id, p);
    }
    // The page neither scrolls nor zooms, and makes no mouse events of its own from touches.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!g_backend)
        return EM_FALSE;
    Input::FeedMousePosition(g_backend->ToPixels(double(e->targetX), double(e->targetY)));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        // The browser numbers the right button 2 and the middle one 1.
        int b = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
        if (b >= 0)
            Input::FeedMouseButton(b, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    }
    // True tells the browser to skip its own handling; plain moves are left to it.
    return type == EMSCRIPTEN_EVENT_MOUSEMOVE ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    KeyCode k = WebKeyOf(e->code);
    if (k == KeyCode::None)
        return EM_FALSE;
    // Auto-repeat is swallowed but not fed, so a held key feeds one key down.
    if (!e->repeat)
        Input::FeedKey(k, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (g_backend)
        g_backend->OnVisibility(e->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnBlur(int type, const EmscriptenFocusEvent*, void*) {
    Input::FeedFocus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

} // namespace

// Ties drawing to a world's Render phase for as long as the object lives: the constructor
// registers it and the destructor takes it out, so the world must outlive it.
class WebBackend::RenderPhase : public FrameSystem {
  public:
    RenderPhase(WebBackend& b, World& w) : backend_(b), world_(w) {
        world_.AddSystem(FramePhase::Render, this);
    }
    ~RenderPhase() override { world_.RemoveSystem(this); }
    void OnPhase(World&, FramePhase phase) override {
        if (phase == FramePhase::Render)
            backend_.Render();
    }

  private:
    WebBackend& backend_;
    World& world_;
};

WebBackend::WebBackend() = default;

WebBackend::~WebBackend() {
    Close();
}

bool WebBackend::Open(const std::string& selector, bool audio) {
    // Runs before selector_ changes, because Close takes the callbacks off the canvas the old
    // selector names.
    Close();
    error_.clear();
    selector_ = selector;
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    // Not kept after it is shown (a copy a frame on phone GPUs): the page's tests read the
    // picture in the frame that drew it.
    a.preserveDrawingBuffer = EM_FALSE;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(selector_.c_str(), &a);
    if (ctx <= 0) {
        error_ = "this browser gives no WebGL 2 context";
        return false;
    }
    context_ = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);
    BeginFrame();
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(GlslDialect::Es300)) {
        error_ = renderer_->error();
        Close();
        return false;
    }
    g_backend = this;
    const char* canvas = selector_.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, OnMouse);
    // Moves and releases are heard on the whole document, so a drag that leaves the canvas is
    // still followed and its release still arrives.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
    // Qualified, because here the bare name would find the member function.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, ::sawfly::OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnBlur);

    if (audio) {
        std::string why;
        if (auto device = WebAudioDevice::Open(why)) {
            g_audio = device.get();
            audio_ = std::move(device);
            audible_ = true;
        } else {
            Log::Write("audio: " + why + "; playing silent");
        }
    }
    // The event comes only on a change, so a page opened in a background tab has to be asked once.
    EmscriptenVisibilityChangeEvent v;
    if (emscripten_get_visibility_status(&v) == EMSCRIPTEN_RESULT_SUCCESS)
        hidden_ = v.hidden != 0;
    return true;
}

void WebBackend::InstallServices() {
    Services::SetHaptics(std::make_unique<WebHaptics>());
    Services::SetLinks(std::make_unique<WebLinkOpener>());
    services_ = true;
}

void WebBackend::Close() {
    Detach();
    // Only the backend that holds the callbacks takes them off; one whose Open failed has
    // registered none and must not clear another's.
    if (g_backend == this) {
        const char* canvas = selector_.c_str();
        emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
        g_backend = nullptr;
    }
    audio_.reset();
    g_audio = nullptr;
    audible_ = false;
    renderer_.reset(); // GL objects go while the context lives
    if (context_)
        emscripten_webgl_destroy_context(context_);
    context_ = 0;
}

void WebBackend::Attach(World& world) {
    Detach();
    world_ = &world;
    World::Scope scope(world);
    phase_ = std::make_unique<RenderPhase>(*this, world);
    if (!InputSystem::Of(world))
        ownInput_ = std::make_unique<InputSystem>(world);
    // The page's sound becomes the world's.
    if (audio_)
        Audio::SetDevice(std::move(audio_));
}

void WebBackend::Detach() {
    // Sound and services are withdrawn only if a world was attached, so those set up before the
    // first Attach survive the Detach it begins with.
    if (world_) {
        World::Scope scope(*world_);
        if (audible_)
            Audio::SetDevice(nullptr);
        g_audio = nullptr;
        audible_ = false;
        if (services_) {
            Services::SetHaptics(nullptr);
            Services::SetLinks(nullptr);
        }
        services_ = false;
    }
    // Takes the Render hook out of the world, which must still be alive here.
    phase_.reset();
    ownInput_.reset();
    world_ = nullptr;
}

void WebBackend::BeginFrame() {
    double w = 0, h = 0;
    // With no usable size, as when the canvas is not laid out, the last good size stays.
    if (emscripten_get_element_css_size(selector_.c_str(), &w, &h) != EMSCRIPTEN_RESULT_SUCCESS || w < 1 ||
        h < 1)
        return;
    // A 390 by 844 canvas at ratio 3 is held to 2 and gets 780 by 1688 pixels; a ratio under 1, as
    // on a zoomed-out page, counts as 1.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    const int pw = static_cast<int>(std::lround(w * ratio)), ph = static_cast<int>(std::lround(h * ratio));
    css_ = {float(w), float(h)};
    // Setting a canvas's size clears it, even to the same size, so it is done only on a change.
    if (pw != int(drawable_.x) || ph != int(drawable_.y)) {
        emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
        drawable_ = {float(pw), float(ph)};
    }
    if (Screen::size() != drawable_)
        Screen::SetSize(pw, ph);
}

Vec2 WebBackend::ToPixels(double x, double y) const {
    // With css_ 390 by 844 and drawable_ 780 by 1688 the scale is 2, so (100, 200) from the top
    // left becomes (200, 1288) from the bottom left.
    Vec2 s = drawable_ / glm::max(css_, Vec2(1));
    return {float(x) * s.x, drawable_.y - float(y) * s.y};
}

void WebBackend::OnVisibility(bool hidden) {
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    Input::FeedFocus(!hidden);
    if (g_audio)
        g_audio->Pause(hidden);
    // A hidden page may be ended without further notice, so saves are written out now.
    if (hidden)
        WebStorage::Flush();
}

void WebBackend::Render() {
    if (!renderer_ || !world_)
        return;
    const double now = emscripten_get_now();
    // The time between draws, in seconds, steers the scale: 16 ms goes in as 0.016. The first
    // frame has no earlier one to measure from.
    if (scaler_.adaptive() && lastRender_ > 0)
        renderer_->SetRenderScale(scaler_.Update(static_cast<float>((now - lastRender_) / 1000.0)));
    lastRender_ = now;
    renderer_->RenderFrame(*world_, drawable_);
}

std::vector<Color32> WebBackend::ReadPixels() const {
    return context_ ? ReadFramebuffer(int(drawable_.x), int(drawable_.y)) : std::vector<Color32>{};
}

void WebBackend::SetRenderScale(float scale, bool adaptive) {
    scaler_ = RenderScaleGovernor(60);
    if (!adaptive)
        scaler_.SetFixed(scale);
    if (renderer_)
        renderer_->SetRenderScale(scaler_.scale());
}

float WebBackend::renderScale() const {
    return renderer_ ? renderer_->renderScale() : 1.f;
}

const RenderStats& WebBackend::stats() const {
    static const RenderStats none;
    return renderer_ ? renderer_->stats() : none;
}

} // namespace sawfly

// A page starts no programs: the desktop's link opener, linked in with the rest of the
// engine, is told so (and the page installs its own).
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    // posix_spawnp hands its error back as the result and not through errno.
    return ENOSYS;
}

/*
 * Exercises the SDL backend piece by piece: shader building, window events, sound output and its
 * tie to a world. The first tests run on a backend supplied by the shared fixture, while the later
 * ones open a device or backend of their own, because SDL picks its drivers from environment
 * variables that must be set before opening. Where a machine lacks the needed GL or audio support,
 * the tests take a separate way out instead of checking on.
 */
#include "BackendFixture.h"

#include "backend/sdl/GlRenderer.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/input/InputSystem.h"
#include "platform/services/Log.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cmath>

namespace sawfly::test {
namespace {

using SdlDevicesTest = BackendFixture;

TEST_F(SdlDevicesTest, ShadersAlsoBuildAsGlslEs300) {
    // A desktop GL context accepts ES 3.00 shaders only with this extension, so the test is
    // skipped elsewhere.
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "this GL cannot compile GLSL ES 3.00";
    GlRenderer es;
    EXPECT_TRUE(es.Init(GlslDialect::Es300)) << es.error();
}

TEST_F(SdlDevicesTest, F11TogglesFullscreenAndTheScreenFollowsTheDrawable) {
    // Zeroed, so the key does not count as a repeat; the same event is pushed twice, once for each
    // toggle.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    EXPECT_TRUE(backend->PollEvents());
    EXPECT_TRUE(backend->window().fullscreen());
    SDL_PushEvent(&e);
    backend->PollEvents();
    EXPECT_FALSE(backend->window().fullscreen());
    EXPECT_EQ(Screen::size(), backend->drawableSize());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // PollEvents returns false once a quit event is read, and true for the key above.
    EXPECT_FALSE(backend->PollEvents());
}

// Sound without a sound card: SDL's "dummy" driver mixes into nothing.
TEST(SdlAudioDeviceTest, PlaysClipsAsMixerVoices) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto device = SdlAudioDevice::Open(why);
    // Unset before the skip below, so that later tests do not inherit the dummy driver.
    unsetenv("SDL_AUDIODRIVER");
    if (!device)
        GTEST_SKIP() << "no dummy audio driver: " << why;
    // One second of sound at 22050 samples a second; 0.06 radians a sample gives about 211 Hz.
    std::vector<float> tone(22050);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * std::sin(float(i) * 0.06f);
    auto clip = AudioClip::FromFloat("tone", 22050, 1, tone);
    IAudioDevice::VoiceId a = device->Play(clip, 1, true);
    IAudioDevice::VoiceId b = device->Play(clip, 0.5f, false);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    device->SetVolume(a, 0.2f);
    device->Stop(a);
    device->Stop(a); // twice: nothing
    device->SetMasterVolume(0.5f);
    // Voice id 0 means that nothing plays, which is why the two real voices must differ from it.
    EXPECT_EQ(device->Play(nullptr, 1, false), 0u);
}

TEST(SdlBackendAudioTest, NoSoundDeviceMeansSilentWithOneLogLine) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Must exist before Open, since the line counted below is logged while opening.
    LogCapture log;
    SdlBackend backend;
    SdlBackendOptions o;
    o.window.hidden = true;
    o.haptics = false;
    // A missing sound driver must not fail Open; only the window and GL can.
    bool opened = backend.Open(o);
    unsetenv("SDL_AUDIODRIVER");
    if (!opened)
        SAWFLY_WITHOUT_GL(backend.error());
    EXPECT_FALSE(backend.audible());
    EXPECT_FALSE(Audio::Device().audible());
    EXPECT_EQ(log.Count("audio: no sound device"), 1u);
}

// Whichever of the world and the backend ends first, the other is left sound (the
// sanitizer build checks the memory): the world owns the render phase and input system
// the backend gave it.
TEST(SdlBackendOwnership, EitherTheWorldOrTheBackendMayEndFirst) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (bool worldFirst : {true, false}) {
        SCOPED_TRACE(worldFirst ? "world first" : "backend first");
        auto backend = std::make_unique<SdlBackend>();
        SdlBackendOptions o;
        o.window.hidden = true;
        o.window.vsync = false;
        o.audio = false;
        o.haptics = false;
        if (!backend->Open(o))
            SAWFLY_WITHOUT_GL(backend->error());
        auto world = std::make_unique<World>();
        backend->Attach(*world);
        EXPECT_NE(InputSystem::Of(*world), nullptr);
        world->StepFrames(2);
        if (worldFirst) {
            world.reset();
            // The backend must have let go of the dead world by now, or the Render below would
            // read freed memory.
            EXPECT_EQ(backend->attachedWorld(), nullptr);
            backend->Render(); // nothing to draw, nothing read
            backend.reset();
        } else {
            backend.reset();
            world->StepFrames(2); // no render phase left
            world.reset();
        }
    }
}

} // namespace
} // namespace sawfly::test

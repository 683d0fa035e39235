#pragma once
#include "game/core/GameController.h"
#include "game/presentation/AudioManager.h"
#include "game/support/HudFixture.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Assets.h"
#include "platform/ui/Canvas.h"

#include <memory>
#include <vector>

namespace sawfly::testing {

// The HUD fixture with what the controls need besides: a canvas, the sound picture and its
// two sprites, an audio manager with a click clip, and the frame's input step.
struct PresentationFixture : HudFixture {
    std::unique_ptr<InputSystem> input;
    AudioManager* audio = nullptr;
    AudioClipPtr click;
    SpritePtr soundOn, soundOff;
    std::vector<GameState> stateEvents;
    int starts = 0;

    PresentationFixture() {
        input = std::make_unique<InputSystem>(world);

        soundOn = Sprite::Create("test_sound_on", textures::Solid("t_on", 4, 4, {1, 1, 1, 1}));
        soundOff = Sprite::Create("test_sound_off", textures::Solid("t_off", 4, 4, {0, 0, 0, 1}));
        Assets::Register(soundOn->name, soundOn);
        Assets::Register(soundOff->name, soundOff);
        hud->SoundON = soundOn->name;
        hud->SoundOFF = soundOff->name;
        hud->SoundHUD = world.CreateGameObject("SoundHUD")->AddComponent<Image>();
        hud->SoundHUD->SetSprite(soundOn);
        hud->mainCanvas = world.CreateGameObject("Canvas")->AddComponent<Canvas>();

        std::vector<float> pcm(4410, 0.1f); // 0.1 s
        click = AudioClip::FromFloat("test_click", 44100, 1, pcm);
        GameObject* a = world.CreateGameObject("AudioManager");
        world.BeginDeferredHooks();
        audio = a->AddComponent<AudioManager>();
        audio->sfxPlayer = a->AddComponent<AudioSource>();
        audio->musicPlayer = a->AddComponent<AudioSource>();
        audio->sfxButton = click;
        world.EndDeferredHooks();

        GameController::Instance();
        GameController::GAME_STATE_CHANGE().Add(this, [this](GameState s) { stateEvents.push_back(s); });
        GameController::START_THE_GAME().Add(this, [this] { ++starts; });
    }
    ~PresentationFixture() override {
        GameController::GAME_STATE_CHANGE().Remove(this);
        GameController::START_THE_GAME().Remove(this);
        input.reset();
    }

    GameState State() const { return GameController::Instance()->currentGameState; }
    // The click clip was started on the effects source this frame.
    bool Clicked() const { return audio->sfxPlayer->isPlaying() && audio->sfxPlayer->clip.Get() == click; }

    // A finger dragged from `from` to `to` over a few frames, then lifted.
    void Drag(Vec2 from, Vec2 to, int steps = 4) {
        Input::FeedTouchDown(7, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::FeedTouchMove(7, from + (to - from) * (float(i) / float(steps)));
            Frame();
        }
        Input::FeedTouchUp(7, to);
        Frame();
    }
    void Tap(Vec2 at) { Drag(at, at, 1); }
};

} // namespace sawfly::testing

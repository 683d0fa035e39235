#pragma once
#include "game/core/Singleton.h"
#include "platform/audio/AudioClipRef.h"

#include <vector>

namespace sawfly {

class AudioSource;

// The game's music and sound effects, through a few sources of the main scene.
class AudioManager : public Singleton<AudioManager> {
    SAWFLY_COMPONENT(AudioManager)
  public:
    Ref<AudioSource> musicPlayer;
    // Button, damage and health effects, one at a time.
    Ref<AudioSource> sfxPlayer;
    // The cutting bank: each source holds its own cutting clip.
    std::vector<Ref<AudioSource>> sfxPlayerDuplicates;
    AudioClipRef sfxButton;
    AudioClipRef sfxDamage;
    AudioClipRef sfxHealth;
    AudioClipRef musicMenu;
    AudioClipRef musicGame;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    void Music_Title();
    void Music_Game();
    void SFX_Button();
    void SFX_Damage();
    void SFX_Health();
    // The first idle source of the bank plays; with all busy, the first restarts.
    void SFX_Cutting();
    void StopAllSources();

  private:
    static void PlayOn(const Ref<AudioSource>& source, const AudioClipRef& clip);
};

} // namespace sawfly

/*
 * Plays music and effects by putting a clip on a source and starting it. The music tracks share
 * one source and the button, damage and health effects another, so a new clip takes the place of
 * the one before it. Cutting sounds go through a bank of sources instead, which lets several
 * overlap.
 */
#include "game/presentation/AudioManager.h"

#include "platform/audio/AudioSource.h"

namespace sawfly {

void AudioManager::PlayOn(const Ref<AudioSource>& source, const AudioClipRef& clip) {
    if (!source)
        return;
    source->clip = clip;
    source->Play();
}

void AudioManager::Start() {
    Music_Title();
}

void AudioManager::Music_Title() {
    PlayOn(musicPlayer, musicMenu);
}
void AudioManager::Music_Game() {
    PlayOn(musicPlayer, musicGame);
}
void AudioManager::SFX_Button() {
    PlayOn(sfxPlayer, sfxButton);
}
void AudioManager::SFX_Damage() {
    PlayOn(sfxPlayer, sfxDamage);
}
void AudioManager::SFX_Health() {
    PlayOn(sfxPlayer, sfxHealth);
}

void AudioManager::SFX_Cutting() {
    if (sfxPlayerDuplicates.empty())
        return;
    // Bank order decides: with the first source busy and the second idle, the second plays. Empty
    // references are passed over.
    for (auto& s : sfxPlayerDuplicates)
        if (s && !s->isPlaying()) {
            s->Play();
            return;
        }
    if (auto& first = sfxPlayerDuplicates.front())
        first->Play();
}

void AudioManager::StopAllSources() {
    if (musicPlayer)
        musicPlayer->Stop();
    if (sfxPlayer)
        sfxPlayer->Stop();
}

void AudioManager::VisitFields(FieldVisitor& v) {
    Field(v, "musicPlayer", musicPlayer);
    Field(v, "sfxPlayer", sfxPlayer);
    Field(v, "sfxPlayerDuplicates", sfxPlayerDuplicates);
    Field(v, "sfxButton", sfxButton);
    Field(v, "sfxDamage", sfxDamage);
    Field(v, "sfxHealth", sfxHealth);
    Field(v, "musicMenu", musicMenu);
    Field(v, "musicGame", musicGame);
}

} // namespace sawfly

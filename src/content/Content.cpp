#include "content/Content.h"

#include "content/AmbientContent.h"
#include "content/EndgameContent.h"
#include "content/FigureContent.h"
#include "content/HudLayout.h"
#include "content/PhysicsLayers.h"
#include "content/SoundContent.h"
#include "content/ThemeContent.h"
#include "platform/audio/AudioClips.h"
#include "platform/render/Assets.h"
#include "platform/render/RenderSettings.h"
#include "platform/run/RunState.h"

namespace sawfly {

namespace {

void MakeEverything() {
    RegisterTrackContent();
    RegisterThemeContent();
    RegisterHudContent();
    RegisterSoundContent();
    RegisterFigureContent();
    RegisterEndgameContent();
    RegisterAmbientContent();
}

// Every asset the content makes, made once for the process in a run of its own.
struct Library {
    AssetSnapshot assets;
    AudioClips::Table clips;
};

const Library& TheLibrary() {
    static const Library library = [] {
        RunState scratch;
        RunState::Scope scope(scratch);
        MakeEverything();
        return Library{Assets::Snapshot(), AudioClips::Snapshot()};
    }();
    return library;
}

struct Registered {
    bool done = false;
};

} // namespace

void RegisterContent() {
    bool& done = RunLocal<Registered>().done;
    if (done)
        return;
    done = true;
    ApplyPhysicsLayers();
    const Library& library = TheLibrary();
    Assets::Restore(library.assets);
    AudioClips::Restore(library.clips);
    // The run's own copy of the sky, which the themes recolour.
    RenderSettings::Get().skybox = Assets::FindMaterial(ThemeNames::kSkyBox);
}

} // namespace sawfly

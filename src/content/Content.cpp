#include "content/Content.h"

#include "content/AmbientContent.h"
#include "content/EndgameContent.h"
#include "content/FigureContent.h"
#include "content/HudLayout.h"
#include "content/PhysicsLayers.h"
#include "content/SoundContent.h"
#include "content/ThemeContent.h"

namespace sawfly {

void RegisterContent() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ApplyPhysicsLayers();
    RegisterTrackContent();
    RegisterThemeContent();
    RegisterHudContent();
    RegisterSoundContent();
    RegisterFigureContent();
    RegisterEndgameContent();
    RegisterAmbientContent();
}

} // namespace sawfly

#include "content/Content.h"

#include "content/HudLayout.h"
#include "content/SoundContent.h"
#include "content/ThemeContent.h"

#include "content/HudLayout.h"
#include "content/SoundContent.h"
#include "content/ThemeContent.h"

namespace sawfly {

void RegisterContent() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterTrackContent();
    RegisterThemeContent();
    RegisterHudContent();
    RegisterSoundContent();
    RegisterThemeContent();
    RegisterSoundContent();
    RegisterHudContent();
}

} // namespace sawfly

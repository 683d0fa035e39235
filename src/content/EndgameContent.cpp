#include "content/EndgameContent.h"

#include "content/endgame/EndgameParts.h"
#include "platform/render/Assets.h"

namespace sawfly {

// Each ending's assets are drawn in its own file under endgame/: the boss battle, the tube
// stack with its jellies and the saw nose, the roulette deck, and the energy cake.
void RegisterEndgameContent() {
    static bool done = false;
    if (done && Assets::FindMesh("BossBody"))
        return;
    done = true;

    endgame::RegisterMaterial("EndgameVertex", {1, 1, 1});
    endgame::RegisterBossContent();
    endgame::RegisterTubeContent();
    endgame::RegisterRouletteContent();
    endgame::RegisterCakeContent();
}

} // namespace sawfly

#include "content/EndgameContent.h"

#include "content/endgame/EndgameParts.h"
#include "platform/render/Assets.h"

namespace sawfly {

// Each ending's assets are drawn in its own file under endgame/: the boss battle, the tube
// stack with its jellies and the saw nose, the roulette deck, and the energy cake.
void RegisterEndgameContent() {
    // Once a run: what the run has is left as it is.
    if (Assets::FindMesh("BossBody"))
        return;

    endgame::RegisterMaterial("EndgameVertex", {1, 1, 1});
    endgame::RegisterBossContent();
    endgame::RegisterTubeContent();
    endgame::RegisterRouletteContent();
    endgame::RegisterCakeContent();
}

} // namespace sawfly

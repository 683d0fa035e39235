#pragma once
// The endings of the committed content, for the tests and benchmarks that play them: the
// first level of each ending, a data folder whose saved progress starts at a level, and
// whether the game is playing an ending.
#include "game/core/GameController.h"
#include "game/core/GameTypes.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace sawfly::test {

// The first level whose description has ending `type`, from the content's main scene; 0
// when none has.
inline int FirstLevelWith(EndingType type) {
    std::ifstream in(std::filesystem::path(SAWFLY_SOURCE_DIR) / "content" / "scenes" / "main.json");
    nlohmann::json main = nlohmann::json::parse(in);
    for (const auto& o : main["objects"])
        for (const auto& c : o["components"])
            if (c["type"] == "GlobalVariables") {
                int n = 1;
                for (const auto& d : c["fields"]["LevelDescriptions"]) {
                    if (d["TypeOfEnding"] == static_cast<int>(type))
                        return n;
                    ++n;
                }
            }
    return 0;
}

// Saves progress at `level` in the data folder `data`, so that the next session starts there.
inline void SaveProgressAt(const std::filesystem::path& data, int level) {
    auto store = PreferenceStore::Open(data / kPrefsFileName);
    store->SetFloat("CurrentScore", 0); // saved progress is a score with its level
    store->SetInt("CurrentLevel", level);
}

// The current world's game is past the finish line and still playing.
inline bool InEnding() {
    auto* gc = GameController::Peek();
    return gc && gc->_GamePhase == GamePhase::END_GAME && gc->currentGameState == GameState::PLAYING;
}

} // namespace sawfly::test

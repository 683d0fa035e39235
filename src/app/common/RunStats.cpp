/*
 * Gathers per-level statistics from the game's events and turns them, with the live state of the
 * world, into JSON. The start event resets the counters, cuts and pickups add to them as they
 * happen, and the game-over event freezes them into a LevelResult. Lives have no event here, so
 * AfterFrame has to be called after each frame to compare them with the last look. The free
 * functions look up the current objects in the world and fall back to plain defaults when one is
 * absent.
 */
#include "app/common/RunStats.h"

#include "game/actors/BadCollectables.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/FinalBlock.h"
#include "game/actors/GoodCollectables.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/cutting/CutterMethod.h"
#include "game/level/LevelGenerator.h"
#include "game/player/PlayerScript.h"
#include "game/presentation/hudManager.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/scene/World.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace sawfly {

namespace {

const char* PhaseName(GamePhase p) {
    switch (p) {
    case GamePhase::MAIN_GAME:
        return "MAIN_GAME";
    case GamePhase::END_GAME:
        return "END_GAME";
    case GamePhase::META_GAME:
        return "META_GAME";
    case GamePhase::ADVERTISEMENT:
        return "ADVERTISEMENT";
    }
    return "?";
}

// To `places` decimals, as the nearest double to that decimal, so it prints short.
double Rounded(double v, int places) {
    // With two places 1.23456 becomes 123.456, then 123, then 1.23. Halves round away from zero.
    double scale = std::pow(10.0, places);
    return std::round(v * scale) / scale;
}

bool IsFigure(GameObject& g) {
    return g.GetComponent<EnemyScript>() != nullptr;
}

} // namespace

// Each handler is registered under `this`, the key the destructor uses to remove it. Starting a
// level clears its counters but keeps the results of earlier levels.
RunStats::RunStats() {
    GameController::START_THE_GAME().Add(this, [this] {
        cuts_ = 0;
        pickups_ = {};
        levelOpen_ = true;
        startedAt_ = World::CurrentOrNull() ? World::Current().time().time : 0;
        // The drone is forgotten along with its count, so the first look in a new level is not
        // compared with the lives left over from the last one.
        player_ = {};
        lives_ = -1;
        livesLost_ = 0;
    });
    CutterMethod::OBJECT_CUT().Add(this, [this](GameObject& cut) {
        if (IsFigure(cut))
            ++cuts_;
    });
    Collectables::COLLECTED().Add(this, [this](Collectables& c) {
        // The first matching type takes the pickup; a collectable of none of these four types is
        // not counted.
        if (dynamic_cast<GoodCollectables*>(&c))
            ++pickups_.health;
        else if (dynamic_cast<BadCollectables*>(&c))
            ++pickups_.hazard;
        else if (dynamic_cast<ScoreMultiplier*>(&c))
            ++pickups_.gate;
        else if (dynamic_cast<FinalBlock*>(&c))
            ++pickups_.door;
    });
    GameController::GAME_STATE_CHANGE().Add(this, [this](GameState s) {
        if (s == GameState::GAMEOVER)
            OnLevelEnd();
    });
}

RunStats::~RunStats() {
    // The handlers capture `this`, so one left registered would be called on a destroyed object.
    GameController::START_THE_GAME().Remove(this);
    GameController::GAME_STATE_CHANGE().Remove(this);
    CutterMethod::OBJECT_CUT().Remove(this);
    Collectables::COLLECTED().Remove(this);
}

void RunStats::CountLives(const World& w) {
    // The search runs only while no drone is held. A newly found one starts at -1, so its first
    // count is a baseline and not a loss.
    if (!player_) {
        player_ = w.FindObjectOfType<PlayerScript>();
        lives_ = -1;
    }
    PlayerScript* p = player_.Get();
    if (!p)
        return;
    // Only drops add up: lives going 4, 2, 3, 2 give 2 + 0 + 1 = 3 lost.
    if (lives_ >= 0 && p->Lives < lives_)
        livesLost_ += lives_ - p->Lives;
    lives_ = p->Lives;
}

void RunStats::AfterFrame(const World& w) {
    if (levelOpen_)
        CountLives(w);
}

void RunStats::OnLevelEnd() {
    auto* gc = GameController::Peek();
    // The end of a level can be announced twice; it is one result.
    if (!gc || !World::CurrentOrNull() || !levelOpen_)
        return;
    levelOpen_ = false;
    const World& w = World::Current();
    // A last look before the result is stored, because closing the level stops AfterFrame from
    // counting and a propeller lost in this frame would be missed.
    CountLives(w);
    LevelResult r;
    r.level = CurrentLevel(w);
    r.ending = CurrentEnding(w);
    // A won level shows its stars before the event; a lost one switches to its panel after.
    auto* hud = hudManager::Peek();
    r.won = hud && hud->HUD_LevelStats && hud->HUD_LevelStats->activeInHierarchy();
    // A lost level earns no stars, whatever propellers it kept.
    r.stars = r.won ? gc->STAR_COUNT : 0;
    r.score = gc->GAME_SCORE;
    r.seconds = static_cast<float>(w.time().time - startedAt_);
    r.livesLost = livesLost_;
    results_.push_back(r);
}

int CurrentLevel(const World& w) {
    auto* loader = w.FindObjectOfType<SceneLoadingController>();
    return loader ? loader->CurrentActiveLevel : 0;
}

EndingType CurrentEnding(const World& w) {
    // The generator's own level info comes first; the table in GlobalVariables, looked up by level
    // number, serves when there is no generator.
    if (auto* gen = w.FindObjectOfType<LevelGenerator>())
        return gen->ThisLevelInfo.TypeOfEnding;
    auto* globals = w.FindObjectOfType<GlobalVariables>();
    const LevelInfo* info = globals ? globals->DescriptionOf(CurrentLevel(w)) : nullptr;
    return info ? info->TypeOfEnding : EndingType::NOT_INTERACTIVE;
}

std::string StateJson(const World& w, const RunStats& stats, bool withResults) {
    // The ordered type keeps keys in the order they are inserted, so moving an assignment below
    // changes the text.
    nlohmann::ordered_json j;
    auto* gc = w.FindObjectOfType<GameController>();
    j["state"] = gc ? GameStateName(gc->currentGameState) : "NONE";
    j["phase"] = gc ? PhaseName(gc->_GamePhase) : "NONE";
    j["level"] = CurrentLevel(w);
    j["ending"] = EndingTypeName(CurrentEnding(w));
    j["score"] = gc ? gc->GAME_SCORE : 0;
    j["multiplier"] = gc ? Rounded(gc->SCORE_MULTIPLIER, 2) : 0.0;
    j["total"] = gc ? static_cast<int>(gc->TOTAL_SCORE) : 0;
    // How the level on screen ended, once it has; a lost one has no stars.
    const bool ended = gc && gc->currentGameState == GameState::GAMEOVER && !stats.results().empty();
    // Stars show the live count during play and after a win, and 0 after a loss or without a
    // controller.
    j["stars"] = !gc || (ended && !stats.results().back().won) ? 0 : gc->STAR_COUNT;
    j["outcome"] = nullptr;
    if (ended)
        j["outcome"] = stats.results().back().won ? "won" : "lost";
    auto* player = w.FindObjectOfType<PlayerScript>();
    // No drone (a level still loading): no lives and no energy to tell.
    j["lives"] = nullptr;
    j["energy"] = nullptr;
    if (player) {
        j["lives"] = player->Lives;
        // A maximum of 0 gives 0 instead of a division by zero. Otherwise this is a share: 30 of
        // 40 gives 0.75.
        j["energy"] = player->ENERGY_MAXIMUM > 0 ? Rounded(player->Energy / player->ENERGY_MAXIMUM, 4) : 0.0;
    }
    j["cuts"] = stats.cuts();
    j["pickups"] = {{"health", stats.pickups().health},
                    {"hazard", stats.pickups().hazard},
                    {"gate", stats.pickups().gate},
                    {"door", stats.pickups().door}};
    j["frames"] = w.time().frameCount;
    j["seconds"] = Rounded(w.time().time, 3);
    if (withResults) {
        // The reference points into `j`, so no key may be added to `j` while the list is being
        // filled: the ordered object can move its entries when it grows.
        auto& list = j["results"] = nlohmann::ordered_json::array();
        for (const LevelResult& r : stats.results())
            list.push_back({{"level", r.level},
                            {"ending", EndingTypeName(r.ending)},
                            {"outcome", r.won ? "won" : "lost"},
                            {"stars", r.stars},
                            {"score", r.score},
                            {"seconds", Rounded(r.seconds, 2)},
                            {"lives_lost", r.livesLost}});
    }
    return j.dump();
}

} // namespace sawfly

#include "app/common/GameSession.h"

#include "game/GameComponents.h"
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/prefs/DataDir.h"
#include "platform/prefs/Preferences.h"
#include "platform/scene/World.h"
#include "platform/services/Random.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/Services.h"

#include "platform/services/XdgLinkOpener.h"

#include <chrono>
#include <cstdio>
#include <sstream>

namespace sawfly {

GameSession::GameSession(const ProgramOptions& options) : options_(options) {}

GameSession::~GameSession() {
    world_.reset();
    Services::Reset();
    Preferences::SetCurrent(nullptr);
}

bool GameSession::Start() {
    RegisterPlatformComponents();
    RegisterGameComponents();
    Random::InitState(options_.seed ? *options_.seed
                                    : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    dataDir_ = options_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options_.dataDir);
    try {
        Preferences::SetCurrent(PreferenceStore::Open(dataDir_ / kPrefsFileName));
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    Services::SetAnalytics(std::make_unique<JsonLinesAnalytics>(dataDir_ / kAnalyticsFileName));
    Services::SetLinks(std::make_unique<XdgLinkOpener>());
    world_ = std::make_unique<World>();
    BuildMainScene();
    return true;
}

void GameSession::BuildMainScene() {
    World& w = *world_;
    Scene* main = w.CreateScene("main", 0);
    w.SetActiveScene(main);
    // The managers, in the order their creation hooks must run.
    w.BeginDeferredHooks();
    w.CreateGameObject("GlobalVariables")->AddComponent<GlobalVariables>();
    w.CreateGameObject("DataManager")->AddComponent<DataManager>();
    w.CreateGameObject("GameController")->AddComponent<GameController>();
    w.CreateGameObject("hudManager")->AddComponent<hudManager>();
    w.EndDeferredHooks();
}

void GameSession::Frame(float dt) { world_->Step(dt); }

std::string GameSession::Summary() const {
    const World& w = *world_;
    std::ostringstream s;
    s.precision(2);
    s << std::fixed;
    s << "sawfly: " << w.time().frameCount << " frames, " << w.time().time << " s";
    if (auto* gc = GameController::Peek())
        s << ", state " << GameStateName(gc->currentGameState) << ", score " << gc->GAME_SCORE << ", total "
          << gc->TOTAL_SCORE;
    if (auto* dm = DataManager::Peek()) s << ", level " << dm->data.CurrentLevel;
    return s.str();
}

} // namespace sawfly

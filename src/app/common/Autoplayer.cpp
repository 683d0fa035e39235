#include "app/common/Autoplayer.h"

#include "game/core/GameController.h"
#include "game/presentation/hudManager.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

namespace sawfly {

namespace {
constexpr std::int64_t kFinger = 7001;
constexpr int kSwipeFrames = 6;
constexpr int kSettleFrames = 20; // lets the title screen show before swiping it
} // namespace

void Autoplayer::BeforeFrame(World&) {
    Vec2 screen = Screen::size();
    if (swipeFrame_ >= 0) {
        ++swipeFrame_;
        Vec2 at = start_ + Vec2(0, screen.y * 0.05f * static_cast<float>(swipeFrame_));
        if (swipeFrame_ < kSwipeFrames) {
            Input::FeedTouchMove(kFinger, at);
        } else {
            Input::FeedTouchUp(kFinger, at);
            swipeFrame_ = -1;
            waitFrames_ = 0;
        }
        return;
    }
    auto* gc = GameController::Peek();
    auto* hud = hudManager::Peek();
    bool onTitle = gc && hud && gc->currentGameState == GameState::PAUSE && hud->StartTheGameButton &&
                   hud->StartTheGameButton->activeInHierarchy() &&
                   !(hud->LoadingScreen && hud->LoadingScreen->activeInHierarchy());
    if (!onTitle) {
        waitFrames_ = 0;
        return;
    }
    if (++waitFrames_ < kSettleFrames)
        return;
    start_ = Vec2(screen.x * 0.5f, screen.y * 0.3f);
    Input::FeedTouchDown(kFinger, start_);
    swipeFrame_ = 0;
    ++levelsStarted_;
}

} // namespace sawfly

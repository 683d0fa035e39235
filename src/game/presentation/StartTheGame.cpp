/*
 * Connects the global swipe detector to this object while it is enabled, and turns a swipe into
 * the start of play. Enable, disable and destroy all go through Listen, which keeps the handlers
 * registered at most once. A click reaches the same consumer lookup but has no effect in this
 * class.
 */
#include "game/presentation/StartTheGame.h"

#include "game/presentation/hudManager.h"
#include "platform/input/SwipeDetector.h"
#include "platform/io/Fields.h"

namespace sawfly {

void StartTheGame::Listen(bool on) {
    // Disabling and then destroying asks for "off" twice; the second request ends here.
    if (on == listening_)
        return;
    listening_ = on;
    if (on) {
        // Handed to the first gesture consumer on this object, normally this one. The weak
        // reference keeps a handler left behind by a torn-down world harmless.
        Ref<StartTheGame> self(this);
        // The consumer is looked up at each gesture, not when the handler is added.
        SwipeDetector::OnSwipe().Add(this, [self](SwipeData d) {
            if (auto* c = self ? self->GetComponent<ISwipeEvents>() : nullptr)
                c->ExecuteSwipe(d);
        });
        SwipeDetector::OnClick().Add(this, [self] {
            if (auto* c = self ? self->GetComponent<ISwipeEvents>() : nullptr)
                c->ExecuteClick();
        });
    } else {
        SwipeDetector::OnSwipe().Remove(this);
        SwipeDetector::OnClick().Remove(this);
    }
}

void StartTheGame::OnEnable() {
    Listen(true);
}
void StartTheGame::OnDisable() {
    Listen(false);
}
void StartTheGame::OnDestroy() {
    Listen(false);
}

void StartTheGame::ExecuteSwipe(SwipeData) {
    // A swipe that still arrives while the object is switched off must not start play.
    if (!gameObject().activeSelf())
        return;
    if (TitleMenu)
        TitleMenu->SetActive(false);
    if (InGame)
        InGame->SetActive(true);
    // Called last, once the title menu is hidden and the overlay is showing.
    hudManager::Instance()->Play();
}

void StartTheGame::VisitFields(FieldVisitor& v) {
    Field(v, "TitleMenu", TitleMenu);
    Field(v, "InGame", InGame);
}

} // namespace sawfly

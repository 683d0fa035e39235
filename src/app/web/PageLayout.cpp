/*
 * Collects the state a web page shows into one JSON text, reading the render settings, the HUD,
 * the game controller, the world's objects and the saved preferences. A part whose owner does not
 * exist yet is left out, and a missing rect becomes null, so a call early in loading still gives a
 * whole object.
 */
#include "app/web/PageLayout.h"

#include "game/core/GameController.h"
#include "game/player/MovementScript.h"
#include "game/presentation/hudManager.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

namespace sawfly {

namespace {

// Gives [x, y, width, height], or JSON null when the object is null or has no RectTransform; a
// reader has to expect both.
nlohmann::json RectJson(GameObject* g) {
    RectTransform* r = g ? g->GetComponent<RectTransform>() : nullptr;
    if (!r)
        return nullptr;
    Rect s = r->GetScreenRect();
    return {s.x, s.y, s.width, s.height};
}

bool Shown(GameObject* g) {
    return g && g->activeInHierarchy();
}

} // namespace

std::string PageLayoutJson(World& w, Vec2 screen) {
    nlohmann::json j;
    j["screen"] = {screen.x, screen.y};
    if (MaterialPtr sky = RenderSettings::Get().skybox) {
        Color top = sky->GetColor("_Top"), bottom = sky->GetColor("_Bottom");
        j["skyTop"] = {top.r, top.g, top.b};
        j["skyBottom"] = {bottom.r, bottom.g, bottom.b};
    }
    if (hudManager* hud = hudManager::Peek()) {
        GameObject* title = hud->StartTheGameButton.Get();
        j["titleShown"] = Shown(title);
        // The logo is looked up as a child of the title object, so its rect is null when either is
        // missing.
        Transform* logo = title ? title->transform().Find("Title") : nullptr;
        j["title"] = RectJson(logo ? &logo->gameObject() : nullptr);
        j["hudShown"] = Shown(hud->InGameHUD.Get());
        j["loadingShown"] = Shown(hud->LoadingScreen.Get());
    }
    if (GameController* gc = GameController::Peek())
        j["rumble"] = gc->RUMBLE_ENABLED;
    j["pauseShown"] = Shown(w.Find("PausePanel"));
    // Made an array up front, so that a screen without buttons gives [] rather than no key.
    j["buttons"] = nlohmann::json::array();
    for (Button* b : w.FindObjectsOfType<Button>())
        if (b->IsInteractable())
            j["buttons"].push_back({{"name", b->gameObject().name}, {"rect", RectJson(&b->gameObject())}});
    j["texts"] = nlohmann::json::array();
    for (Text* t : w.FindObjectsOfType<Text>())
        if (t->isActiveAndEnabled() && !t->text.empty())
            j["texts"].push_back({{"text", t->text}, {"rect", RectJson(&t->gameObject())}});
    if (auto* move = w.FindObjectOfType<MovementScript>())
        j["droneX"] = move->transform().localPosition().x;
    PreferenceStore& prefs = Preferences::Current();
    j["prefs"] = {{"ThemeColor", prefs.GetInt("ThemeColor")},
                  {"SkinColor", prefs.GetInt("SkinColor")},
                  {"CameraType", prefs.GetString("CameraType")},
                  {"CurrentLevel", prefs.GetInt("CurrentLevel")},
                  {"CurrentScore", prefs.GetFloat("CurrentScore")}};
    // With its default settings dump() throws on a string that is not UTF-8, so names and texts
    // must be valid UTF-8.
    return j.dump();
}

} // namespace sawfly

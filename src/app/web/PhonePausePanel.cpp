/*
 * Trims the pause card in three steps that depend on their order: measure the margin under the
 * lowest child, hide what a page has no use for, then shrink the card until the same margin lies
 * under the lowest child still shown.
 */
#include "app/web/PhonePausePanel.h"

#include "game/presentation/PauseScreen.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string_view>

namespace sawfly {

bool TouchScreen() {
    // clang-format off
    return EM_ASM_INT({
        return (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches) ? 1 : 0;
    }) != 0;
    // clang-format on
}

void FitPausePanel(World& w, bool touchScreen) {
    auto* pause = w.FindObjectOfType<PauseScreen>(true);
    Transform* card = pause && pause->Panel ? pause->Panel->transform().Find("Card") : nullptr;
    RectTransform* cardRect = card ? card->gameObject().GetComponent<RectTransform>() : nullptr;
    if (!cardRect)
        return;
    auto bottomOf = [](RectTransform* r) { return r->anchoredPosition.y - r->sizeDelta.y * r->pivot.y; };
    auto lowest = [&](bool shownOnly) {
        float low = cardRect->sizeDelta.y * 0.5f;
        for (Transform* c : card->children())
            if (auto* r = c->gameObject().GetComponent<RectTransform>();
                r && (!shownOnly || c->gameObject().activeSelf()))
                low = std::min(low, bottomOf(r));
        return low;
    };
    // Measured before anything is hidden. A card 400 high with its lowest child at -180 has a
    // margin of -180 + 200 = 20.
    const float margin = lowest(false) + cardRect->sizeDelta.y * 0.5f;
    for (const char* name : {"QuitButton", "Hint"}) {
        Transform* t = card->Find(name);
        if (t && (touchScreen || std::string_view(name) == "QuitButton"))
            t->gameObject().SetActive(false);
    }
    // If the lowest child left ends at -100, this is -100 - 20 + 200 = 80.
    const float shrink = lowest(true) - margin + cardRect->sizeDelta.y * 0.5f;
    if (shrink <= 0)
        return;
    cardRect->sizeDelta.y -= shrink;
    // A centred card that loses 80 has its top edge 40 lower, so the children follow by half.
    for (Transform* c : card->children())
        if (auto* r = c->gameObject().GetComponent<RectTransform>())
            r->anchoredPosition.y -= shrink * 0.5f;
}

} // namespace sawfly

#include "game/presentation/CardButton.h"

#include "game/presentation/AudioManager.h"
#include "game/progress/DataManager.h"
#include "platform/io/Fields.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace sawfly {

void CardButton::Awake() {
    if (icon)
        temp = icon->effectColor;
    if (card) {
        bound_ = card;
        card->onClick.AddListener(this, [this] { Work(); });
    }
}

void CardButton::OnDestroy() {
    if (bound_)
        bound_->onClick.RemoveListener(this);
}

void CardButton::OnEnable() {
    StatusUpdate();
}

void CardButton::StatusUpdate() {
    auto& store = Preferences::Current();
    if (Level)
        Level->text = "Level " + std::to_string(store.GetInt(dataTypeName));
    if (Price)
        Price->text = std::to_string(price);
    const bool affordable = DataManager::Instance()->data.TotalScore >= static_cast<float>(price);
    if (card)
        card->interactable = affordable;
    if (Price)
        Price->color = affordable ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1);
    if (bg)
        bg->gameObject().SetActive(affordable);
    if (icon)
        icon->effectColor = affordable ? temp : Color(0, 0, 0, 1);
}

void CardButton::Work() {
    auto& store = Preferences::Current();
    store.SetInt(dataTypeName, store.GetInt(dataTypeName) + 1);
    AudioManager::Instance()->SFX_Button();
    auto* dm = DataManager::Instance();
    dm->data.TotalScore = std::trunc(dm->data.TotalScore) - static_cast<float>(price);
    dm->LevelQuickLoad();
    dm->SaveData();
    StatusUpdate();
}

void CardButton::VisitFields(FieldVisitor& v) {
    Field(v, "price", price);
    Field(v, "dataTypeName", dataTypeName);
    Field(v, "Level", Level);
    Field(v, "Price", Price);
    Field(v, "card", card);
    Field(v, "bg", bg);
    Field(v, "icon", icon);
}

} // namespace sawfly

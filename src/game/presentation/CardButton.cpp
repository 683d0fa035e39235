/*
 * Runs an upgrade card from display to purchase. StatusUpdate reads the saved level and total,
 * then sets the texts, colours and whether the button reacts; it runs on enabling, when the total
 * changes and after each press. Work stores the new level, takes the price from the total, saves
 * and refreshes the card.
 */
#include "game/presentation/CardButton.h"

#include "game/presentation/AudioManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/Upgrades.h"
#include "platform/io/Fields.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace sawfly {

void CardButton::Awake() {
    // The scene's colour must be read before StatusUpdate first overwrites it with black.
    if (icon)
        temp = icon->effectColor;
    if (card) {
        // The subscribed button is remembered apart from card, so OnDestroy removes the listener
        // from the right one even if card has changed.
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

void CardButton::Update() {
    // Another card's purchase, or a reward, changes the total under a card on screen.
    if (const DataManager* dm = DataManager::Peek(); dm && dm->data.TotalScore != shownTotal_)
        StatusUpdate();
}

int CardButton::SavedLevel() const {
    return Upgrades::Clamp(Preferences::Current().GetInt(dataTypeName));
}

bool CardButton::Affordable() const {
    return DataManager::Instance()->data.TotalScore >= static_cast<float>(price) &&
           SavedLevel() < Upgrades::kMaxLevel;
}

void CardButton::StatusUpdate() {
    const int level = SavedLevel();
    if (Level)
        Level->text = "Level " + std::to_string(level);
    if (Next)
        Next->text = Upgrades::NextLevelText(dataTypeName, level);
    if (Price)
        Price->text = std::to_string(price);
    // Recording the total shown is what stops Update from refreshing again on the next frame.
    shownTotal_ = DataManager::Instance()->data.TotalScore;
    const bool affordable = Affordable();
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
    // A press that reaches a card the total can no longer pay (or at its top level) buys nothing.
    if (!Affordable()) {
        StatusUpdate();
        return;
    }
    auto& store = Preferences::Current();
    store.SetInt(dataTypeName, SavedLevel() + 1);
    AudioManager::Instance()->SFX_Button();
    auto* dm = DataManager::Instance();
    // The fraction is dropped before paying: a total of 150.7 and a price of 100 leave 50.
    dm->data.TotalScore = std::max(0.f, std::trunc(dm->data.TotalScore) - static_cast<float>(price));
    dm->LevelQuickLoad();
    dm->SaveData();
    StatusUpdate();
}

void CardButton::VisitFields(FieldVisitor& v) {
    Field(v, "price", price);
    Field(v, "dataTypeName", dataTypeName);
    Field(v, "Level", Level);
    Field(v, "Price", Price);
    Field(v, "Next", Next);
    Field(v, "card", card);
    Field(v, "bg", bg);
    Field(v, "icon", icon);
}

} // namespace sawfly

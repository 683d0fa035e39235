/*
 * Dresses the boss in one random outfit and strips it as its life falls. Start picks the outfit
 * and shows it; DecreaeBossLife lowers BossLife and hands at most one part to DestroyArmorPart,
 * which hides it and plays the effects. DestroyedBodyParts records what has gone, so that later
 * calls move on to another part.
 */
#include "game/endgame/EnemyParts.h"

#include "platform/io/Fields.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Random.h"

namespace sawfly {

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get())
        g->SetActive(on);
}

} // namespace

void EnemyParts::Start() {
    // Without hats there is no outfit to choose, and neither the shoulders nor the armour are
    // shown here.
    if (Hats.empty())
        return;
    // One index serves all three lists, so entries at the same position belong together. A
    // shoulder list too short for it leaves that side empty.
    const size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(Hats.size())));
    activeHat = Hats[i];
    activeLeftShoulder = i < LeftShoulders.size() ? LeftShoulders[i] : Ref<GameObject>();
    activeRightShoulder = i < RightShoulders.size() ? RightShoulders[i] : Ref<GameObject>();
    Show(activeHat, true);
    Show(activeLeftShoulder, true);
    Show(activeRightShoulder, true);
    Show(Armor, true);
}

float EnemyParts::DecreaeBossLife(float decreaseRate) {
    BossLife -= decreaseRate;
    struct Row {
        float threshold;
        ArmorPart part;
        size_t index;
    };
    // Lowest threshold first; one part per call.
    static constexpr Row kRows[] = {{0.2f, ArmorPart::Armor, 0},
                                    {0.4f, ArmorPart::Hat, 1},
                                    {0.6f, ArmorPart::RightShoulder, 2},
                                    {0.8f, ArmorPart::LeftShoulder, 3}};
    // The list is also a visited field and could arrive with another length; the rows below index
    // up to 3.
    DestroyedBodyParts.resize(4, false);
    for (const Row& row : kRows) {
        // A part already gone is passed over for the next higher threshold. A drop from 1 to 0.5
        // takes the right shoulder (0.6) first; the next call, if life is then 0.45, takes the
        // left one (0.8).
        if (BossLife <= row.threshold && !DestroyedBodyParts[row.index]) {
            DestroyArmorPart(row.part);
            DestroyedBodyParts[row.index] = true;
            break;
        }
    }
    return BossLife;
}

void EnemyParts::DestroyArmorPart(ArmorPart part) {
    GameObject* piece = nullptr;
    switch (part) {
    case ArmorPart::Hat:
        piece = activeHat.Get();
        break;
    case ArmorPart::LeftShoulder:
        piece = activeLeftShoulder.Get();
        break;
    case ArmorPart::RightShoulder:
        piece = activeRightShoulder.Get();
        break;
    case ArmorPart::Armor:
        piece = Armor.Get();
        break;
    }
    Vec3 at(0);
    if (piece) {
        // The effects below are placed here, where the hidden part was.
        at = piece->transform().position();
        piece->SetActive(false);
    }
    ParticleSystem* burst = armorExplosion.Get();
    if (burst) {
        burst->transform().SetPosition(at);
        burst->Play();
    }
    if (!confetti.empty()) {
        const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(confetti.size())));
        if (ParticleSystem* c = confetti[k].Get()) {
            c->transform().SetPosition(at);
            c->Play();
        }
    }
}

void EnemyParts::VisitFields(FieldVisitor& v) {
    Field(v, "armorExplosion", armorExplosion);
    Field(v, "confetti", confetti);
    Field(v, "Hats", Hats);
    Field(v, "LeftShoulders", LeftShoulders);
    Field(v, "RightShoulders", RightShoulders);
    Field(v, "Armor", Armor);
    Field(v, "activeHat", activeHat);
    Field(v, "activeLeftShoulder", activeLeftShoulder);
    Field(v, "activeRightShoulder", activeRightShoulder);
    Field(v, "BossLife", BossLife);
    Field(v, "DestroyedBodyParts", DestroyedBodyParts);
}

} // namespace sawfly

#pragma once
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class ParticleSystem;

// The boss's life and armour. One hat with its two shoulder pieces is worn, chosen at
// start-up; each loss of life knocks off at most one part, the lowest threshold first.
class EnemyParts : public Component {
    SAWFLY_COMPONENT(EnemyParts)
  public:
    enum class ArmorPart { Hat = 0, LeftShoulder = 1, RightShoulder = 2, Armor = 3 };

    Ref<ParticleSystem> armorExplosion;
    std::vector<Ref<ParticleSystem>> confetti;
    std::vector<Ref<GameObject>> Hats;
    std::vector<Ref<GameObject>> LeftShoulders;
    std::vector<Ref<GameObject>> RightShoulders;
    Ref<GameObject> Armor;
    Ref<GameObject> activeHat;
    Ref<GameObject> activeLeftShoulder;
    Ref<GameObject> activeRightShoulder;
    float BossLife = 1;
    // Parts knocked off: Armor, Hat, RightShoulder, LeftShoulder.
    std::vector<bool> DestroyedBodyParts = {false, false, false, false};

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    // Lowers the life (unclamped), knocks off at most one part, returns the life left.
    float DecreaeBossLife(float decreaseRate);
    // Hides the part and plays the burst and one confetti where it was.
    void DestroyArmorPart(ArmorPart part);
};

} // namespace sawfly

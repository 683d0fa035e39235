#pragma once
#include "game/cutting/MeshInformation.h"
#include "game/endgame/EndgameFixture.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/EnemyFaceExpression.h"
#include "game/endgame/EnemyParts.h"
#include "game/endgame/SawNoseRotationScript.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

#include <string>
#include <vector>

namespace sawfly::testing {

// A boss battle level: the boss with its armour (two hat sets), face, models and crack
// picture, the player it punches, and the saw nose that slashes it.
struct BossFixture : EndgameFixture {
    LevelGenerator* level = nullptr;
    PlayerScript* ps = nullptr;
    GameObject* bossObject = nullptr;
    EnemyBoss* boss = nullptr;
    EnemyParts* parts = nullptr;
    EnemyFaceExpression* face = nullptr;
    MeshRenderer* faceRenderer = nullptr;
    Image* crack = nullptr;
    SawNoseRotationScript* nose = nullptr;

    void Build(EndingType ending = EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE, float rate = 0.1f,
               float hitMin = 3, float hitMax = 3) {
        level = Level(ending, rate, hitMin, hitMax);
        ps = Player(level);
        world.BeginDeferredHooks();
        bossObject = world.CreateGameObject("Boss");
        boss = bossObject->AddComponent<EnemyBoss>();
        parts = bossObject->AddComponent<EnemyParts>();
        face = bossObject->AddComponent<EnemyFaceExpression>();
        auto* info = bossObject->AddComponent<MeshInformation>();
        boss->PS = ps;
        boss->LC = level;
        boss->EP = parts;
        boss->EFE = face;
        boss->MF = info;
        for (int i = 0; i < 2; ++i) {
            auto part = [&](const std::string& name) {
                GameObject* g = world.CreateGameObject(name, &bossObject->transform());
                g->SetActive(false);
                return Ref<GameObject>(g);
            };
            parts->Hats.push_back(part("Hat" + std::to_string(i)));
            parts->LeftShoulders.push_back(part("LeftShoulder" + std::to_string(i)));
            parts->RightShoulders.push_back(part("RightShoulder" + std::to_string(i)));
        }
        parts->Armor = world.CreateGameObject("Armor", &bossObject->transform());
        GameObject* faceObject = world.CreateGameObject("Face", &bossObject->transform());
        faceRenderer = faceObject->AddComponent<MeshRenderer>();
        face->faceObject = faceRenderer;
        face->Happy = textures::Solid("face_Happy", 2, 2, {1, 1, 0, 1});
        face->Panic = textures::Solid("face_Panic", 2, 2, {0, 0, 1, 1});
        face->Defeated = textures::Solid("face_Defeated", 2, 2, {0.5f, 0.5f, 0.5f, 1});
        face->Shock = textures::Solid("face_Shock", 2, 2, {1, 0, 0, 1});
        face->Cat = textures::Solid("face_Cat", 2, 2, {1, 0.5f, 0, 1});
        GameObject* animated = world.CreateGameObject("Animated", &bossObject->transform());
        boss->animatedModel = animated->AddComponent<SkinnedMeshRenderer>();
        GameObject* still = world.CreateGameObject("Still", &bossObject->transform());
        boss->fallModel = still->AddComponent<MeshRenderer>();
        boss->fallModel->SetEnabled(false);
        auto* slicer = bossObject->AddComponent<BoxCollider>();
        slicer->SetEnabled(false);
        boss->slicerCollider = slicer;
        crack = world.CreateGameObject("Crack")->AddComponent<Image>();
        crack->SetEnabled(false);
        boss->CrackImageHolder = crack;
        boss->CrackSprites = {Sprite::Create("crack0", textures::Solid("crack0", 4, 4, {1, 1, 1, 1})),
                              Sprite::Create("crack1", textures::Solid("crack1", 4, 4, {1, 1, 1, 1}))};

        nose = world.CreateGameObject("SawNose")->AddComponent<SawNoseRotationScript>();
        nose->LC = level;
        nose->EnemyBossScript = boss;
        world.EndDeferredHooks();
        Frame();
        Play();
        hud->TurnOffTheUI(true); // the boss bar full and shown
    }

    std::string FaceShown() const {
        auto tex = faceRenderer->material()->mainTexture();
        return tex ? tex->name : "";
    }
    void Slash(SwipeDirection d = SwipeDirection::Left) { nose->ExecuteSwipe({{0, 0}, {0, 0}, d}); }
    void Seconds(float s) { Frame(static_cast<int>(std::lround(s * 60))); }
};

} // namespace sawfly::testing

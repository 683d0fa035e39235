// The authored level scenes: each loads, holds a complete player rig, figures on paths inside
// the track, pickups, hazards, gates and both finish lines, and figures thicken level by level.
#include "content/Content.h"
#include "content/FigureContent.h"
#include "content/PhysicsLayers.h"
#include "game/GameComponents.h"
#include "game/actors/BadCollectables.h"
#include "game/actors/EnemyMovement.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/FinishLineForNPC.h"
#include "game/actors/GoodCollectables.h"
#include "game/actors/ScoreMultiplier.h"
#include "game/cutting/CutterMethod.h"
#include "game/cutting/MeshInformation.h"
#include "game/cutting/SawEffects.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/FollowTheObject.h"
#include "game/endgame/LastLevelController.h"
#include "game/endgame/SawNoseRotationScript.h"
#include "game/endgame/TubeContainerScript.h"
#include "game/endgame/VariousStates.h"
#include "game/level/LevelGenerator.h"
#include "game/level/PathGeneration.h"
#include "game/level/PathSegmentInformation.h"
#include "game/level/TileScript.h"
#include "game/player/CustomCarrotMovement.h"
#include "game/player/Drone.h"
#include "game/player/DroneTilt.h"
#include "game/player/Health.h"
#include "game/player/MovementScript.h"
#include "game/player/PlayerScript.h"
#include "game/player/Propeller.h"
#include "game/player/RopeControl.h"
#include "game/player/SpecialSawControls.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CutoutObject.h"
#include "game/presentation/DroneColorManager.h"
#include "game/presentation/SwipeLogger.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/io/FieldSchema.h"
#include "platform/loading/PlatformComponents.h"
#include "platform/loading/SceneInstantiator.h"
#include "platform/loading/SceneParser.h"
#include "platform/loading/SceneWriter.h"
#include "platform/mesh/Sliceable.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/World.h"
#include "platform/services/Log.h"
#include "platform/slicing/ObjectSlicer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

using namespace sawfly;

namespace {

constexpr int kLevels = 12;
constexpr float kHalfTrack = 4.f;

// The types once, the content into the current world.
void RegisterAll() {
    static bool done = false;
    if (!done) {
        done = true;
        Log::SetQuiet(true);
        RegisterPlatformComponents();
        RegisterGameComponents();
    }
    RegisterContent();
}

bool InTemplates(const Component& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (t->gameObject().name == "Templates" || t->gameObject().name == "EndgameTemplates")
            return true;
    return false;
}

template <class T> std::vector<T*> Placed(World& w) {
    std::vector<T*> out;
    for (T* c : w.FindObjectsOfType<T>(true))
        if (!InTemplates(*c))
            out.push_back(c);
    return out;
}

// One authored level, loaded into its own world. The level is stored inactive, so no hook runs.
struct LoadedLevel {
    World world;
    std::string error;
    explicit LoadedLevel(int n) {
        RegisterAll();
        const std::string file =
            std::string(SAWFLY_SOURCE_DIR) + "/content/scenes/level" + std::to_string(n) + ".json";
        ParseResult parsed = SceneParser::ParseFile(file, *FieldSchemas::Snapshot());
        if (!parsed.ok()) {
            error = parsed.error;
            return;
        }
        InstantiateResult made = SceneInstantiator::Instantiate(world, *parsed.data);
        error = made.error;
    }
    int Tiles() {
        int n = 0;
        for (TileScript* t : Placed<TileScript>(world))
            n += t->gameObject().name.rfind("Tile_", 0) == 0;
        return n;
    }
};

class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, LoadsWithACompletePlayerRig) {
    LoadedLevel level(GetParam());
    ASSERT_EQ(level.error, "");
    World& w = level.world;
    std::vector<PlayerScript*> players = Placed<PlayerScript>(w);
    ASSERT_EQ(players.size(), 1u);
    PlayerScript& ps = *players[0];
    GameObject& drone = ps.gameObject();
    for (bool has :
         {drone.GetComponent<Health>() != nullptr, drone.GetComponent<MovementScript>() != nullptr,
          drone.GetComponent<CutterMethod>() != nullptr, drone.GetComponent<Rigidbody>() != nullptr})
        EXPECT_TRUE(has);
    EXPECT_TRUE(ps.LC && ps.EnemyBossScript && ps.CarrotMove && ps.CakeMeshTransformation &&
                ps.DroneRopeControl && ps.DroneTile && ps.DroneScript);
    EXPECT_GE(ps.EnergyConsumptionColorRange.size(), 6u);

    // Six propellers, each with a rotor to hide and smoke to show.
    Drone& body = *ps.DroneScript;
    ASSERT_EQ(body.PropellerObjects.size(), static_cast<size_t>(FigureSizes::kPropellers));
    for (const Ref<GameObject>& p : body.PropellerObjects) {
        auto* prop = p->GetComponent<Propeller>();
        ASSERT_NE(prop, nullptr);
        EXPECT_TRUE(prop->MyRenderer && prop->MyParticleSystem);
        EXPECT_FALSE(prop->MyParticleSystem->playOnAwake);
    }
    auto* dress = drone.GetComponent<DroneColorManager>();
    ASSERT_NE(dress, nullptr);
    EXPECT_TRUE(dress->DroneBody && dress->Saw);
    EXPECT_EQ(dress->rotors.size(), body.PropellerObjects.size());

    // The rig's root follows the lead target and hears the finish line and the swipes.
    auto* follower = drone.transform().parent()->gameObject().GetComponent<FollowTheObject>();
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->GetComponent<SwipeLogger>());
    ASSERT_TRUE(follower->TargetToFollow && follower->PS && follower->SawNose && follower->SawItself &&
                follower->FinalCloseUpStopPosition && follower->FinalTile);
    EXPECT_TRUE(follower->TargetToFollow->gameObject().GetComponent<CustomCarrotMovement>());
    auto* volume = follower->GetComponent<Collider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);

    // The rope carries the saw, which is not inside the rope's object (switching the rope off
    // must leave the saw); the saw's volume is a trigger on the saw's layer, reporting to the
    // drone's body; the blade markers ride on the saw.
    RopeControl& rope = *ps.DroneRopeControl;
    ASSERT_TRUE(rope.whatTheRopeIsConnectedTo && rope.whatIsHangingFromTheRope && rope.whatToLookAt);
    Transform& saw = *rope.whatIsHangingFromTheRope;
    auto* sawControls = saw.gameObject().GetComponent<SpecialSawControls>();
    ASSERT_EQ(sawControls, follower->SawItself.Get());
    EXPECT_EQ(sawControls->IAmHangingFrom.Get(), &rope.gameObject());
    EXPECT_FALSE(saw.IsChildOf(&rope.transform()));
    EXPECT_TRUE(saw.IsChildOf(&drone.transform()));
    auto* blade = saw.gameObject().GetComponent<Collider>();
    ASSERT_NE(blade, nullptr);
    EXPECT_TRUE(blade->isTrigger);
    EXPECT_EQ(saw.gameObject().layer, PhysicsLayers::kSaw);
    auto* cutter = drone.GetComponent<CutterMethod>();
    ASSERT_TRUE(cutter->_tip && cutter->_base && cutter->ParticleController);
    EXPECT_TRUE(cutter->_tip->transform().IsChildOf(&saw));
    EXPECT_NE(cutter->_tip->transform().localPosition(), cutter->_base->transform().localPosition());
    EXPECT_GE(cutter->ParticleController->parentParticle.size(), 1u);
    EXPECT_EQ(cutter->ParticleController->parentParticle.size(),
              cutter->ParticleController->childParticle.size());

    // Four cameras follow the rig and cut walls away around the drone; one is the main camera,
    // each has a first child for the crystals to fly to.
    std::vector<CameraFollow*> cams = Placed<CameraFollow>(w);
    ASSERT_EQ(cams.size(), 4u);
    int mains = 0;
    for (CameraFollow* c : cams) {
        EXPECT_EQ(c->TargetToFollow.Get(), &follower->transform()) << c->gameObject().name;
        auto* cutout = c->GetComponent<CutoutObject>();
        ASSERT_NE(cutout, nullptr);
        EXPECT_EQ(cutout->targetObject.Get(), &drone.transform());
        EXPECT_GT(c->transform().childCount(), 0);
        mains += c->gameObject().tag == "MainCamera" && c->GetComponent<Camera>()->enabled();
    }
    EXPECT_EQ(mains, 1);
}

TEST_P(EveryLevel, HoldsFiguresOnPathsPickupsHazardsGatesAndBothFinishLines) {
    LoadedLevel level(GetParam());
    ASSERT_EQ(level.error, "");
    World& w = level.world;
    std::vector<EnemyScript*> figures = Placed<EnemyScript>(w);
    ASSERT_GT(figures.size(), 5u);
    for (EnemyScript* f : figures) {
        GameObject& g = f->gameObject();
        SCOPED_TRACE(g.name);
        auto* path = g.GetComponent<PathGeneration>();
        ASSERT_NE(path, nullptr);
        Transform* points = path->MyLocalWayPointsContainer.Get();
        ASSERT_NE(points, nullptr);
        EXPECT_GE(points->childCount(), 2) << "a path to walk";
        for (Transform* p : points->children())
            EXPECT_LE(std::fabs(p->position().x), kHalfTrack) << "the path stays on the track";
        EXPECT_TRUE(g.GetComponent<EnemyMovement>()->LevelMaster);
        EXPECT_TRUE(g.GetComponent<Sliceable>());
        EXPECT_EQ(g.layer, PhysicsLayers::kFigures);
        auto* info = g.GetComponent<MeshInformation>();
        ASSERT_TRUE(info && info->Main && info->AnimatiedSkinned);
        EXPECT_FALSE(info->Main->enabled()) << "the cut model waits for the cut";
        EXPECT_EQ(info->Main.Get(), g.GetComponent<MeshRenderer>()) << "the slicer cuts the root's mesh";
        EXPECT_TRUE(g.GetComponent<EnemyMovement>()->self);
    }
    EXPECT_FALSE(Placed<GoodCollectables>(w).empty());
    EXPECT_FALSE(Placed<BadCollectables>(w).empty());
    EXPECT_FALSE(Placed<ScoreMultiplier>(w).empty());
    std::vector<Collectables*> pickups;
    for (auto* c : Placed<GoodCollectables>(w))
        pickups.push_back(c);
    for (auto* c : Placed<BadCollectables>(w))
        pickups.push_back(c);
    for (auto* c : Placed<ScoreMultiplier>(w))
        if (c->gameObject().name == "Gate")
            pickups.push_back(c);
    for (Collectables* c : pickups) {
        EXPECT_EQ(c->gameObject().layer, PhysicsLayers::kPickups) << c->gameObject().name;
        EXPECT_TRUE(c->GetComponent<Collider>() && c->GetComponent<Collider>()->isTrigger);
    }
    int playerLines = 0, enemyLines = 0;
    float enemyLineZ = 0;
    for (FinishLineForNPC* line : Placed<FinishLineForNPC>(w)) {
        if (line->ShouldDetectPlayer) {
            ++playerLines;
            EXPECT_TRUE(line->EndGameTube);
        } else {
            ++enemyLines;
            enemyLineZ = line->transform().position().z;
        }
    }
    EXPECT_EQ(playerLines, 1);
    EXPECT_EQ(enemyLines, 1);
    // The figures' line stands where the figures of the last tiles walk to, so they leap there.
    int through = 0;
    float furthest = 0;
    for (PathGeneration* path : Placed<PathGeneration>(w))
        if (Transform* points = path->MyLocalWayPointsContainer.Get(); points && points->childCount() > 0) {
            const float z = points->GetChild(points->childCount() - 1)->position().z;
            furthest = std::max(furthest, z);
            through += z > enemyLineZ + 0.5f;
        }
    EXPECT_GT(through, 0) << "no figure's path crosses the figures' line at " << enemyLineZ
                          << "; the furthest ends at " << furthest;
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, kLevels + 1));

// Whether a pickup stands where its tile's route runs (within a lane's half width).
bool OnTheRoute(Component& pickup) {
    Transform* tile = pickup.transform().parent();
    while (tile && tile->gameObject().name.rfind("Tile_", 0) != 0)
        tile = tile->parent();
    if (!tile)
        return false;
    std::vector<Vec3> route;
    for (Transform* c : tile->children())
        if (c->gameObject().activeSelf() && c->gameObject().GetComponent<PathSegmentInformation>())
            for (Transform* p : c->children())
                route.push_back(p->localPosition());
    if (route.empty())
        return false;
    const Vec3 at = tile->InverseTransformPoint(pickup.transform().position());
    float x = at.z <= route.front().z ? route.front().x : route.back().x;
    for (size_t j = 0; j + 1 < route.size(); ++j)
        if (at.z >= route[j].z && at.z <= route[j + 1].z)
            x = route[j].x +
                (route[j + 1].x - route[j].x) * (at.z - route[j].z) / (route[j + 1].z - route[j].z);
    return std::abs(at.x - x) < 1.1f;
}

// Each level asks more than the one before: health pickups stand at least as far apart, and
// the last level's figures further apart than the first's; every level has hazards on the
// tiles' routes, where a drone that is not steered flies, and the hazards in the other lanes, which a player
// must look out for, grow from none in the first level to many in the last.
TEST(LevelContent, LevelsGrowHarderFromTheFirstToTheLast) {
    struct PerTile {
        float aside, health, figures;
    };
    std::vector<PerTile> levels;
    for (int n = 1; n <= kLevels; ++n) {
        LoadedLevel level(n);
        ASSERT_EQ(level.error, "");
        const auto tiles = static_cast<float>(level.Tiles());
        int middle = 0, aside = 0;
        for (BadCollectables* h : Placed<BadCollectables>(level.world))
            ++(OnTheRoute(*h) ? middle : aside);
        EXPECT_GT(middle, 0) << "level " << n;
        levels.push_back({static_cast<float>(aside) / tiles,
                          static_cast<float>(Placed<GoodCollectables>(level.world).size()) / tiles,
                          static_cast<float>(Placed<EnemyScript>(level.world).size()) / tiles});
    }
    for (size_t i = 1; i < levels.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_LE(levels[i].health, levels[i - 1].health + 0.03f);
    }
    EXPECT_LT(levels.back().figures, levels.front().figures);
    EXPECT_GT(levels.back().aside, levels.front().aside + 0.1f);
    EXPECT_LT(levels.back().health, 0.7f * levels.front().health);
}

// The game's levels in the order the loader plays them: each longer and flown faster than the
// one before, its figures walking faster; together they take every route across a tile and
// end in a close-up or a boss battle, and only the last holds the roulette deck.
TEST(LevelContent, TheLevelsGrowLongerAndFasterAndTogetherUseEveryRouteAndEnding) {
    const std::string folder = std::string(SAWFLY_SOURCE_DIR) + "/content/";
    nlohmann::json build = nlohmann::json::parse(std::ifstream(folder + "build.json"));
    ASSERT_EQ(build["scenes"].size(), static_cast<size_t>(kLevels + 1));
    EXPECT_EQ(build["scenes"][0], "scenes/main.json");
    nlohmann::json descriptions;
    const nlohmann::json main = nlohmann::json::parse(std::ifstream(folder + "scenes/main.json"));
    for (const auto& object : main["objects"])
        for (const auto& c : object["components"])
            if (c["type"] == "GlobalVariables")
                descriptions = c["fields"]["LevelDescriptions"];
    ASSERT_EQ(descriptions.size(), static_cast<size_t>(kLevels)) << "one description a level";

    std::set<std::string> routes;
    std::set<int> endings;
    int lastTiles = 0;
    float lastSpeed = 0, lastWalk = 1e9f;
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        EXPECT_EQ(build["scenes"][static_cast<size_t>(n)], "scenes/level" + std::to_string(n) + ".json");
        LoadedLevel level(n);
        ASSERT_EQ(level.error, "");
        const nlohmann::json& info = descriptions[static_cast<size_t>(n - 1)];
        const int tiles = level.Tiles();
        const float speed = static_cast<float>(tiles) / info["LevelDuration"].get<float>();
        const float walk = info["EnemyMoveSpeedRange"][1].get<float>();
        EXPECT_GT(tiles, lastTiles);
        EXPECT_GT(speed, lastSpeed);
        EXPECT_LT(walk, lastWalk) << "figures walk their paths faster";
        lastTiles = tiles, lastSpeed = speed, lastWalk = walk;
        endings.insert(info["TypeOfEnding"].get<int>());
        for (PathSegmentInformation* route : Placed<PathSegmentInformation>(level.world))
            if (route->transform().parent()->gameObject().name.rfind("Tile_", 0) == 0)
                routes.insert(route->gameObject().name);
        EXPECT_EQ(Placed<LastLevelController>(level.world).size(), n == kLevels ? 1u : 0u);
    }
    EXPECT_EQ(routes,
              (std::set<std::string>{"Segment-Center", "Segment-Left", "Segment-Right", "Segment-Weave"}));
    // Every level ends in a way that can be won: flown out in the close-up, or the boss felled.
    EXPECT_EQ(endings, (std::set<int>{static_cast<int>(EndingType::INTERACTIVE_CLOSE_UP),
                                      static_cast<int>(EndingType::INTERACTIVE_CLOSE_UP_BOSS_BATTLE)}));
}

// A cut figure's halves land on the track and stay there: the static model slices into two
// bodies on the figures' layer, which meets the track's.
TEST(LevelContent, TheHalvesOfACutFigureFallOntoTheTrackAndStay) {
    World w;
    RegisterAll();
    GameObject* ground = w.CreateGameObject("Ground");
    ground->layer = PhysicsLayers::kTrack;
    ground->AddComponent<BoxCollider>()->size = {8, 0.5f, 12};
    GameObject* figure = w.CreateGameObject("Figure");
    figure->layer = PhysicsLayers::kFigures;
    figure->transform().SetPosition({0, 0.25f, 0});
    figure->transform().SetLocalScale(Vec3(2));
    figure->AddComponent<MeshFilter>()->SetSharedMesh(Assets::FindMesh(FigureNames::kJellyStatic));
    figure->AddComponent<MeshRenderer>()->SetSharedMaterial(Assets::FindMaterial("Enemy_Coral"));
    figure->AddComponent<Sliceable>();
    w.StepFrames(1);

    auto pieces = SliceObject(*figure, Plane(Vec3(1, 0, 0), 0));
    ASSERT_TRUE(pieces.has_value());
    figure->SetActive(false);
    for (GameObject* p : {pieces->positive, pieces->negative})
        p->GetComponent<Rigidbody>()->AddForce(Vec3(0, 1, 0.1f), ForceMode::Impulse);
    w.StepFrames(240);
    for (GameObject* p : {pieces->positive, pieces->negative}) {
        Bounds b = p->GetComponent<MeshRenderer>()->bounds();
        EXPECT_GT(b.min().y, 0.15f) << p->name << " rests on the ground, not in it";
        EXPECT_LT(b.min().y, 0.45f) << p->name << " is down on the ground";
        EXPECT_LT(glm::length(p->GetComponent<Rigidbody>()->velocity()), 0.2f) << p->name << " stays";
        EXPECT_LT(std::fabs(p->transform().position().x), 4.f);
    }
}

// The walking model: the running state swings the legs against each other.
TEST(LevelContent, ARunningFigureSwingsItsLegs) {
    LoadedLevel level(1);
    ASSERT_EQ(level.error, "");
    EnemyScript* f = Placed<EnemyScript>(level.world).front();
    Animator* anim = f->GetComponent<EnemyMovement>()->self.Get();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->HasState("Running"));
    anim->SetTrigger(FigureNames::kRunningTrigger);
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsInState("Running"));
    Transform* legL = anim->transform().Find("LegL");
    Transform* legR = anim->transform().Find("LegR");
    ASSERT_TRUE(legL && legR);
    const float l = math::DeltaAngle(0, legL->localEulerAngles().x);
    const float r = math::DeltaAngle(0, legR->localEulerAngles().x);
    EXPECT_GT(std::fabs(l), 10.f);
    EXPECT_NEAR(l, -r, 0.5f);
}

} // namespace

// The largest level as its file is read (in parts, side by side) and as the whole reading
// takes it (one name spelled with an escape, which only the whole reading reads): one scene.
TEST(LevelContent, TheLargestLevelReadsTheSameInPartsAsWhole) {
    RegisterAll();
    const std::string file = std::string(SAWFLY_SOURCE_DIR) + "/content/scenes/level12.json";
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string escaped = text;
    const size_t name = escaped.find("\"name\": \"LevelActivationUnit\"");
    ASSERT_NE(name, std::string::npos);
    escaped.replace(name + 9, 1, "\\u004c"); // "L"
    auto schemas = FieldSchemas::Snapshot();
    ParseResult parts = SceneParser::Parse(text, file, *schemas);
    ParseResult whole = SceneParser::Parse(escaped, file, *schemas);
    ASSERT_TRUE(parts.ok()) << parts.error;
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(SceneWriter::ToText(*parts.data), SceneWriter::ToText(*whole.data));
    EXPECT_EQ(SceneWriter::ToText(*parts.data), text); // as the author tool wrote it
}

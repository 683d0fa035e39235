#include "app/author/SceneAuthor.h"

#include "app/author/ActorAuthor.h"
#include "content/AmbientContent.h"
#include "content/Content.h"
#include "content/EndgameContent.h"
#include "content/FigureContent.h"
#include "content/PhysicsLayers.h"

#include "content/HudLayout.h"
#include "content/SoundContent.h"
#include "content/ThemeContent.h"
#include "content/TrackContent.h"
#include "game/actors/EnemyScript.h"
#include "game/actors/FinalBlock.h"
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/endgame/EnemyBoss.h"
#include "game/endgame/FollowTheObject.h"
#include "game/endgame/LastLevelController.h"
#include "game/endgame/SawNoseRotationScript.h"
#include "game/endgame/TubeContainerScript.h"
#include "game/endgame/VariousStates.h"
#include "game/level/DamagableGenerator.h"
#include "game/level/EnemyGeneration.h"
#include "game/level/LevelGenerator.h"
#include "game/level/PathGeneration.h"
#include "game/level/PathSegmentInformation.h"
#include "game/level/PoolingScript.h"
#include "game/level/TileScript.h"
#include "game/level/YummiesGenerator.h"
#include "game/player/PlayerScript.h"
#include "game/player/SpecialSawControls.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraInfo.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/ColorManager.h"
#include "game/presentation/CutoutObject.h"
#include "game/presentation/DroneColorManager.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelActivationUnit.h"
#include "game/progress/LevelMaster.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/loading/SceneWriter.h"
#include "platform/loading/Templates.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/services/Random.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace sawfly {

namespace {

using S = TrackSizes;

GameObject* Child(World& w, const char* name, GameObject* parent, Vec3 pos = Vec3(0)) {
    GameObject* g = w.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    g->transform().SetLocalPosition(pos);
    return g;
}

void AddVisual(GameObject* g, const char* mesh, const char* material) {
    g->AddComponent<MeshFilter>()->SetSharedMesh(Assets::FindMesh(mesh));
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(Assets::FindMaterial(material));
}

// A route across a tile: its waypoint markers at these sideways offsets, front to back.
void AddSegment(World& w, GameObject* tile, TileScript* script, const char* name, std::vector<float> xs,
                float length, bool on) {
    GameObject* seg = Child(w, name, tile);
    auto* info = seg->AddComponent<PathSegmentInformation>();
    for (size_t i = 0; i < xs.size(); ++i) {
        float z = -length / 2 + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(xs.size());
        GameObject* p = Child(w, ("P" + std::to_string(i)).c_str(), seg, {xs[i], RigSizes::kFlyHeight, z});
        info->WayPoints.emplace_back(&p->transform());
    }
    script->AllSegmentsInMe.emplace_back(info);
    seg->SetActive(on);
}

// The place across `tile` nearest to where its route runs at that place's z: where a drone
// that is not steered flies over the tile.
size_t NearestToRoute(GameObject& tile, const std::vector<EnemeyPerSegment>& places) {
    std::vector<Vec3> route;
    for (Transform* c : tile.transform().children())
        if (c->gameObject().activeSelf() && c->gameObject().GetComponent<PathSegmentInformation>())
            for (Transform* p : c->children())
                route.push_back(p->localPosition());
    size_t best = places.size() / 2;
    float bestGap = 1e9f;
    for (size_t k = 0; k < places.size(); ++k) {
        const Transform* at = places[k].SegmentSide.Get();
        if (!at || route.empty())
            continue;
        const Vec3 p = tile.transform().InverseTransformPoint(at->position());
        // The route's x at the place's z, between the points around it.
        float x = route.front().x;
        for (size_t j = 0; j + 1 < route.size(); ++j)
            if (p.z >= route[j].z && p.z <= route[j + 1].z)
                x = route[j].x +
                    (route[j + 1].x - route[j].x) * (p.z - route[j].z) / (route[j + 1].z - route[j].z);
        if (p.z > route.back().z)
            x = route.back().x;
        if (std::abs(p.x - x) < bestGap) {
            bestGap = std::abs(p.x - x);
            best = k;
        }
    }
    return best;
}

// Solid ground under a tile: the halves of cut figures land on it.
void AddGround(GameObject* g, float length) {
    g->layer = PhysicsLayers::kTrack;
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {S::kTileWidth + 0.6f, S::kTileThickness, length};
}

// Places across a tile, left to right, at `z` along it and on its surface.
std::vector<EnemeyPerSegment> Places(World& w, GameObject* tile, const char* group, float z) {
    GameObject* holder = Child(w, group, tile);
    std::vector<EnemeyPerSegment> places;
    const char* names[] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        GameObject* p =
            Child(w, names[i], holder, {2.2f * static_cast<float>(i - 1), S::kTileThickness / 2, z});
        EnemeyPerSegment place;
        place.SegmentSide = &p->transform();
        place.EnemyCount = 1;
        places.push_back(place);
    }
    return places;
}

GameObject* BuildTile(World& w) {
    GameObject* tile = Child(w, "Tile", nullptr);
    AddVisual(tile, "TileGround", ThemeNames::kPallete[0]);
    AddGround(tile, S::kTileLength);
    AddVisual(Child(w, "RailLeft", tile, {-(S::kTileWidth / 2 + 0.15f), S::kWallHeight / 2, 0}), "TileRail",
              ThemeNames::kPallete[1]);
    AddVisual(Child(w, "RailRight", tile, {S::kTileWidth / 2 + 0.15f, S::kWallHeight / 2, 0}), "TileRail",
              ThemeNames::kPallete[1]);
    auto* script = tile->AddComponent<TileScript>();
    auto* enemies = tile->AddComponent<EnemyGeneration>();
    enemies->TS = script;
    enemies->EnemySpawnCountPerSegment = Places(w, tile, "Figures", 0);
    auto* goodies = tile->AddComponent<YummiesGenerator>();
    goodies->WhereToSpawn = Places(w, tile, "Goodies", 3.5f);
    goodies->RandomPositionSpawn = true;
    auto* baddies = tile->AddComponent<DamagableGenerator>();
    baddies->WhereToSpawn = Places(w, tile, "Baddies", -3.5f);
    baddies->RandomPositionSpawn = true;
    const float L = S::kTileLength;
    // Straight routes need few points: every figure's path keeps one object per point.
    AddSegment(w, tile, script, "Segment-Center", {0, 0}, L, true);
    AddSegment(w, tile, script, "Segment-Left", {-2, -2}, L, false);
    AddSegment(w, tile, script, "Segment-Right", {2, 2}, L, false);
    AddSegment(w, tile, script, "Segment-Weave", {-2, -1, 1, 2}, L, false);
    return tile;
}

GameObject* BuildWayPoint(World& w) {
    return Child(w, "WayPoint", nullptr);
}

// A level camera. Cameras follow the rig's travel along the track; their container stands near
// the close-up stop, so the close-up move (local to it) ends just behind the resting drone.
// `offset` is the camera's place relative to the rig at its start.
Camera* AddLevelCamera(World& w, GameObject* parent, const char* name, Vec3 offset, Vec3 euler,
                       Transform* follow, Transform* drone, bool main) {
    const Vec3 rigStart = follow->position();
    const Vec3 container = parent->transform().position();
    // The first frame moves a camera by the rig's whole local z.
    const Vec3 local(offset.x, rigStart.y + offset.y - container.y, offset.z - container.z);
    GameObject* g = Child(w, name, parent, local);
    g->transform().SetLocalEulerAngles(euler);
    auto* cam = g->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->SetEnabled(main);
    g->tag = main ? "MainCamera" : "Untagged";
    g->AddComponent<CameraInfo>()->info = cam;
    g->AddComponent<CameraFollow>()->TargetToFollow = follow;
    auto* cutout = g->AddComponent<CutoutObject>();
    cutout->targetObject = drone;
    cutout->wallMask = PhysicsLayers::Mask(PhysicsLayers::kWalls);
    // Collected crystals fly here: the upper right of the view.
    Child(w, "CrystalTarget", g, {1.6f, 2.6f, 5});
    return cam;
}

// Where the finish piece of a level of `tiles` tiles stands.
float FinishZ(int tiles) {
    return S::kTileLength * static_cast<float>(tiles) + S::kTileLength / 2;
}
// The close-up stop, 2 units before the finish.
Vec3 CloseUpPoint(int tiles) {
    return {0, RigSizes::kRestHeight, FinishZ(tiles) - 2};
}

// The track's borders, for the paths' scatter; not saved with the level.
void AddAuthoringTuning(World& w) {
    GameObject* tuning = Child(w, "AuthoringTuning", nullptr);
    auto* gv = tuning->AddComponent<GlobalVariables>();
    gv->LeftBorder = &Child(w, "LeftBorder", tuning, {-S::kTileWidth / 2 + 0.4f, 0, 0})->transform();
    gv->RightBorder = &Child(w, "RightBorder", tuning, {S::kTileWidth / 2 - 0.4f, 0, 0})->transform();
    gv->WorldWidthInUnits = S::kTileWidth - 0.8f;
}

// The tile and waypoint templates, read from the templates folder, dressed with the level's
// own figure and pickups.
struct LevelTemplates {
    GameObject* tile = nullptr;
    GameObject* wayPoint = nullptr;
};
LevelTemplates AddTemplates(World& w, Templates& templates, GameObject* root) {
    GameObject* holder = Child(w, "Templates", root);
    holder->SetActive(false);
    LevelTemplates t{templates.Instantiate("Tile", &holder->transform()),
                     templates.Instantiate("WayPoint", &holder->transform())};
    if (!t.tile || !t.wayPoint)
        return {};
    t.tile->name = "Tile";
    t.wayPoint->name = "WayPoint";
    EnemyScript* jelly = BuildJellyTemplate(w, &holder->transform());
    AddJellyColorInfo(jelly->gameObject());
    Collectables* health = BuildHealthTemplate(w, &holder->transform());
    Collectables* hazard = BuildHazardTemplate(w, &holder->transform());
    t.tile->GetComponent<EnemyGeneration>()->EnemyPrefab = jelly;
    t.tile->GetComponent<YummiesGenerator>()->GoodiesPrefab = health;
    t.tile->GetComponent<DamagableGenerator>()->BaddyPrefab = hazard;
    return t;
}

// The generator with its containers for the tiles and the waypoints.
LevelGenerator* AddGenerator(World& w, GameObject* root, const LevelRecipe& recipe, const LevelTemplates& t) {
    GameObject* genObject = Child(w, "LevelGenerator", root);
    auto* gen = genObject->AddComponent<LevelGenerator>();
    gen->SceneId = recipe.sceneId;
    gen->EnemyGenerationTileFrequency = recipe.enemyTileFrequency;
    gen->EnemyGenerationMaxNumber = recipe.enemyMaxNumber;
    gen->Padding = S::kTileLength;
    gen->BaseTemplateObject = t.tile;
    gen->WayPointObject = t.wayPoint;
    t.tile->GetComponent<TileScript>()->LevelMaster = gen;

    GameObject* blocks = Child(w, "Blocks", root);
    GameObject* wayPoints = Child(w, "WayPoints", root);
    gen->BLOCKS_CONTAINER = blocks;
    gen->WAY_POINTS_CONTAINER = wayPoints;
    return gen;
}

// The finish piece is the container's last child; new tiles go in before it.
GameObject* AddFinishTile(World& w, LevelGenerator* gen) {
    GameObject* finish = Child(w, "FinishTile", gen->BLOCKS_CONTAINER.Get());
    AddVisual(finish, "FinishGround", "FinishLine");
    AddGround(finish, S::kTileLength * 2);
    auto* finishScript = finish->AddComponent<TileScript>();
    finishScript->LevelMaster = gen;
    AddSegment(w, finish, finishScript, "Segment-Center", {0, 0, 0, 0}, S::kTileLength * 2, true);
    return finish;
}

// `tiles` tiles before the finish piece, each on the route the recipe gives it, with their
// waypoints and figures; returns the tiles in order.
std::vector<GameObject*> LayTrack(World& w, LevelGenerator* gen, GameObject* finish,
                                  const LevelRecipe& recipe, int tiles) {
    GameObject* blocks = gen->BLOCKS_CONTAINER.Get();
    while (blocks->transform().childCount() - 1 < tiles)
        gen->InstantiateATIle();
    // The surplus is the far end of the last ten, just before the finish piece.
    while (blocks->transform().childCount() - 1 > tiles)
        w.DestroyImmediate(&blocks->transform().GetChild(blocks->transform().childCount() - 2)->gameObject());
    finish->transform().SetPosition({0, 0, FinishZ(tiles)});

    // Each tile takes its route from the recipe.
    std::vector<GameObject*> track;
    for (int i = 0; i < tiles; ++i) {
        GameObject* tile = &blocks->transform().GetChild(i)->gameObject();
        tile->name = "Tile_" + std::to_string(i);
        track.push_back(tile);
        const std::string& wanted = recipe.segments[static_cast<size_t>(i) % recipe.segments.size()];
        for (Transform* c : tile->transform().children())
            if (c->gameObject().GetComponent<PathSegmentInformation>())
                c->gameObject().SetActive(c->gameObject().name == wanted);
    }
    // Waypoints, then the figures of every few tiles with their paths.
    gen->TileRebuildThemselvesFromScratch();
    // Each tile keeps only the route it takes.
    for (GameObject* tile : track) {
        auto* script = tile->GetComponent<TileScript>();
        std::vector<Ref<PathSegmentInformation>> kept;
        for (const Ref<PathSegmentInformation>& seg : script->AllSegmentsInMe)
            if (PathSegmentInformation* info = seg.Get()) {
                if (info->gameObject().activeSelf())
                    kept.push_back(seg);
                else
                    w.DestroyImmediate(&info->gameObject());
            }
        script->AllSegmentsInMe = kept;
    }
    return track;
}

// The figures: at least one at each place of the first tiles, thinned to the recipe's count
// a tile past them, each dressed in its colour and some with a crystal.
void PlaceFigures(World& w, const std::vector<GameObject*>& track, const LevelRecipe& recipe, int tiles) {
    // Figures from the start: the first tiles hold one at each place at least.
    for (int i = 1; i <= 2 && i + 1 < tiles; ++i) {
        auto* spawner = track[static_cast<size_t>(i)]->GetComponent<EnemyGeneration>();
        if (spawner->EnemiesFromThisSegment.size() < 2) {
            spawner->RemoveAllEnemies();
            spawner->GenerateEnemies(false);
        }
    }
    // Thinned to the recipe's figures a tile, at random places past the first tiles.
    if (recipe.figuresPerTile > 0) {
        struct Placed {
            EnemyGeneration* spawner;
            EnemyScript* figure;
        };
        std::vector<Placed> placed;
        size_t total = 0;
        for (size_t i = 0; i < track.size(); ++i) {
            auto* spawner = track[i]->GetComponent<EnemyGeneration>();
            for (const Ref<EnemyScript>& e : spawner->EnemiesFromThisSegment)
                if (EnemyScript* figure = e.Get()) {
                    ++total;
                    if (i >= 3)
                        placed.push_back({spawner, figure});
                }
        }
        const auto wanted =
            static_cast<size_t>(std::lround(recipe.figuresPerTile * static_cast<float>(tiles)));
        while (total > wanted && !placed.empty()) {
            const auto k = static_cast<size_t>(Random::Range(0, static_cast<int>(placed.size())));
            Placed p = placed[k];
            placed[k] = placed.back();
            placed.pop_back();
            Transform* point = p.figure->transform().parent();
            std::erase_if(p.spawner->EnemiesFromThisSegment,
                          [&](const Ref<EnemyScript>& e) { return e.Get() == p.figure; });
            std::erase_if(p.spawner->EnemySpawnPointTransforms,
                          [&](const Ref<Transform>& t) { return t.Get() == point; });
            w.DestroyImmediate(&point->gameObject());
            --total;
        }
    }
    // Each figure's colour, and a crystal on some.
    for (GameObject* tile : track)
        for (const Ref<EnemyScript>& e : tile->GetComponent<EnemyGeneration>()->EnemiesFromThisSegment)
            if (EnemyScript* figure = e.Get()) {
                DressJelly(*figure, Random::Range(0, 1000), Random::Range(0, 100) < recipe.crystalShare);
                ShortenPath(*figure, recipe.pathPoints);
            }
}

// The pickups, the gates and the walls the recipe places on the track.
void PlacePickups(World& w, const std::vector<GameObject*>& track, const LevelRecipe& recipe, int tiles) {
    // Pickups: never on the first tile, nor on the last before the finish.
    int hazards = 0;
    for (int i = 1; i + 1 < tiles; ++i) {
        GameObject& tile = *track[static_cast<size_t>(i)];
        if (recipe.healthEvery > 0 && i % recipe.healthEvery == 0) {
            // Health is taken by steering to it: only at the place furthest from the route.
            auto* spawner = tile.GetComponent<YummiesGenerator>();
            while (spawner->WhereToSpawn.size() > 1)
                spawner->WhereToSpawn.erase(
                    spawner->WhereToSpawn.begin() +
                    static_cast<std::ptrdiff_t>(NearestToRoute(tile, spawner->WhereToSpawn)));
            spawner->GenerateCollectable();
        }
        if (recipe.hazardEvery > 0 && i % recipe.hazardEvery == 0) {
            auto* spawner = tile.GetComponent<DamagableGenerator>();
            if (recipe.middleHazardEvery > 0 && hazards % recipe.middleHazardEvery == 0) {
                // Only the place nearest the tile's route, taken as the one place to spawn at.
                const size_t on = NearestToRoute(tile, spawner->WhereToSpawn);
                spawner->RandomPositionSpawn = false;
                for (size_t k = 0; k < spawner->WhereToSpawn.size(); ++k)
                    spawner->WhereToSpawn[k].EnemyCount = k == on ? 1 : 0;
            }
            spawner->GenerateCollectable();
            ++hazards;
        }
    }
    for (int i : recipe.gateTiles)
        if (i > 0 && i < tiles) {
            const float side = Random::Range(0, 2) == 0 ? -2.f : 2.f;
            BuildGate(w, &track[static_cast<size_t>(i)]->transform(), {side, S::kTileThickness / 2, -1});
        }
    for (int i : recipe.wallTiles)
        if (i > 0 && i < tiles)
            BuildWall(w, &track[static_cast<size_t>(i)]->transform(), {0, 0, -S::kTileLength / 2});
}

// The scenery beside the track and the land under it.
void AddScenery(World& w, GameObject* root, const LevelRecipe& recipe, int tiles) {
    const float finishZ = FinishZ(tiles);
    AddTrackDecorations(w, &root->transform(), -S::kTileLength, finishZ + S::kTileLength * 2, S::kTileWidth,
                        -1.5f, 1000u + static_cast<std::uint32_t>(recipe.sceneId));
    // The land the track runs over, reaching past the horizon.
    AddVisual(Child(w, "Field", root, {0, -1.5f, S::kTileLength * static_cast<float>(tiles) / 2}), "Field",
              ThemeNames::kGround);
}

// The player's rig at its spawn point, and the end of the run: the line the rig crosses,
// where it comes to rest, the finale before it, and the enemies' line beyond.
PlayerRig AddRigAndFinale(World& w, GameObject* root, LevelGenerator* gen, GameObject* finish, int tiles) {
    const float finishZ = FinishZ(tiles);
    GameObject* wayPoints = gen->WAY_POINTS_CONTAINER.Get();
    const Vec3 start(0, RigSizes::kFlyHeight, -S::kTileLength / 2);
    GameObject* spawn = Child(w, "PlayerSpawnPoint", root, start);
    auto* master = Child(w, "LevelMaster", root)->AddComponent<LevelMaster>();
    master->PlayerDefaultSpawnPoint = spawn;

    const Vec3 closeUp = CloseUpPoint(tiles);
    GameObject* closeUpStop = Child(w, "FinalCloseUpStopPosition", root, closeUp);
    GameObject* finalStop = Child(w, "FinalStopPosition", root, closeUp + Vec3(0, 0, 2));
    RigLinks links;
    links.level = gen;
    links.wayPoints = wayPoints;
    links.finalTile = &finish->transform();
    links.finalStop = &finalStop->transform();
    links.closeUpStop = &closeUpStop->transform();
    PlayerRig rig = BuildPlayerRig(w, &root->transform(), start, links);

    EndgameStage stage =
        BuildEndgameStage(w, &root->transform(), {0, S::kTileThickness / 2, closeUp.z + 3}, gen, rig.player);
    VariousStates* cake = BuildEnergyCake(w, &root->transform(), closeUp + Vec3(1.4f, -1.2f, 2.2f), 0.6f);
    rig.player->EnemyBossScript = stage.boss;
    if (stage.boss)
        AddBossColorInfo(*stage.boss);
    if (auto* dress = rig.drone->GetComponent<DroneColorManager>())
        AddGameOverPicture(*dress);
    AddWindDust(w, &rig.root->transform());
    rig.player->CakeMeshTransformation = cake;
    SawNoseRotationScript* nose = BuildSawNose(w, &rig.drone->transform(), gen, stage.boss, rig.cutter);
    rig.follower->SawNose = nose;
    // The saw hangs under the nose: once off its rope it stands at the nose and slashes with it.
    Transform& saw = rig.saw->transform();
    saw.SetParent(&nose->transform(), true);
    rig.sawLook->SetParent(&nose->transform(), false);
    BuildFinishLine(w, &root->transform(), {0, 0, finishZ - S::kTileLength + 1.5f}, stage.tubes);
    // The figures' line stands just past the player's, or short of where the figures' paths
    // end if none reaches that far: the figures of the last tiles walk through it and leap.
    float furthest = 0;
    for (PathGeneration* path : w.FindObjectsOfType<PathGeneration>(true))
        if (Transform* points = path->MyLocalWayPointsContainer.Get(); points && points->childCount() > 0)
            furthest = std::max(furthest, points->GetChild(points->childCount() - 1)->position().z);
    BuildEnemyLine(w, &root->transform(), {0, 0, std::min(finishZ - S::kTileLength + 4.5f, furthest - 1.5f)});

    return rig;
}

// Doors across the last tile before the finish; the saw takes one. Accelerator gates before
// it shuffle the deck.
void AddRouletteDeck(World& w, GameObject* root, int tiles) {
    const float deckZ = S::kTileLength * static_cast<float>(tiles - 1);
    RouletteDeck deck = BuildRouletteDeck(w, &root->transform(), {0, S::kTileThickness / 2, deckZ});
    const int rewards[] = {1, 3, 0, 6, 2};
    for (size_t i = 0; i < deck.doors.size(); ++i) {
        auto* door = deck.doors[i]->AddComponent<FinalBlock>();
        door->ParentScript = deck.controller;
        door->HowManyPropellersToFix = rewards[i % std::size(rewards)];
        door->energyAmount = 0.2f;
    }
    for (int k = 1; k <= 2; ++k)
        BuildAcceleratorGate(w, &root->transform(), {0, S::kTileThickness / 2, deckZ - S::kTileLength * k},
                             deck.controller);
}

// The level's cameras, around the close-up stop.
void AddCameras(World& w, GameObject* root, const PlayerRig& rig, int tiles) {
    const Vec3 closeUp = CloseUpPoint(tiles);
    // The close-up move ends 1.8 above and 0.8 behind this point: above and behind the drone.
    GameObject* cameras = Child(w, "Cameras", root, closeUp + Vec3(0, 1.2f, -4));
    Transform* follow = &rig.root->transform();
    Transform* drone = &rig.drone->transform();
    AddLevelCamera(w, cameras, "Camera-Behind", {0, 5, -14}, {17, 0, 0}, follow, drone, true);
    AddLevelCamera(w, cameras, "Camera-Top", {0, 13, -6}, {60, 0, 0}, follow, drone, false);
    AddLevelCamera(w, cameras, "Camera-Side", {7, 4.5f, -11}, {24, -28, 0}, follow, drone, false);
    AddLevelCamera(w, cameras, "Camera-Close", {0, 3.5f, -8.5f}, {26, 0, 0}, follow, drone, false);
}

} // namespace

SceneAuthor::SceneAuthor(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool SceneAuthor::Save(const std::string& relative, const std::string& text) {
    std::filesystem::path p = folder_ / relative;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    // Never in place: a run cut short leaves the old file whole.
    if (std::string why = SceneWriter::SaveText(p.string(), text); !why.empty()) {
        error_ = why;
        return false;
    }
    written_.push_back(relative);
    return true;
}

bool SceneAuthor::BuildAll(const std::vector<LevelRecipe>& levels) {
    written_.clear();
    return WriteTemplates() && WriteMainScene(levels) &&
           std::all_of(levels.begin(), levels.end(), [&](const LevelRecipe& r) { return WriteLevel(r); }) &&
           WriteBuildList(levels);
}

bool SceneAuthor::WriteTemplates() {
    {
        World w;
        RegisterContent();
        w.BeginDeferredHooks();
        GameObject* tile = BuildTile(w);
        if (!Save("templates/Tile.json", SceneWriter::Write({tile})))
            return false;
    }
    World w;
    RegisterContent();
    w.BeginDeferredHooks();
    return Save("templates/WayPoint.json", SceneWriter::Write({BuildWayPoint(w)}));
}

bool SceneAuthor::WriteMainScene(const std::vector<LevelRecipe>& levels) {
    World w;
    RegisterContent();
    w.BeginDeferredHooks(); // no hook runs while authoring
    GameObject* managers = Child(w, "Managers", nullptr);

    GameObject* globals = Child(w, "GlobalVariables", managers);
    auto* gv = globals->AddComponent<GlobalVariables>();
    gv->LeftBorder = &Child(w, "LeftBorder", globals, {-S::kTileWidth / 2, 0, 0})->transform();
    gv->RightBorder = &Child(w, "RightBorder", globals, {S::kTileWidth / 2, 0, 0})->transform();
    // A full meter lasts 18 s before the finish line and 40 s after it; every cut refills
    // over 2 s and dashes the drone ahead: a level is flown on its cuts.
    gv->EnergyDepleteRate = 0.0011f;
    gv->EndgameEnergyDepleteRate = 0.0005f;
    gv->EnergyReplenishRate = 0.12f;
    gv->ExceedingLifeScore = 10;
    gv->CrystalScore = 5;
    gv->EnemyCuttingScore = 10;
    for (const LevelRecipe& r : levels) {
        LevelInfo info;
        info.TypeOfEnding = r.ending;
        info.LevelDuration = r.duration;
        info.BossHitTimeIntervalMIN = r.bossHitMin;
        info.BossHitTimeIntervalMAX = r.bossHitMax;
        info.BossLifeMeterDecreaseRate = r.bossLifeDecrease;
        *info.EnemyMoveSpeedRange = {r.enemyTimeMin, r.enemyTimeMax};
        gv->LevelDescriptions.push_back(info);
    }
    // The saved progress loads before the level loader reads it.
    Child(w, "DataManager", managers)->AddComponent<DataManager>();
    Child(w, "SceneLoadingController", managers)->AddComponent<SceneLoadingController>();
    auto* gc = Child(w, "GameController", managers)->AddComponent<GameController>();
    gc->DefaultEnergyColor = {86, 214, 120, 255};
    gc->RUMBLE_ENABLED = true; // the vibration control switches it
    Child(w, "PoolingScript", managers)->AddComponent<PoolingScript>();
    auto* cm = Child(w, "CameraManager", managers)->AddComponent<CameraManager>();
    cm->EndGameCameraPosition = {{18, 0, 0}, {55, 0, 0}, {20, -30, 0}, {10, 0, 0}};
    auto* hud = Child(w, "hudManager", managers)->AddComponent<hudManager>();
    BuildAudioSources(w, *Child(w, "AudioManager", managers)->AddComponent<AudioManager>());
    SetUpColorManager(*Child(w, "ColorManager", managers)->AddComponent<ColorManager>());
    HudLayout overlay = BuildHudLayout(w, nullptr, hud);

    GameObject* sun = Child(w, "Sun", nullptr, {0, 10, 0});
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
    light->shadows = LightShadows::Soft;

    std::vector<GameObject*> roots{managers, sun, overlay.root};
    return Save("scenes/main.json", SceneWriter::Write(roots));
}

bool SceneAuthor::WriteLevel(const LevelRecipe& recipe) {
    World w;
    RegisterContent();
    w.BeginDeferredHooks(); // no hook runs while authoring
    // The same recipe draws the same figures, paths and pickups.
    Random::InitState(7919u * static_cast<std::uint32_t>(recipe.sceneId) + 17u);
    AddAuthoringTuning(w);

    Templates templates((folder_ / "templates").string());
    GameObject* unitObject = Child(w, "LevelActivationUnit", nullptr);
    GameObject* root = Child(w, "Level", nullptr);
    root->SetActive(false); // stored inactive: the loader switches it on
    const LevelTemplates t = AddTemplates(w, templates, root);
    if (!t.tile) {
        error_ = "cannot read the templates in " + (folder_ / "templates").string();
        return false;
    }
    LevelGenerator* gen = AddGenerator(w, root, recipe, t);
    GameObject* finish = AddFinishTile(w, gen);

    const int tiles = std::max(recipe.tiles, 3);
    const std::vector<GameObject*> track = LayTrack(w, gen, finish, recipe, tiles);
    PlaceFigures(w, track, recipe, tiles);
    PlacePickups(w, track, recipe, tiles);
    AddScenery(w, root, recipe, tiles);
    const PlayerRig rig = AddRigAndFinale(w, root, gen, finish, tiles);
    if (recipe.rouletteDeck)
        AddRouletteDeck(w, root, tiles);
    AddCameras(w, root, rig, tiles);

    unitObject->AddComponent<LevelActivationUnit>()->Level = root;
    std::vector<GameObject*> roots{unitObject, root};
    // Ids come from hierarchy order, so the text is the same for the same recipe.
    return Save("scenes/level" + std::to_string(recipe.sceneId) + ".json", SceneWriter::Write(roots));
}

bool SceneAuthor::WriteBuildList(const std::vector<LevelRecipe>& levels) {
    nlohmann::ordered_json j;
    j["scenes"] = nlohmann::ordered_json::array();
    j["scenes"].push_back("scenes/main.json");
    for (const LevelRecipe& r : levels)
        j["scenes"].push_back("scenes/level" + std::to_string(r.sceneId) + ".json");
    return Save("build.json", j.dump(2) + "\n");
}

} // namespace sawfly

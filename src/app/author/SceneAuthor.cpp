#include "app/author/SceneAuthor.h"

#include "content/HudLayout.h"
#include "content/SoundContent.h"
#include "content/ThemeContent.h"
#include "content/TrackContent.h"
#include "game/core/GameController.h"
#include "game/core/GlobalVariables.h"
#include "game/level/EnemyGeneration.h"
#include "game/level/LevelGenerator.h"
#include "game/level/PathSegmentInformation.h"
#include "game/level/PoolingScript.h"
#include "game/level/TileScript.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CameraInfo.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/ColorManager.h"
#include "game/presentation/hudManager.h"
#include "game/progress/DataManager.h"
#include "game/progress/LevelActivationUnit.h"
#include "game/progress/LevelMaster.h"
#include "game/progress/SceneLoadingController.h"
#include "platform/io/SceneWriter.h"
#include "platform/io/Templates.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"

#include <algorithm>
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
        GameObject* p = Child(w, ("P" + std::to_string(i)).c_str(), seg, {xs[i], 0.5f, z});
        info->WayPoints.emplace_back(&p->transform());
    }
    script->AllSegmentsInMe.emplace_back(info);
    seg->SetActive(on);
}

GameObject* BuildTile(World& w) {
    GameObject* tile = Child(w, "Tile", nullptr);
    AddVisual(tile, "TileGround", "Ground");
    AddVisual(Child(w, "RailLeft", tile, {-(S::kTileWidth / 2 + 0.15f), S::kWallHeight / 2, 0}), "TileRail",
              "Rail");
    AddVisual(Child(w, "RailRight", tile, {S::kTileWidth / 2 + 0.15f, S::kWallHeight / 2, 0}), "TileRail",
              "Rail");
    auto* script = tile->AddComponent<TileScript>();
    tile->AddComponent<EnemyGeneration>();
    const float L = S::kTileLength;
    AddSegment(w, tile, script, "Segment-Center", {0, 0, 0, 0}, L, true);
    AddSegment(w, tile, script, "Segment-Left", {-2, -2, -2, -2}, L, false);
    AddSegment(w, tile, script, "Segment-Right", {2, 2, 2, 2}, L, false);
    AddSegment(w, tile, script, "Segment-Weave", {-2, -1, 1, 2}, L, false);
    return tile;
}

GameObject* BuildWayPoint(World& w) {
    return Child(w, "WayPoint", nullptr);
}

Camera* AddLevelCamera(World& w, GameObject* parent, const char* name, Vec3 pos, Vec3 euler,
                       Transform* follow, bool main) {
    GameObject* g = Child(w, name, parent, pos);
    g->transform().SetLocalEulerAngles(euler);
    auto* cam = g->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->SetEnabled(main);
    g->tag = main ? "MainCamera" : "Untagged";
    g->AddComponent<CameraInfo>()->info = cam;
    g->AddComponent<CameraFollow>()->TargetToFollow = follow;
    return cam;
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
        w.BeginDeferredHooks();
        GameObject* tile = BuildTile(w);
        if (!Save("templates/Tile.json", SceneWriter::Write({tile})))
            return false;
    }
    World w;
    w.BeginDeferredHooks();
    return Save("templates/WayPoint.json", SceneWriter::Write({BuildWayPoint(w)}));
}

bool SceneAuthor::WriteMainScene(const std::vector<LevelRecipe>& levels) {
    World w;
    w.BeginDeferredHooks(); // no hook runs while authoring
    GameObject* managers = Child(w, "Managers", nullptr);

    GameObject* globals = Child(w, "GlobalVariables", managers);
    auto* gv = globals->AddComponent<GlobalVariables>();
    gv->LeftBorder = &Child(w, "LeftBorder", globals, {-S::kTileWidth / 2, 0, 0})->transform();
    gv->RightBorder = &Child(w, "RightBorder", globals, {S::kTileWidth / 2, 0, 0})->transform();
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
    Child(w, "GameController", managers)->AddComponent<GameController>()->DefaultEnergyColor = {86, 214, 120,
                                                                                                255};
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
    w.BeginDeferredHooks(); // no hook runs while authoring
    Templates templates((folder_ / "templates").string());
    GameObject* unitObject = Child(w, "LevelActivationUnit", nullptr);
    GameObject* root = Child(w, "Level", nullptr);
    root->SetActive(false); // stored inactive: the loader switches it on

    GameObject* holder = Child(w, "Templates", root);
    holder->SetActive(false);
    std::string err;
    GameObject* tileTemplate = templates.Instantiate("Tile", &holder->transform());
    GameObject* wayPointTemplate = templates.Instantiate("WayPoint", &holder->transform());
    if (!tileTemplate || !wayPointTemplate) {
        error_ = "cannot read the templates in " + (folder_ / "templates").string();
        return false;
    }
    tileTemplate->name = "Tile";
    wayPointTemplate->name = "WayPoint";

    GameObject* genObject = Child(w, "LevelGenerator", root);
    auto* gen = genObject->AddComponent<LevelGenerator>();
    gen->SceneId = recipe.sceneId;
    gen->EnemyGenerationTileFrequency = recipe.enemyTileFrequency;
    gen->EnemyGenerationMaxNumber = recipe.enemyMaxNumber;
    gen->Padding = S::kTileLength;
    gen->BaseTemplateObject = tileTemplate;
    gen->WayPointObject = wayPointTemplate;
    tileTemplate->GetComponent<TileScript>()->LevelMaster = gen;

    GameObject* blocks = Child(w, "Blocks", root);
    GameObject* wayPoints = Child(w, "WayPoints", root);
    gen->BLOCKS_CONTAINER = blocks;
    gen->WAY_POINTS_CONTAINER = wayPoints;

    // The finish piece is the container's last child; new tiles go in before it.
    GameObject* finish = Child(w, "FinishTile", blocks);
    AddVisual(finish, "FinishGround", "FinishLine");
    auto* finishScript = finish->AddComponent<TileScript>();
    finishScript->LevelMaster = gen;
    AddSegment(w, finish, finishScript, "Segment-Center", {0, 0, 0, 0}, S::kTileLength * 2, true);

    for (int b = 0; b < recipe.tileBatches; ++b)
        gen->InstantiateATIle();
    const int tiles = recipe.tileBatches * LevelGenerator::kTilesPerInstantiate;
    finish->transform().SetPosition({0, 0, S::kTileLength * static_cast<float>(tiles) + S::kTileLength / 2});

    // Each tile takes its route from the recipe.
    for (int i = 0; i < tiles; ++i) {
        GameObject* tile = &blocks->transform().GetChild(i)->gameObject();
        tile->name = "Tile_" + std::to_string(i);
        const std::string& wanted = recipe.segments[static_cast<size_t>(i) % recipe.segments.size()];
        for (Transform* c : tile->transform().children())
            if (c->gameObject().GetComponent<PathSegmentInformation>())
                c->gameObject().SetActive(c->gameObject().name == wanted);
    }
    gen->TileRebuildThemselvesFromScratch();

    // The land the track runs over, reaching past the horizon.
    AddVisual(Child(w, "Field", root, {0, -1.5f, S::kTileLength * static_cast<float>(tiles) / 2}), "Field",
              "FieldMaterial");

    GameObject* spawn = Child(w, "PlayerSpawnPoint", root, {0, 1, -S::kTileLength / 2});
    auto* master = Child(w, "LevelMaster", root)->AddComponent<LevelMaster>();
    master->PlayerDefaultSpawnPoint = spawn;
    GameObject* lead = Child(w, "LeadTarget", root, {0, 1, -S::kTileLength / 2});

    GameObject* cameras = Child(w, "Cameras", root);
    Transform* follow = &lead->transform();
    AddLevelCamera(w, cameras, "Camera-Behind", {0, 5.5f, -15}, {18, 0, 0}, follow, true);
    AddLevelCamera(w, cameras, "Camera-Top", {0, 14, -10}, {55, 0, 0}, follow, false);
    AddLevelCamera(w, cameras, "Camera-Side", {7, 5, -14}, {16, -24, 0}, follow, false);
    AddLevelCamera(w, cameras, "Camera-Close", {0, 3.2f, -11}, {12, 0, 0}, follow, false);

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

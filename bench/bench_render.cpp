// Cost of one rendered frame at 540x960 offscreen (Mesa's software rasteriser here): a
// track-like scene of 300 boxes sharing 3 materials, a shadow-casting sun, a sky and a
// HUD, against a frame that only clears and swaps. Reports both, their ratio and the
// draw calls per frame. `--shot=FILE` also saves the scene's frame as a PNG.
#include "backend/sdl/SdlBackend.h"
#include "platform/mesh/MeshBuilders.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace sawfly;

std::unique_ptr<SdlBackend> g_backend;
std::map<std::string, double> g_seconds; // per frame, by benchmark
std::map<std::string, double> g_draws;

bool OpenBackend() {
    if (g_backend)
        return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    g_backend = std::make_unique<SdlBackend>();
    SdlBackendOptions o;
    o.window.hidden = true;
    o.window.vsync = false;
    o.audio = false;
    o.haptics = false;
    if (!g_backend->Open(o)) {
        std::fprintf(stderr, "bench_render: %s\n", g_backend->error().c_str());
        g_backend.reset();
        return false;
    }
    return true;
}

template <class W> W* Widget(World& w, GameObject* canvas, Rect r, Vec2 anchor) {
    GameObject* go = w.CreateGameObject("Widget", &canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return go->AddComponent<W>();
}

// The test scene: a floor, 300 boxes in rows along the track in three materials, a camera
// behind and above, a sun with shadows, a gradient sky, and a HUD (score, progress bar,
// energy fill, lives, a button).
void BuildScene(World& w) {
    auto sky = std::make_shared<Material>("Sky", "Skybox");
    sky->SetColor("_Top", Color(0.35f, 0.55f, 0.95f));
    sky->SetColor("_Bottom", Color(0.95f, 0.8f, 0.7f));
    RenderSettings::Get().skybox = sky;

    GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 9, -12});
    cam->transform().LookAt({0, 0, 8});
    cam->AddComponent<Camera>()->farClipPlane = 200;

    GameObject* sun = w.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->shadows = LightShadows::Soft;

    auto floorMat = std::make_shared<Material>("Track");
    floorMat->SetColor(Color(0.55f, 0.6f, 0.65f));
    GameObject* floor = w.CreateGameObject("Track");
    floor->transform().SetPosition({0, 0, 40});
    floor->AddComponent<MeshFilter>()->SetSharedMesh(std::make_shared<Mesh>(MakePlane(12, 100, 1)));
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(floorMat);

    auto box = std::make_shared<Mesh>(MakeBox({0.8f, 1.6f, 0.8f}));
    MaterialPtr mats[3];
    const Color colours[3] = {{0.9f, 0.3f, 0.25f}, {0.25f, 0.75f, 0.35f}, {0.95f, 0.8f, 0.2f}};
    for (int i = 0; i < 3; ++i) {
        mats[i] = std::make_shared<Material>("Figure" + std::to_string(i));
        mats[i]->SetColor(colours[i]);
    }
    for (int i = 0; i < 300; ++i) {
        GameObject* go = w.CreateGameObject("Figure");
        go->transform().SetPosition({float(i % 10) - 4.5f, 0.8f, 2.f + float(i / 10) * 1.6f});
        go->transform().SetEulerAngles({0, float(i * 37 % 360), 0});
        go->AddComponent<MeshFilter>()->SetSharedMesh(box);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(mats[i % 3]);
    }

    GameObject* canvas = w.CreateGameObject("HUD");
    canvas->AddComponent<Canvas>();
    auto* score = Widget<Text>(w, canvas, {0, -60, 800, 140}, {0.5f, 1});
    score->text = "12,480";
    score->fontSize = 96;
    score->bold = true;
    auto* outline = score->gameObject().AddComponent<Outline>();
    outline->effectColor = Color(0, 0, 0, 0.8f);
    outline->effectDistance = {4, -4};
    auto* bar = Widget<Image>(w, canvas, {0, -220, 700, 40}, {0.5f, 1});
    bar->color = Color(0, 0, 0, 0.4f);
    auto* fill = Widget<Image>(w, canvas, {0, -220, 700, 40}, {0.5f, 1});
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.6f);
    fill->color = Color(1, 0.8f, 0.1f);
    auto* energy = Widget<Image>(w, canvas, {80, 80, 160, 160}, {0, 0});
    energy->type = ImageType::Filled;
    energy->SetFillAmount(0.7f);
    energy->color = Color(0.2f, 0.9f, 1);
    for (int i = 0; i < 3; ++i)
        Widget<Image>(w, canvas, {60.f + i * 90, -60, 70, 70}, {0, 1})->color = Color(1, 1, 1);
    auto* button = Widget<Image>(w, canvas, {-80, 80, 140, 140}, {1, 0});
    button->color = Color(1, 1, 1, 0.9f);
    auto* level = Widget<Text>(w, canvas, {0, 300, 900, 100}, {0.5f, 0});
    level->text = "LEVEL 7";
    level->fontSize = 64;
}

void Frame(World& w) {
    w.Step(1.f / 60.f);
    g_backend->Present();
    g_backend->Finish();
}

void BM_RenderedFrame(benchmark::State& state) {
    if (!OpenBackend())
        return state.SkipWithError("no GL context");
    World w;
    BuildScene(w);
    g_backend->Attach(w);
    Frame(w); // uploads
    for (auto _ : state)
        Frame(w);
    state.counters["draw_calls"] = g_backend->stats().drawCalls;
    state.counters["shadow_draw_calls"] = g_backend->stats().shadowDrawCalls;
    state.counters["ui_draw_calls"] = g_backend->stats().uiDrawCalls;
    g_draws["BM_RenderedFrame"] = g_backend->stats().drawCalls;
    g_backend->Detach();
    RenderSettings::Get().skybox.reset();
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond);

void BM_ClearAndSwapOnly(benchmark::State& state) {
    if (!OpenBackend())
        return state.SkipWithError("no GL context");
    World w;
    g_backend->Attach(w);
    Frame(w);
    for (auto _ : state)
        Frame(w);
    state.counters["draw_calls"] = g_backend->stats().drawCalls;
    g_backend->Detach();
}
BENCHMARK(BM_ClearAndSwapOnly)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per frame for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                g_seconds[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

bool SaveShot(const std::string& path) {
    if (!OpenBackend())
        return false;
    World w;
    BuildScene(w);
    g_backend->Attach(w);
    w.Step(1.f / 60.f);
    bool ok = g_backend->SaveScreenshot(path);
    std::printf("bench_render: %s, %d draw calls\n", ok ? path.c_str() : g_backend->error().c_str(),
                g_backend->stats().drawCalls);
    g_backend->Detach();
    RenderSettings::Get().skybox.reset();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::string shot;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shot=", 7) == 0)
            shot = argv[i] + 7;
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (!shot.empty() && !SaveShot(shot))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double frame = g_seconds["BM_RenderedFrame"], clear = g_seconds["BM_ClearAndSwapOnly"];
    if (frame > 0 && clear > 0)
        std::printf("rendered frame %.3f ms, clear+swap %.3f ms, ratio %.1fx, %g draw calls per frame\n",
                    frame * 1e3, clear * 1e3, frame / clear, g_draws["BM_RenderedFrame"]);
    benchmark::Shutdown();
    g_backend.reset();
    return 0;
}

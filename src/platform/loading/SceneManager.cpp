/*
 * Queues scene loads and unloads and carries them out in the world's input phase, reporting each
 * through a shared operation. An asynchronous load is parsed by a future; OnPhase serves the
 * unloads first, then collects the finished parses and either makes a scene whole in Finish or
 * hands it to StartBuild, whose builds ContinueBuilds advances within a time budget each frame.
 * The queues are touched on the main thread alone: a parse task works on its own copies and shares
 * just the completion counter. Used parse results end in Dispose, so that freeing them does not
 * hold up the frame.
 */
#include "platform/loading/SceneManager.h"

#include "platform/loading/BuildSettings.h"
#include "platform/loading/ContentPath.h"
#include "platform/loading/SceneInstantiator.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace sawfly {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// No thread can be started here, so Launch defers the parse and Dispose starts no task.
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// Gives the scene its name: "levels/Harbor.scene.json" becomes "Harbor.scene", as only the last
// extension goes. A dot in first place is part of the name, so ".json" stays whole.
std::string StemOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// A scene file is read only when it lies inside the content folder, links resolved.
ParseResult ParseInside(const std::string& folder, const std::string& path, const SchemaSet& schemas,
                        const SceneManager::FileReader& read) {
    // Tested before either way of reading, so a custom reader is held to the content folder too.
    if (!ResolvesInside(folder, path)) {
        ParseResult r;
        r.error = path + ": the scene file leaves the content folder";
        return r;
    }
    if (!read)
        return SceneParser::ParseFile(path, schemas);
    std::string text;
    if (std::string why = read(path, text); !why.empty()) {
        ParseResult r;
        r.error = path + ": " + why;
        return r;
    }
    return SceneParser::Parse(text, path, schemas);
}

} // namespace

SceneManager::SceneManager(World& world, std::string contentFolder)
    : SceneManager(world, std::move(contentFolder), nullptr) {}

SceneManager::SceneManager(World& world, std::string contentFolder, ErrorHandler handler)
    : onError(std::move(handler)), world_(world), contentFolder_(std::move(contentFolder)) {
    world_.AddSystem(FramePhase::Input, this);
    ReadBuildSettings();
}

SceneManager::~SceneManager() {
    // A load that was never launched has no valid future, and waiting on such a one is undefined.
    // Waiting on a deferred parse runs it here.
    for (Load& l : loads_)
        if (l.parsed.valid())
            l.parsed.wait();
    for (auto& d : disposals_)
        d.wait();
}

void SceneManager::Dispose(ParseResult&& parsed) {
    // Each call sweeps out the disposals that have ended, which keeps the list from growing over a
    // long run.
    std::erase_if(disposals_, [](const std::future<void>& d) {
        return d.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!parsed.data && !parsed.document)
        return;
    // Without threads the parsed text is freed here and now.
    if (!kThreads)
        return;
    // The task owns the result by move; assigning an empty one inside it makes the release happen
    // on the worker.
    disposals_.push_back(std::async(std::launch::async, [p = std::move(parsed)]() mutable { p = {}; }));
}

SceneManager* SceneManager::Current() {
    World* w = World::CurrentOrNull();
    return w ? w->systems().Find<SceneManager>() : nullptr;
}

void SceneManager::SetContentFolder(std::string folder) {
    contentFolder_ = std::move(folder);
    ReadBuildSettings();
}

bool SceneManager::ReadBuildSettings() {
    BuildSettings b = BuildSettings::Read(contentFolder_ + "/build.json");
    // The list is replaced even when the read reports a fault, so the scenes of an earlier folder
    // do not linger under the new one.
    scenes_ = std::move(b.scenes);
    if (!b.ok())
        ReportError(b.error);
    return b.ok();
}

std::string SceneManager::ScenePath(int buildIndex) const {
    // Valid indices run from 0 to the count less one. The empty path is how both load methods
    // recognise an unknown index.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        return {};
    return contentFolder_ + "/" + scenes_[static_cast<size_t>(buildIndex)];
}

SceneOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->buildIndex = buildIndex;
    Load load{op, mode, {}, {}, {}, {}, {}};
    std::string path = ScenePath(buildIndex);
    auto counter = finishedCounter_;
    // An unknown index becomes a future that is already fulfilled, so its error takes the same
    // road as a parse error: it is reported from OnPhase in a later input phase, not from inside
    // this call.
    if (path.empty()) {
        std::promise<Parsed> p;
        Parsed bad;
        bad.result.error = contentFolder_ + "/build.json: no scene with build index " +
                           std::to_string(buildIndex) + " (the build has " +
                           std::to_string(sceneCountInBuildSettings()) + ")";
        bad.finished = counter->fetch_add(1);
        p.set_value(std::move(bad));
        load.parsed = p.get_future();
    } else {
        load.name = StemOf(path);
        std::shared_ptr<const SchemaSet> schemas = FieldSchemas::Snapshot();
        // Captures copies and no `this`: a later change of the content folder or of readFile does
        // not reach a load already asked for, and the worker reads no member of the manager.
        auto parse = [path, schemas, counter, folder = contentFolder_, read = readFile] {
            Parsed out;
            out.result = ParseInside(folder, path, *schemas, read);
            // Drawn after the parse, so the number tells when the read ended, not when it was
            // asked for.
            out.finished = counter->fetch_add(1);
            return out;
        };
        load.path = path;
        load.parse = parse;
        // While the file is not there, `parse` stays set, and that is the mark by which OnPhase
        // knows to ask again.
        if (!fileReady || fileReady(path))
            Launch(load);
    }
    loads_.push_back(std::move(load));
    return op;
}

void SceneManager::Launch(Load& load) {
    auto parse = std::move(load.parse);
    // A moved-from std::function has an unspecified state, so it is emptied by hand: an empty
    // `parse` means the read was launched.
    load.parse = nullptr;
    // Without threads (a browser) the file is read when the next frame looks. Where
    // std::async cannot start its thread, libc++ waits for it for ever instead of
    // throwing, so such a build never asks for one.
    if (kThreads) {
        try {
            load.parsed = std::async(std::launch::async, parse);
            return;
        } catch (const std::system_error&) {
        }
    }
    load.parsed = std::async(std::launch::deferred, parse);
}

SceneOperationPtr SceneManager::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneOperation>();
    op->buildIndex = buildIndex;
    Scene* s = world_.SceneByBuildIndex(buildIndex);
    op->scene = s;
    // The id is kept, not the pointer, because the scene may be gone by the time the unload is
    // served. -1 makes OnPhase report that there was nothing to unload.
    unloads_.push_back(Unload{op, s ? s->id() : -1});
    return op;
}

// Goes past the queue and does not ask fileReady. Finish handles the unknown index and the parse
// error alike, and Complete has already run when the caller receives the operation.
SceneOperationPtr SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<SceneOperation>();
    op->buildIndex = buildIndex;
    Load load{op, mode, {}, {}, {}, {}, {}};
    std::string path = ScenePath(buildIndex);
    ParseResult parsed;
    if (path.empty()) {
        parsed.error = contentFolder_ + "/build.json: no scene with build index " +
                       std::to_string(buildIndex) + " (the build has " +
                       std::to_string(sceneCountInBuildSettings()) + ")";
    } else {
        load.name = StemOf(path);
        parsed = ParseInside(contentFolder_, path, *FieldSchemas::Snapshot(), readFile);
    }
    Finish(load, parsed);
    Dispose(std::move(parsed));
    return op;
}

void SceneManager::OnPhase(World&, FramePhase phase) {
    if (phase != FramePhase::Input)
        return;

    // Swapped out first: a completion callback that asks for another unload adds it to the emptied
    // list, to be served next frame, and does not disturb this loop.
    std::vector<Unload> unloads;
    unloads.swap(unloads_);
    for (Unload& u : unloads) {
        Scene* s = u.sceneId >= 0 ? world_.SceneById(u.sceneId) : nullptr;
        if (!s) {
            std::string error =
                "no loaded scene with build index " + std::to_string(u.op->buildIndex) + " to unload";
            Log::Write(error);
            Complete(*u.op, error);
            continue;
        }
        world_.UnloadScene(s);
        u.op->scene = nullptr;
        Complete(*u.op, {});
    }

    // Take the finished loads out first: their hooks may ask for more.
    std::vector<Load> ready;
    for (auto it = loads_.begin(); it != loads_.end();) {
        if (it->parse && (!fileReady || fileReady(it->path)))
            Launch(*it);
        if (it->parse && lockstep)
            break; // a file still on its way holds back the loads asked after it
        // A deferred future answers `deferred`, not `timeout`, so it counts as done and get()
        // below runs the parse on this thread. In lockstep get() blocks until the worker has
        // ended.
        bool done = !it->parse &&
                    (lockstep || it->parsed.wait_for(std::chrono::seconds(0)) != std::future_status::timeout);
        if (done) {
            it->ready = it->parsed.get();
            ready.push_back(std::move(*it));
            it = loads_.erase(it);
        } else {
            ++it;
        }
    }
    // If A was asked first but B's read ended first, B holds 0 and A holds 1, so B is made first.
    // Lockstep keeps the order asked.
    if (!lockstep)
        std::stable_sort(ready.begin(), ready.end(),
                         [](const Load& a, const Load& b) { return a.ready.finished < b.ready.finished; });
    for (Load& l : ready) {
        // A failed parse falls through to Finish even when additive, since a build needs data to
        // work on.
        if (!lockstep && buildSecondsPerFrame > 0 && l.mode == LoadSceneMode::Additive &&
            l.ready.result.ok()) {
            StartBuild(l, std::move(l.ready.result));
            continue;
        }
        Finish(l, l.ready.result);
        Dispose(std::move(l.ready.result));
    }
    ContinueBuilds();
}

void SceneManager::StartBuild(Load& load, ParseResult&& parsed) {
    // No build index until it is made: no lookup by build index finds it half made.
    Build b;
    b.op = load.op;
    Scene* scene = world_.CreateScene(load.name, -1);
    b.sceneId = scene->id();
    InstantiateOptions options;
    options.scene = scene;
    // The build refers to the scene data without owning it. Moving `parsed` into `b` moves the
    // pointer and not the data, so the reference stays good as long as b.parsed is kept.
    b.build = std::make_unique<SceneBuild>(world_, *parsed.data, options, true);
    // What is left of the file's JSON tree goes now; the scene data once the scene is made.
    ParseResult rest;
    rest.document = std::move(parsed.document);
    Dispose(std::move(rest));
    b.parsed = std::move(parsed);
    builds_.push_back(std::move(b));
}

void SceneManager::ContinueBuilds() {
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    // The first pass ignores the budget, so the oldest build moves on every frame. With 0.004
    // seconds, a build that ends after 0.001 leaves about 0.003 for the next one.
    for (bool first = true; !builds_.empty(); first = false) {
        const double left =
            buildSecondsPerFrame - std::chrono::duration<double>(Clock::now() - begin).count();
        if (!first && left <= 0)
            return;
        Build& b = builds_.front();
        // Unfinished means its share is used up; later builds wait until this one leaves the
        // front.
        if (!b.build->Continue(std::max(left, 0.0)))
            return;
        // Off the queue before Complete calls back, so operationsInFlight no longer counts it
        // there.
        Build done = std::move(b);
        builds_.pop_front();
        const InstantiateResult& made = done.build->result();
        // Looked up anew by id, as the scene may have been unloaded between two frames.
        Scene* scene = world_.SceneById(done.sceneId);
        if (!made.ok()) {
            if (scene)
                world_.UnloadScene(scene);
            ReportError(made.error);
            Complete(*done.op, made.error);
        } else {
            world_.SetSceneBuildIndex(scene, done.op->buildIndex);
            done.op->scene = scene;
            Complete(*done.op, {});
        }
        // The build goes before the data it refers to.
        done.build.reset();
        Dispose(std::move(done.parsed));
    }
}

void SceneManager::Finish(Load& load, const ParseResult& parsed) {
    SceneOperation& op = *load.op;
    // Comes before any unloading: in Single mode a file with a fault leaves the present scenes as
    // they are.
    if (!parsed.ok()) {
        ReportError(parsed.error);
        Complete(op, parsed.error);
        return;
    }
    if (load.mode == LoadSceneMode::Single) {
        // Gathered first, so the walk over the world's list is over before the unloading starts.
        std::vector<Scene*> others;
        for (auto& s : world_.scenes())
            if (s.get() != world_.PersistentScene())
                others.push_back(s.get());
        for (Scene* s : others)
            world_.UnloadScene(s);
    }
    Scene* scene = world_.CreateScene(load.name, op.buildIndex);
    // Made active before its objects exist, so creation hooks that ask for the active scene get
    // this one.
    if (load.mode == LoadSceneMode::Single)
        world_.SetActiveScene(scene);
    InstantiateOptions options;
    options.scene = scene;
    InstantiateResult made = SceneInstantiator::Instantiate(world_, *parsed.data, options);
    if (!made.ok()) {
        world_.UnloadScene(scene);
        ReportError(made.error);
        Complete(op, made.error);
        return;
    }
    op.scene = scene;
    Complete(op, {});
}

// Callers set op.scene beforehand, since the callback may read it. The callback is taken out of
// the operation before the call, so it runs once and may itself set a new one.
void SceneManager::Complete(SceneOperation& op, std::string error) {
    op.error = std::move(error);
    op.progress = 1;
    op.isDone = true;
    if (op.completed) {
        auto call = std::move(op.completed);
        op.completed = nullptr;
        call();
    }
}

void SceneManager::ReportError(const std::string& error) {
    // Count and message are stored before the handler runs, so it can already read them.
    ++errorCount_;
    lastError_ = error;
    if (onError)
        onError(error);
    else
        Log::Write(error);
}

} // namespace sawfly

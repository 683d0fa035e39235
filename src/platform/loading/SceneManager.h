#pragma once
#include "platform/loading/SceneInstantiator.h"
#include "platform/loading/SceneParser.h"
#include "platform/scene/World.h"
#include "platform/time/Routine.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace sawfly {

// A scene load or unload in progress; done once `isDone` is set (on the main thread).
struct SceneOperation : AsyncOperation {
    int buildIndex = -1;
    Scene* scene = nullptr; // the loaded scene, once done
    std::string error;      // why it failed (file and JSON path); "" when it worked
    bool failed() const { return !error.empty(); }
};
using SceneOperationPtr = std::shared_ptr<SceneOperation>;

enum class LoadSceneMode {
    Single,   // the other scenes (but the one kept across unloads) are unloaded; the new one is active
    Additive, // beside the loaded scenes; the active scene stays
};

// Scenes of the build at run time. Files are read, parsed and checked on a worker thread;
// the objects are made on the main thread, in the input phase of a later frame, with the
// creation hooks of the whole scene together and start-up hooks before that frame's
// updates. Several loads may be in flight; they finish in the order they complete. A load
// that fails leaves nothing in the world; its operation is done with the error, which also
// goes to lastError() and to `onError`, or to the log while no `onError` is set (so that
// a caller who says the error itself does not see it twice).
//
// One of the world's systems: world.systems().Create<SceneManager>(world, folder).
class SceneManager final : public FrameSystem {
  public:
    using ErrorHandler = std::function<void(const std::string&)>;
    explicit SceneManager(World& world, std::string contentFolder = "content");
    // With `onError` set before the build list is read, so that its faults reach it too.
    SceneManager(World& world, std::string contentFolder, ErrorHandler onError);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The scene manager of the current world, or null.
    static SceneManager* Current();

    // Setting the folder reads its build.json again.
    void SetContentFolder(std::string folder);
    const std::string& contentFolder() const { return contentFolder_; }
    // Reads <content folder>/build.json; a fault is reported like a load error.
    bool ReadBuildSettings();
    void SetBuildScenes(std::vector<std::string> scenes) { scenes_ = std::move(scenes); }
    const std::vector<std::string>& buildScenes() const { return scenes_; }
    int sceneCountInBuildSettings() const { return static_cast<int>(scenes_.size()); }
    // File of a build index, or "" when the build has no such index.
    std::string ScenePath(int buildIndex) const;

    SceneOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    SceneOperationPtr LoadSceneAsync(int buildIndex, bool additive) {
        return LoadSceneAsync(buildIndex, additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
    }
    // Destroys the objects of the loaded scene with that build index in the next frame's
    // input phase (objects kept across unloads are elsewhere and stay).
    SceneOperationPtr UnloadSceneAsync(int buildIndex);
    // At once, on this thread (tools and tests); the operation comes back done.
    SceneOperationPtr LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    Scene* GetActiveScene() const { return world_.GetActiveScene(); }
    void SetActiveScene(Scene* s) { world_.SetActiveScene(s); }
    Scene* GetSceneByBuildIndex(int buildIndex) const { return world_.SceneByBuildIndex(buildIndex); }

    // When set, every load in flight is waited for in the next frame, so each finishes in
    // the frame after it was asked for, in the order asked: repeatable headless runs.
    bool lockstep = false;
    // Without lockstep, an additive load makes its objects over frames, at most this long in
    // each (a few objects at least), all switched off until the last is made; then the
    // stored active ones are switched on, and the operation is done. Loads are made one
    // after the other, in the order their files were read. 0: each is made whole in the
    // frame its file is read, as lockstep and single loads are.
    double buildSecondsPerFrame = 0.004;

    // Scene files that arrive later (a page fetches them as they are asked for): when set,
    // a load is read only once this says its file is there (or will never come, in which
    // case the read fails and names the file). Asked on the main thread, once a frame for
    // each load that waits; with `lockstep` the loads still finish in the order asked.
    std::function<bool(const std::string& path)> fileReady;

    // Load errors (and build list errors): called on the main thread with the message.
    ErrorHandler onError;
    // Reads a scene file's text, on the loading thread: "" when it was read, else why not.
    // Empty: the file is read as SceneParser::ParseFile reads it. Tests hold a load back
    // with it.
    using FileReader = std::function<std::string(const std::string& path, std::string& text)>;
    FileReader readFile;
    int errorCount() const { return errorCount_; }
    const std::string& lastError() const { return lastError_; }
    void ClearErrors() {
        errorCount_ = 0;
        lastError_.clear();
    }
    size_t operationsInFlight() const { return loads_.size() + unloads_.size() + builds_.size(); }

    void OnPhase(World& world, FramePhase phase) override;

  private:
    struct Parsed {
        ParseResult result;
        std::uint64_t finished = 0; // completion order
    };
    struct Load {
        SceneOperationPtr op;
        LoadSceneMode mode;
        std::string name;
        std::string path;
        std::future<Parsed> parsed;
        Parsed ready;
        std::function<Parsed()> parse; // set until its file is there and the read starts
    };
    struct Unload {
        SceneOperationPtr op;
        int sceneId = -1;
    };
    // A load whose file is read, its objects being made over frames.
    struct Build {
        SceneOperationPtr op;
        ParseResult parsed;
        int sceneId = -1;
        std::unique_ptr<SceneBuild> build;
    };

    // Starts the read of a load whose file is there (on a worker where there are threads).
    static void Launch(Load& load);
    void Finish(Load& load, const ParseResult& parsed);
    void StartBuild(Load& load, ParseResult&& parsed);
    // Makes the builds' objects for at most buildSecondsPerFrame, oldest build first.
    void ContinueBuilds();
    // Frees a parse result on a worker, off the frame; the destructor waits for them all.
    void Dispose(ParseResult&& parsed);
    void Complete(SceneOperation& op, std::string error);
    void ReportError(const std::string& error);

    World& world_;
    std::string contentFolder_;
    std::vector<std::string> scenes_;
    std::vector<Load> loads_;
    std::vector<Unload> unloads_;
    std::deque<Build> builds_;
    std::vector<std::future<void>> disposals_;
    std::shared_ptr<std::atomic<std::uint64_t>> finishedCounter_ =
        std::make_shared<std::atomic<std::uint64_t>>(0);
    int errorCount_ = 0;
    std::string lastError_;
};

} // namespace sawfly

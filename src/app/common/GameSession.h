#pragma once
#include "app/common/Autoplayer.h"
#include "app/common/ProgramOptions.h"

#include <filesystem>
#include <memory>
#include <string>

namespace sawfly {

class World;

// One run of the game: the world, its engine systems, the services and the main scene.
class GameSession {
public:
    explicit GameSession(const ProgramOptions& options);
    ~GameSession();

    // Sets up services and loads the main scene. False, with `error()` set, when the
    // installation is broken (a content file that cannot be loaded).
    bool Start();
    const std::string& error() const { return error_; }
    // A content file failed to load during play (a level scene, say).
    bool Failed() const;

    World& world() { return *world_; }
    void Frame(float deltaTime);
    // One line about the run: frames, game time, state, level.
    std::string Summary() const;

    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    ProgramOptions options_;
    std::unique_ptr<World> world_;
    Autoplayer autoplayer_;
    std::filesystem::path dataDir_;
    std::string error_;
};

} // namespace sawfly

#pragma once
#include "app/common/Autoplayer.h"
#include "app/common/GamepadPlayer.h"
#include "app/common/InputRecording.h"
#include "app/common/KeyboardPad.h"
#include "app/common/ProgramOptions.h"
#include "app/common/RunStats.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sawfly {

class World;

// Registers the engine's and the game's component types, once for the process.
void RegisterSessionComponents();

// One run of the game: the world, its engine systems, the services and the main scene,
// and what feeds its input (the player, the autoplayer or a recording) and records it.
class GameSession {
  public:
    explicit GameSession(const ProgramOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Plays `recording` back in place of live input; call before Start. Its seed wins.
    void SetReplay(Recording recording);
    // Plays from `pad` (the window's game controllers) beside the mouse and keys, unless a
    // recording or the autoplayer plays. Null: no pad.
    void SetGamepad(GamepadState* pad) { pad_ = pad; }
    // Plays from the keyboard as from a pad too (KeyboardPad), on the same terms.
    void SetKeyboard(bool on) { keyboard_ = on; }

    // Sets up services and loads the main scene. False, with `error()` set, when the
    // installation is broken (a content file that cannot be loaded) or the recording
    // cannot be written.
    // `attach` hears the new world before anything is set up in it (a window joins it
    // there, so the run starts with the window's screen).
    bool Start(const std::function<void(World&)>& attach = {});
    const std::string& error() const { return error_; }
    // Start failed on a value of the command line (a --level the content does not have).
    bool usageError() const { return usageError_; }
    // A content file failed to load during play (a level scene, say).
    bool Failed() const;

    World& world() { return *world_; }
    const World& world() const { return *world_; }
    // One frame. While replaying, the recorded time step replaces `deltaTime`.
    void Frame(float deltaTime);
    // Nothing more to play: the recording is used up, or the autoplayer's levels are done.
    bool Finished() const;
    // One line about the run: frames, game time, state, level.
    std::string Summary() const;
    // The game's state as one JSON object; written to --dump-state by WriteDump.
    std::string StateJson() const;
    bool WriteDump();
    // The HUD's visible texts, buttons and images, written to --dump-ui.
    bool WriteUiDump();
    // Ends the recording (the destructor does it too).
    void CloseRecording() { recorder_.Close(); }

    std::uint32_t seed() const { return seed_; }
    // What the run did (after Start).
    const RunStats& stats() const { return *stats_; }
    const Autoplayer& autoplayer() const { return autoplayer_; }
    Autoplayer& autoplayer() { return autoplayer_; }
    const GamepadPlayer& gamepadPlayer() const { return gamepadPlayer_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

  private:
    bool FeedFilter(const InputEvent& event);
    // Without anything drawn the screen is the recording's; otherwise the drawable's.
    bool SetsScreen() const {
        return options_.headless && options_.screenshot.empty() && options_.screenWidth == 0;
    }
    void FeedReplayFrame(const RecordedFrame& frame);
    bool SeedProgress(int levelCount);

    ProgramOptions options_;
    std::unique_ptr<World> world_;
    Autoplayer autoplayer_;
    GamepadPlayer gamepadPlayer_;
    GamepadState* pad_ = nullptr;
    bool keyboard_ = false;
    KeyboardPad keyboardPad_;
    GamepadState keys_;               // what the keyboard holds, as a pad
    std::unique_ptr<RunStats> stats_; // listens to the world's events, so made in it
    InputRecorder recorder_;
    std::optional<Recording> replay_;
    size_t replayFrame_ = 0;
    bool feedingReplay_ = false;
    std::uint32_t seed_ = 0;
    std::filesystem::path dataDir_;
    std::string error_;
    bool usageError_ = false;
};

} // namespace sawfly

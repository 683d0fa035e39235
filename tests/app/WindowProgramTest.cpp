// The program's window and screenshot runs, offscreen; the sanitizer build runs them too,
// so the teardown of a run that drew frames is checked along with its output.
#include "support/GlRequired.h"

#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using Outcome = CommandOutcome;

struct Scratch {
    // The object's address is added to the process id, so two Scratch objects alive at once in one
    // process get different folders.
    fs::path path = fs::temp_directory_path() / ("sawfly-window-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
    Scratch() { fs::create_directories(path); }
    ~Scratch() { fs::remove_all(path); }
};

const std::string kSawfly = std::string(SAWFLY_BINARY_DIR) + "/sawfly";

// True only if eight bytes can be read and the second to fourth spell PNG. A missing file or one
// shorter than eight bytes gives false.
bool IsPng(const fs::path& file) {
    FILE* f = fopen(file.c_str(), "rb");
    if (!f)
        return false;
    unsigned char sig[8] = {};
    size_t n = fread(sig, 1, 8, f);
    fclose(f);
    return n == 8 && sig[1] == 'P' && sig[2] == 'N' && sig[3] == 'G';
}

} // namespace

TEST(SawflyWindow, RunsFramesOffscreenAndExitsCleanly) {
    Scratch data;
    // The variables stand before the command, so they apply to the child alone and leave this
    // test's environment as it was.
    Outcome r = RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + kSawfly +
                           " --frames 30 --seed 3 --data-dir " + data.path.string());
    // Looked at before the exit status, so a machine that cannot open a window is handled by the
    // macro and not reported as a bad exit.
    if (r.output.find("cannot open a window") != std::string::npos)
        SAWFLY_WITHOUT_GL(r.output);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("sawfly: 30 frames"), std::string::npos) << r.output;
}

TEST(SawflyWindow, ScreenshotsFromTheWindowAndFromAHeadlessRunArePngFiles) {
    // The empty mode is the windowed run.
    for (const char* mode : {"", "--headless "}) {
        SCOPED_TRACE(mode);
        // Made anew for each mode, so the second run cannot pass on the first run's picture.
        Scratch data;
        fs::path shot = data.path / "shot.png";
        Outcome r = RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + kSawfly + " " + mode +
                               "--frames 5 --seed 3 --screenshot " + shot.string() + " --data-dir " +
                               data.path.string());
        // A headless run opens no window but still has to render the screenshot, so it has a
        // message of its own.
        if (r.output.find("cannot open a window") != std::string::npos ||
            r.output.find("cannot render the screenshot") != std::string::npos)
            SAWFLY_WITHOUT_GL(r.output);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(IsPng(shot)) << r.output;
    }
}

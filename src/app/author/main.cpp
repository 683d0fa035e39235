// sawfly-author: builds the level scenes with the game's own authoring operations.
#include "app/author/SceneAuthor.h"
#include "app/author/StagedFolder.h"
#include "app/common/ContentLocation.h"
#include "game/GameComponents.h"
#include "platform/io/ComponentRegistry.h"
#include "platform/io/RegularFile.h"
#include "platform/services/Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

using namespace sawfly;
namespace fs = std::filesystem;

namespace {

const char* kUsage = "usage: sawfly-author [--out DIR] [--check]\n"
                     "  --out DIR   content folder to write, replaced whole (default: the installed\n"
                     "              content beside the program, else the source tree's content/)\n"
                     "  --check     rebuild into a temporary folder and fail when the files differ\n";

// Gives a failed read a text of its own, so a file that cannot be read never compares equal to an
// empty one. ReadRegularFile reports success by returning an empty string.
std::string ReadAll(const fs::path& p) {
    std::string text;
    return ReadRegularFile(p.string(), text).empty() ? text : std::string("\x01missing");
}

} // namespace

// Exit status is 2 for a bad command line, 1 when a build, commit or check fails, and 0 otherwise.
int main(int argc, char** argv) {
    fs::path out = DefaultContentDir();
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (a == "--out") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                std::cerr << "sawfly-author: --out needs a folder\n" << kUsage;
                return 2;
            }
            // Steps past the value too, or the loop would take the folder name for an unknown
            // option.
            out = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "sawfly-author: unknown option: " << a << "\n" << kUsage;
            return 2;
        }
    }
    Log::SetQuiet(true);
    RegisterPlatformComponents();
    RegisterGameComponents();

    fs::path target = out;
    // With --check, Begin is never called, so this object only holds a path and its destructor has
    // nothing to remove.
    StagedFolder staged(out);
    if (!check) {
        if (!staged.Begin()) {
            std::cerr << "sawfly-author: " << staged.error() << "\n";
            return 1;
        }
        target = staged.staging();
    } else {
        // A private folder of our own, never one another user could have made first.
        std::string tmpl = (fs::temp_directory_path() / "sawfly-author-XXXXXX").string();
        // mkdtemp fills in the X's in place, hence the writable buffer; afterwards tmpl holds the
        // real folder name.
        if (!mkdtemp(tmpl.data())) {
            std::cerr << "sawfly-author: cannot make a temporary folder: " << std::strerror(errno) << "\n";
            return 1;
        }
        target = tmpl;
    }
    SceneAuthor author(target);
    // On failure the staging folder goes with the destructor of staged, while the temporary folder
    // of --check has no owner and must be removed by hand.
    if (!author.BuildAll(GameLevelRecipes())) {
        std::cerr << "sawfly-author: " << author.error() << "\n";
        if (check)
            fs::remove_all(target);
        return 1;
    }
    if (!check) {
        // Comes only after BuildAll has succeeded, so a failed build leaves the old content in
        // place.
        if (!staged.Commit()) {
            std::cerr << "sawfly-author: " << staged.error() << "\n";
            return 1;
        }
        std::cout << "sawfly-author: wrote " << author.written().size() << " files to " << out.string()
                  << "\n";
        return 0;
    }
    int differ = 0;
    // Paths in written() are relative, so the same one is looked up under both roots. The loop
    // goes on after a mismatch: two changed files give two lines and a single exit status of 1.
    for (const std::string& f : author.written())
        if (ReadAll(target / f) != ReadAll(out / f)) {
            std::cerr << "sawfly-author: " << (out / f).string() << " differs from a fresh build\n";
            ++differ;
        }
    // Removed before the result is looked at, so both outcomes clean up.
    fs::remove_all(target);
    if (differ) {
        std::cerr << "sawfly-author: run sawfly-author to rebuild the content\n";
        return 1;
    }
    std::cout << "sawfly-author: " << author.written().size() << " files match a fresh build\n";
    return 0;
}

// The game as a desktop program: installed into a temporary DESTDIR, and packaged as a
// .deb that is unpacked into a private dpkg root, as a player's machine would hold them.
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two tests drive the build's own install and packaging commands through the shell and judge them
// by exit status, printed output and the files left on disk. Both check against the list from
// ExpectedFiles, and both play the unpacked game through PlaysFromAnotherFolder, so a newly
// installed file is added in one place. The tests share just the constants below: each works in a
// TempDir of its own, which goes when the test ends, also after a failed ASSERT.
const std::string kBuild = SAWFLY_BINARY_DIR;
const std::string kAppId = SAWFLY_APP_ID;
const std::vector<int> kIconSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Not to be copied: the first copy destroyed would remove the folder under the other.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "sawfly-install-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
        // buffer. On failure path stays empty, which the tests check before they use it.
        if (mkdtemp(tmpl.data()))
            path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form keeps a filesystem error from being thrown out of a destructor.
        fs::remove_all(path, ec);
    }
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Width and height from a PNG's header; 0 when it is not one.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& p) {
    const std::string d = ReadAll(p);
    // The fields sit at fixed places: 8 bytes of signature, 4 of length, "IHDR" at 12, width at 16
    // and height at 20. The size check comes first so that the reads up to byte 23 stay inside the
    // string.
    if (d.size() < 24 || d.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || d.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // Big-endian: the bytes 00 00 01 00 give 0, 0, 1 and then 1 << 8 = 256. The cast keeps a byte
    // above 0x7f from being sign-extended where char is signed.
    auto be = [&](size_t at) {
        std::uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<unsigned char>(d[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

// The files every install holds, relative to its prefix.
std::vector<std::string> ExpectedFiles() {
    // No path starts with a slash: one test joins them to a prefix with operator/, which would
    // drop the prefix before an absolute path, and the other puts them after "./usr/".
    std::vector<std::string> files = {
        "bin/sawfly",
        "bin/sawfly-author",
        "share/sawfly/build.json",
        "share/sawfly/scenes/level1.json",
        "share/sawfly/scenes/level12.json",
        "share/sawfly/templates/Tile.json",
        "share/applications/" + kAppId + ".desktop",
        "share/metainfo/" + kAppId + ".metainfo.xml",
        "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
        "share/man/man6/sawfly.6.gz",
    };
    for (int s : kIconSizes)
        files.push_back("share/icons/hicolor/" + std::to_string(s) + "x" + std::to_string(s) + "/apps/" +
                        kAppId + ".png");
    return files;
}

// Runs the installed game from a folder of its own, without --content, and breaks its
// installed content to show that the run read that copy and no other.
void PlaysFromAnotherFolder(const fs::path& prefix, const fs::path& scratch) {
    // The data folder lies outside the prefix, so playing adds nothing to the tree that the
    // package test later expects to hold no files.
    const fs::path elsewhere = scratch / "elsewhere", data = scratch / "data";
    fs::create_directories(elsewhere);
    const std::string sawfly = (prefix / "bin/sawfly").string();
    const std::string run = "cd " + elsewhere.string() + " && " + sawfly +
                            " --headless --frames 30 --seed 2 --data-dir " + data.string();
    CommandOutcome played = RunCommand(run);
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find("level 1 (level1)"), std::string::npos) << played.output;
    EXPECT_TRUE(fs::exists(data / "prefs.db"));

    const fs::path build = prefix / "share/sawfly/build.json";
    const std::string kept = ReadAll(build);
    // The temporary stream closes at the end of the statement, so the broken text is on disk
    // before the game starts again.
    std::ofstream(build, std::ios::trunc) << "not json";
    CommandOutcome broken = RunCommand(run);
    EXPECT_NE(broken.status, 0) << broken.output;
    EXPECT_NE(broken.output.find(fs::canonical(build).string()), std::string::npos) << broken.output;
    // The installed author's --check later reads this same copy, so the exact bytes must come
    // back. The checks above are EXPECTs, so a failed one does not skip this.
    std::ofstream(build, std::ios::trunc | std::ios::binary) << kept;
}

} // namespace

TEST(Install, PutsEveryFileInItsPlaceAndTheValidatorsAcceptTheMenuEntryAndMetadata) {
    TempDir dest;
    ASSERT_FALSE(dest.path.empty());
    // CMake puts DESTDIR in front of the prefix: /usr/local/bin/sawfly lands under the temporary
    // folder, not in the machine's own /usr/local.
    CommandOutcome installed = RunCommand("DESTDIR=" + dest.path.string() + " " + SAWFLY_CMAKE_COMMAND +
                                          " --install " + kBuild + " --prefix /usr/local");
    ASSERT_EQ(installed.status, 0) << installed.output;
    const fs::path prefix = dest.path / "usr/local";
    for (const std::string& f : ExpectedFiles())
        EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
    for (int s : kIconSizes) {
        const std::string dim = std::to_string(s) + "x" + std::to_string(s);
        // A missing file or one that is not a PNG comes back as 0 by 0, which equals no listed
        // size.
        auto [w, h] = PngSize(prefix / "share/icons/hicolor" / dim / "apps" / (kAppId + ".png"));
        EXPECT_EQ(w, static_cast<std::uint32_t>(s)) << dim;
        EXPECT_EQ(h, static_cast<std::uint32_t>(s)) << dim;
    }
    EXPECT_NE(ReadAll(prefix / "share/icons/hicolor/scalable/apps" / (kAppId + ".svg")).find("<svg"),
              std::string::npos);

    CommandOutcome desktop = RunCommand("desktop-file-validate " +
                                        (prefix / "share/applications" / (kAppId + ".desktop")).string());
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    // The validator can print warnings and still exit with 0, so silence is asked for as well.
    EXPECT_EQ(desktop.output, "");
    CommandOutcome meta = RunCommand("appstreamcli validate --no-net " +
                                     (prefix / "share/metainfo" / (kAppId + ".metainfo.xml")).string());
    EXPECT_EQ(meta.status, 0) << meta.output;

    // The man page is the program's own --help, with the controls and files beside it.
    CommandOutcome man = RunCommand("gzip -dc " + (prefix / "share/man/man6/sawfly.6.gz").string());
    EXPECT_EQ(man.status, 0) << man.output;
    EXPECT_NE(man.output.find(".TH SAWFLY \"6\""), std::string::npos) << man.output;
    // The page's source writes a hyphen as \-, so --data-dir stands there as \-\-data\-dir; C++
    // doubles each backslash.
    for (const char* part : {"\\-\\-headless", "\\-\\-data\\-dir", "CONTROLS", "FILES"})
        EXPECT_NE(man.output.find(part), std::string::npos) << part;

    PlaysFromAnotherFolder(prefix, dest.path);
    // The installed author finds the installed content too, and it is what the recipes build.
    CommandOutcome check = RunCommand("cd " + dest.path.string() + " && " +
                                      (prefix / "bin/sawfly-author").string() + " --check");
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST(DebianPackage, HoldsTheInstalledFilesNeedsOnlyRuntimePackagesAndUnpacksRunsAndRemovesCleanly) {
    TempDir work;
    ASSERT_FALSE(work.path.empty());
    // gzip in place of the release's xz: the same files and control data, in a third of the time.
    CommandOutcome packed = RunCommand(std::string(SAWFLY_CPACK_COMMAND) + " --config " + kBuild +
                                       "/CPackConfig.cmake -G DEB -B " + work.path.string() +
                                       " -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip");
    ASSERT_EQ(packed.status, 0) << packed.output;
    std::string arch = RunCommand("dpkg --print-architecture").output;
    // "amd64\n" has its last other character at 4, so the erase starts at 5. Empty output gives
    // npos + 1, which is 0, and stays empty.
    arch.erase(arch.find_last_not_of("\n") + 1);
    const fs::path file = work.path / ("sawfly_" SAWFLY_VERSION "_" + arch + ".deb");
    ASSERT_TRUE(fs::exists(file)) << file << "\n" << packed.output;

    CommandOutcome listing = RunCommand("dpkg-deb -c " + file.string());
    ASSERT_EQ(listing.status, 0) << listing.output;
    // The space before and the newline after pin the whole path; without them bin/sawfly would be
    // found in bin/sawfly-author.
    for (const std::string& f : ExpectedFiles())
        EXPECT_NE(listing.output.find(" ./usr/" + f + "\n"), std::string::npos) << f;

    CommandOutcome depends = RunCommand("dpkg-deb -f " + file.string() + " Depends");
    ASSERT_EQ(depends.status, 0) << depends.output;
    std::vector<std::string> names;
    std::stringstream list(depends.output);
    for (std::string item; std::getline(list, item, ',');) {
        // From " libc6 (>= 2)" start is 1 and end is 6, which leaves "libc6". With no version
        // after the name, the newline or the end of the text closes it. A blank item has no start
        // and is skipped.
        const size_t start = item.find_first_not_of(" \n"), end = item.find_first_of(" (\n", start);
        if (start != std::string::npos)
            names.push_back(item.substr(start, end - start));
    }
    for (const char* needed : {"libsdl2-2.0-0", "libsqlite3-0", "libepoxy0", "fonts-dejavu-core", "libc6"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end())
            << needed << ": " << depends.output;
    for (const std::string& n : names) {
        EXPECT_EQ(n.find("-dev"), std::string::npos) << n;
        // Each names a package this machine has, since the game was built and runs here.
        CommandOutcome known = RunCommand("dpkg-query -W -f='${Status}' " + n);
        EXPECT_NE(known.output.find("install ok installed"), std::string::npos) << n << ": " << known.output;
    }

    // A private dpkg root: unpack, play, remove; dependencies are the machine's own.
    const fs::path root = work.path / "root";
    // With --root, dpkg keeps its database under that folder, so an empty one is laid out first;
    // the two empty files below say that no package is installed yet.
    for (const char* d : {"var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"})
        fs::create_directories(root / d);
    std::ofstream(root / "var/lib/dpkg/status");
    std::ofstream(root / "var/lib/dpkg/available");
    // The empty database knows none of the dependencies, so --force-depends lets the install go on
    // without them; --force-not-root allows an ordinary user, and the log is kept out of the
    // system's.
    const std::string dpkg =
        "dpkg --root=" + root.string() + " --force-not-root --force-depends --log=/dev/null ";
    CommandOutcome unpacked = RunCommand(dpkg + "-i " + file.string());
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
    PlaysFromAnotherFolder(root / "usr", work.path);
    CommandOutcome removed = RunCommand(dpkg + "--purge sawfly");
    EXPECT_EQ(removed.status, 0) << removed.output;
    std::vector<std::string> left;
    // The purge may remove usr itself, and the iterator throws on a missing folder. Empty folders
    // may stay; files and links may not.
    if (fs::exists(root / "usr"))
        for (const auto& e : fs::recursive_directory_iterator(root / "usr"))
            if (!e.is_directory())
                left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

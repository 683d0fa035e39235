/*
 * Checks on a small mounted file system that saving a scene's text either replaces the file
 * completely or leaves it as it was.
 */
#include "platform/loading/SceneWriter.h"

#include "platform/prefs/StoreFaults.h"
#include "platform/prefs/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace sawfly {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A write that cannot finish (here: the disk fills up) leaves the old file whole, and no
// temporary file behind.
TEST(SceneWriterSaveText, AFailedWriteLeavesTheOldFileWhole) {
    testing::TempDir dir;
    testing::SmallFileSystem small(dir / "small", 64 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small file system here: " << small.why();
    const fs::path file = dir / "small/level1.json";
    ASSERT_EQ(SceneWriter::SaveText(file.string(), "{\"objects\": []}\n"), "");
    EXPECT_EQ(Read(file), "{\"objects\": []}\n");

    // 200 KiB cannot fit into the 64 KiB file system, so this save has to fail while the file
    // already holds good text.
    std::string big(200 * 1024, ' ');
    std::string why = SceneWriter::SaveText(file.string(), big);
    EXPECT_NE(why.find(file.string() + ": write failed"), std::string::npos) << why;
    EXPECT_EQ(Read(file), "{\"objects\": []}\n");
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir / "small"))
        ++files;
    // Just level1.json; a leftover temporary file would make it two.
    EXPECT_EQ(files, 1);

    // Saving works again afterwards, so the failed attempt did not keep the space it had filled.
    ASSERT_EQ(SceneWriter::SaveText(file.string(), "{}\n"), "");
    EXPECT_EQ(Read(file), "{}\n");
    // A file swapped in for the old one brings its own permissions, so the result is checked to be
    // readable by other users.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::others_read);
}

} // namespace
} // namespace sawfly

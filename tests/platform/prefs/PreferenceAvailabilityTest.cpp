/*
 * Puts a store's file out of normal reach or gives it values it cannot return as they are, then
 * checks that the file keeps its contents and the run keeps its writes. Faults are a lock held
 * elsewhere, a newer layout, a full or read-only file system and numbers outside the range of the
 * asked type. Known values are usually written and the store closed first, then the fault is set
 * and a store opened on it, or the other way round for a lock taken during a run. Values read from
 * that store may come from memory, so what reached the file is shown by opening it again.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/prefs/StoreFaults.h"
#include "platform/prefs/TempDir.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

namespace sawfly {
namespace {

namespace fs = std::filesystem;
using testing::HeldLock;
using testing::SmallFileSystem;
using testing::TempDir;

// An absent or unreadable file gives an empty string, because nothing is copied from a stream that
// failed to open.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each name that contains the word adds 1, since the comparison yields a bool. A log moved along
// with its database would count too, so the tests here expect exactly 0.
int DamagedFiles(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().find("damaged") != std::string::npos;
    return n;
}

// The transaction and then the store are destroyed on return, so the file has no open store of
// this process when a test adds its fault. The assertion ends only this helper, not the calling
// test.
void MakeProgress(const fs::path& file, float score, int level) {
    auto store = PreferenceStore::Open(file);
    auto tx = store->BeginTransaction();
    store->SetFloat("CurrentScore", score);
    store->SetInt("CurrentLevel", level);
    ASSERT_TRUE(tx.Commit());
}

// Goes through a plain SQLite connection, which lets a test put in values and versions that the
// store's own setters would not write.
void RawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store held by another program is left alone; this run's writes wait in memory and
// land, after the reconnect handler, at the first write once the lock is gone.
struct LockedStore : ::testing::TestWithParam<bool> {};

TEST_P(LockedStore, IsLeftAloneAndTakesTheKeptWritesOnceFree) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    MakeProgress(file, 4242, 4);
    // Taken only after MakeProgress has closed its store, so the file already holds a score of
    // 4242 and level 4 when it becomes locked.
    auto lock = std::make_unique<HeldLock>(file, GetParam());
    // Read once the lock is held, so a change made by taking the lock is not counted as one made
    // by the store.
    const std::string before = ReadBytes(file);

    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->access(), PreferenceAccess::Unavailable);
    EXPECT_EQ(DamagedFiles(dir.path()), 0);
    EXPECT_EQ(ReadBytes(file), before);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("locked"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("left as it is"), std::string::npos) << log.lines()[0];

    // The key is in the file, but a store that cannot read the file reports it as missing instead
    // of waiting or failing.
    EXPECT_FALSE(store->HasKey("CurrentScore"));
    // Three kept writes with two outcomes: Theme is there for the handler to discard, while Camera
    // is set and then deleted, so the deletion must be what counts in memory and later in the
    // file.
    store->SetInt("Theme", 2);
    store->SetString("Camera", "Camera-Top");
    store->DeleteKey("Camera");
    EXPECT_EQ(store->GetInt("Theme"), 2);
    EXPECT_FALSE(store->HasKey("Camera"));
    EXPECT_EQ(ReadBytes(file), before);

    // The value -1 is never stored, so it would show that the handler did not run.
    float seenOnReconnect = -1;
    // The handler runs inside a later write and calls back into the same store, so the store must
    // allow reads and DiscardKept at that point. It captures locals by reference, which all
    // outlive the store's use of it.
    store->SetReconnectHandler([&] {
        seenOnReconnect = store->GetFloat("CurrentScore");
        store->DiscardKept("Theme");
    });
    lock->Release();
    store->SetInt("Skin", 1);
    EXPECT_EQ(store->access(), PreferenceAccess::ReadWrite);
    EXPECT_EQ(seenOnReconnect, 4242.f) << "the handler sees the file before the kept writes land";
    // Closes the store first, so the checks below read the file and not this run's memory.
    store.reset();

    auto again = PreferenceStore::Open(file);
    EXPECT_EQ(again->GetFloat("CurrentScore"), 4242.f);
    EXPECT_EQ(again->GetInt("CurrentLevel"), 4);
    EXPECT_EQ(again->GetInt("Skin"), 1);
    EXPECT_FALSE(again->HasKey("Theme")) << "discarded by the handler";
    EXPECT_FALSE(again->HasKey("Camera"));
    EXPECT_EQ(DamagedFiles(dir.path()), 0);
}

// Bool() runs the test with false and true, and the generator turns these into readable test
// names.
INSTANTIATE_TEST_SUITE_P(Locks, LockedStore, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "RollbackJournal" : "ExclusiveLog"; });

// Locked by another writer while in use: every write of the run, single or in a batch,
// waits in memory (reads see it) and lands once the lock is gone; none is dropped.
TEST(PreferenceStore, ALockTakenDuringARunKeepsEveryWriteUntilItLands) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    MakeProgress(file, 4242, 4);
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    // Shows that the store was writable before the lock, so what follows tests losing the file and
    // not failing to open it.
    ASSERT_EQ(store->access(), PreferenceAccess::ReadWrite);
    store->retryBusyMs = 10;
    HeldLock other(file, HeldLock::Writer{});
    store->SetInt("BattaryLevel", 3); // a card bought
    {
        auto tx = store->BeginTransaction(); // a level's save
        store->SetFloat("CurrentScore", 5000);
        store->SetInt("CurrentLevel", 5);
        EXPECT_FALSE(tx.Commit()) << "kept, not yet durable";
    }
    store->SetString("CameraType", "Camera-Top");
    store->SetInt("ThemeColor", 2);
    // This kept deletion is followed by a write of 1 to the same key after the release. The final
    // read expects 1, so the older deletion must not land on top of the newer value.
    store->DeleteKey("SkinColor");
    EXPECT_EQ(store->GetInt("BattaryLevel"), 3);
    EXPECT_EQ(store->GetFloat("CurrentScore"), 5000.f);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 5);
    EXPECT_EQ(store->GetString("CameraType"), "Camera-Top");
    EXPECT_EQ(log.Count("dropped"), 0u);
    // Five attempts were blocked by now: three single sets, one batch and one deletion. They share
    // one log line.
    EXPECT_EQ(log.Count("prefs: cannot write"), 1u) << "said once";

    other.Release();
    store->SetInt("SkinColor", 1);
    EXPECT_EQ(store->access(), PreferenceAccess::ReadWrite);
    store.reset();
    auto again = PreferenceStore::Open(file);
    EXPECT_EQ(again->GetInt("BattaryLevel"), 3);
    EXPECT_EQ(again->GetFloat("CurrentScore"), 5000.f);
    EXPECT_EQ(again->GetInt("CurrentLevel"), 5);
    EXPECT_EQ(again->GetString("CameraType"), "Camera-Top");
    EXPECT_EQ(again->GetInt("ThemeColor"), 2);
    EXPECT_EQ(again->GetInt("SkinColor"), 1);
    EXPECT_FALSE(again->HasKey("other"));
}

// At the end of a run the kept writes get a short, bounded wait for the lock; what still
// cannot be saved is said in one line.
TEST(PreferenceStore, AtTheEndKeptWritesWaitBrieflyThenTheLostOnesAreNamed) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    MakeProgress(file, 4242, 4);
    {
        auto store = PreferenceStore::Open(file);
        store->retryBusyMs = 10;
        HeldLock other(file, HeldLock::Writer{});
        store->SetInt("ThemeColor", 2);
        // The lock goes after about 150 ms, well inside the 3000 ms that Close may wait, so the
        // kept write has time to land.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            other.Release();
        });
        LogCapture log;
        store->Close(3000);
        // The thread uses the lock by reference, so it must end before the lock leaves this scope.
        release.join();
        EXPECT_EQ(log.Count("could not save"), 0u);
    }
    EXPECT_EQ(PreferenceStore::Open(file)->GetInt("ThemeColor"), 2);

    auto store = PreferenceStore::Open(file);
    store->retryBusyMs = 10;
    HeldLock other(file, HeldLock::Writer{});
    store->SetInt("SkinColor", 3);
    store->SetString("CameraType", "Camera-Top");
    LogCapture log;
    auto started = std::chrono::steady_clock::now();
    store->Close(300);
    // The lock is never released during this Close. The limit of 2 seconds leaves ample room above
    // the 300 ms wait for a slow machine, yet still catches a wait without end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    ASSERT_EQ(log.Count("could not save"), 1u);
    // CameraType is expected first although SkinColor was written first, so the order of the names
    // in this line is not the order of the writes.
    EXPECT_TRUE(log.Contains("prefs: could not save CameraType, SkinColor to " + file.string()))
        << log.lines()[0];
    store.reset();
    EXPECT_EQ(log.Count("could not save"), 1u) << "said once";
    other.Release();
    EXPECT_FALSE(PreferenceStore::Open(file)->HasKey("SkinColor"));
}

TEST(PreferenceStore, ANewerVersionsStoreIsReadButNeverWritten) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    MakeProgress(file, 5555, 3);
    // Raises the layout version above the one this store writes, while the table and its values
    // stay readable.
    RawSql(file, "PRAGMA user_version = 2;");
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->access(), PreferenceAccess::ReadOnly);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("newer version"), std::string::npos) << log.lines()[0];
    EXPECT_EQ(store->GetFloat("CurrentScore"), 5555.f);
    store->SetFloat("CurrentScore", 0);
    EXPECT_EQ(store->GetFloat("CurrentScore"), 0.f) << "this run sees its own writes";
    // Trying again cannot help here, since the version in the file has not changed, unlike a lock
    // that goes away.
    EXPECT_FALSE(store->Retry());
    store.reset();

    EXPECT_EQ(DamagedFiles(dir.path()), 0);
    sqlite3* db = nullptr;
    // A read-only SQLite connection looks at the row itself, so neither the store's memory nor its
    // handling of versions can hide a changed score.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'CurrentScore'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_double(st, 0), 5555.0);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(PreferenceStore, StoredNumbersOutOfRangeReadAsMissingOrInfinite) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    // Opening and closing a store creates the prefs table that the raw insert needs.
    PreferenceStore::Open(file).reset();
    // 1099511627776 is above the largest int, 2147483647, and -3000000000 is below the smallest,
    // -2147483648. 1e300 fits a double but is far beyond the largest float, about 3.4e38.
    RawSql(file, "INSERT INTO prefs VALUES ('big', 'int', 1099511627776), ('low', 'int', -3000000000),"
                 "('huge', 'float', 1e300), ('tiny', 'float', -1e300), ('text', 'float', 'abc');");
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetInt("big", 7), 7);
    EXPECT_EQ(store->GetInt("low"), 0);
    // One line for each of the two integers. The count is taken before the floats are read, so it
    // says nothing about them.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(store->GetFloat("huge"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("tiny"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->GetFloat("text"), 0.f);
}

// A full disk: the valid store is kept and read; writes fail with a log line and change
// nothing; once there is room the store takes writes again.
TEST(PreferenceStore, AFullDiskKeepsTheStoreAndItsValues) {
    TempDir dir;
    SmallFileSystem small(dir / "small", 256 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small file system here: " << small.why();
    const fs::path file = dir / "small/prefs.db";
    // The store must exist before the disk is filled, since this test is about keeping a valid
    // file and not about creating one.
    MakeProgress(file, 5555, 3);
    small.Fill();

    LogCapture log;
    {
        auto store = PreferenceStore::Open(file);
        EXPECT_EQ(DamagedFiles(dir / "small"), 0);
        EXPECT_TRUE(store->ReadFromFile()) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_EQ(store->GetFloat("CurrentScore"), 5555.f);
        EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
        auto tx = store->BeginTransaction();
        // 200 texts of 2000 characters make 400000 bytes, more than the 262144 given to the file
        // system, so the batch cannot fit.
        for (int i = 0; i < 200; ++i)
            store->SetString("bulk" + std::to_string(i), std::string(2000, 'x'));
        EXPECT_FALSE(tx.Commit());
    }
    EXPECT_GT(fs::file_size(file), 0u);
    small.Free();
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetFloat("CurrentScore"), 5555.f);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 3);
    store->SetInt("CurrentLevel", 4);
    // A second store reads the value while the first is still open, so the write has already
    // reached the file and does not depend on closing.
    EXPECT_EQ(PreferenceStore::Open(file)->GetInt("CurrentLevel"), 4);
}

// A store in a folder that turned read-only is read, never moved, and written again once
// the folder can be written.
TEST(PreferenceStore, AReadOnlyFolderKeepsTheStoreReadable) {
    TempDir dir;
    SmallFileSystem small(dir / "small", 256 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small file system here: " << small.why();
    const fs::path file = dir / "small/prefs.db";
    MakeProgress(file, 5555, 3);
    ASSERT_TRUE(small.SetReadOnly(true));
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->access(), PreferenceAccess::ReadOnly);
    EXPECT_EQ(store->GetFloat("CurrentScore"), 5555.f);
    EXPECT_EQ(DamagedFiles(dir / "small"), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("left as it is"), std::string::npos) << log.lines()[0];
    store->SetInt("CurrentLevel", 4);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 4);
    ASSERT_TRUE(small.SetReadOnly(false));
    // Retry alone must bring the kept level 4 into the file; no further write is made before the
    // store is closed.
    EXPECT_TRUE(store->Retry());
    store.reset();
    auto again = PreferenceStore::Open(file);
    EXPECT_EQ(again->GetInt("CurrentLevel"), 4);
    EXPECT_EQ(again->GetFloat("CurrentScore"), 5555.f);
}

// No store can be made on a full disk: play goes on from memory, nothing is moved, and the
// kept writes land once there is room.
TEST(PreferenceStore, AFreshStoreOnAFullDiskWaitsInMemory) {
    TempDir dir;
    SmallFileSystem small(dir / "small", 64 * 1024);
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small file system here: " << small.why();
    const fs::path file = dir / "small/prefs.db";
    // Filled before any store exists, so there is no file to read and access is Unavailable, not
    // ReadOnly as for an existing store in a read-only folder.
    small.Fill();
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->access(), PreferenceAccess::Unavailable);
    EXPECT_EQ(DamagedFiles(dir / "small"), 0);
    store->SetInt("CurrentLevel", 2);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 2);
    small.Free();
    EXPECT_TRUE(store->Retry());
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(file)->GetInt("CurrentLevel"), 2);
}

} // namespace
} // namespace sawfly

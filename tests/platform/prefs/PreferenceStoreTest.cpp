/*
 * Checks the store's ordinary contract and its recovery from damaged files. The first tests write
 * values, read them back and often reopen the file, covering types, defaults, deletion and awkward
 * keys. The later ones build a broken or foreign database, open a store on it and expect the old
 * bytes under a new name, one log line with the cause and a fresh store in the old place. A store
 * closes when it is destroyed, so helpers and temporaries release the file before the next step
 * touches it.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/prefs/TempDir.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace sawfly {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Binary mode keeps the bytes exact for comparison. A file that is not there gives an empty
// string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the whole content, so no tail of a longer earlier file remains. The stream is flushed
// and closed on return.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Spliced into a quoted SQL text, this would end the quote and drop the table. It serves both as a
// key and as a value.
const std::string kInjection = "x'); DROP TABLE prefs;--";

TEST(PreferenceStore, TypedValuesRoundTripAcrossRestart) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    const std::pair<std::string, int> ints[] = {{"zero", 0},
                                                {"neg", -1},
                                                {"min", std::numeric_limits<int>::min()},
                                                {"max", std::numeric_limits<int>::max()}};
    // Each float converts to a double and back without change, even the smallest denormal, so
    // exact equality is the right check after SQLite has held the value as a double.
    const std::pair<std::string, float> floats[] = {{"tenth", 0.1f},
                                                    {"half", -3.5f},
                                                    {"whole", 2.0f},
                                                    {"big", std::numeric_limits<float>::max()},
                                                    {"tiny", std::numeric_limits<float>::denorm_min()},
                                                    {"inf", std::numeric_limits<float>::infinity()},
                                                    {"-inf", -std::numeric_limits<float>::infinity()}};
    // The text with a zero byte is built with its length of 3, as a plain literal would end after
    // the first letter. "0123" would lose its leading zero if it were ever turned into a number.
    const std::pair<std::string, std::string> texts[] = {{"empty", ""},
                                                         {"quote", "O'Brien said \"hi\"; --"},
                                                         {"utf8", "h\xC3\xA9llo \xE2\x9C\x82"},
                                                         {"nul", std::string("a\0b", 3)},
                                                         {"long", std::string(100000, 'z')},
                                                         {"digits", "0123"},
                                                         {kInjection, kInjection}};
    {
        auto store = PreferenceStore::Open(file);
        for (auto& [k, v] : ints)
            store->SetInt("i." + k, v);
        for (auto& [k, v] : floats)
            store->SetFloat("f." + k, v);
        for (auto& [k, v] : texts)
            store->SetString("s." + k, v);
        // Kept out of the table because NaN is not equal to itself and EXPECT_EQ would fail.
        // SQLite turns a bound NaN into NULL, so this value needs its own handling to come back as
        // NaN.
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    }
    // Starts after the first store has closed, so an empty log speaks for the reopening alone. The
    // defaults 7 and "?" used below occur in none of the tables, so a lost key cannot pass as a
    // match.
    LogCapture log;
    auto store = PreferenceStore::Open(file);
    EXPECT_TRUE(log.lines().empty());
    for (auto& [k, v] : ints)
        EXPECT_EQ(store->GetInt("i." + k, 7), v) << k;
    for (auto& [k, v] : floats)
        EXPECT_EQ(store->GetFloat("f." + k, 7), v) << k;
    for (auto& [k, v] : texts)
        EXPECT_EQ(store->GetString("s." + k, "?"), v) << k;
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 7)));
    // Overwriting keeps one value per key.
    store->SetInt("i.max", 5);
    EXPECT_EQ(store->GetInt("i.max"), 5);
}

TEST(PreferenceStore, MissingKeysReadDefaults) {
    auto store = PreferenceStore::OpenInMemory();
    EXPECT_FALSE(store->HasKey("nope"));
    EXPECT_EQ(store->GetInt("nope"), 0);
    EXPECT_EQ(store->GetFloat("nope"), 0.f);
    EXPECT_EQ(store->GetString("nope"), "");
    EXPECT_EQ(store->GetInt("nope", 3), 3);
    EXPECT_EQ(store->GetFloat("nope", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("nope", "d"), "d");
}

// Each row stores one type; the other two getters must read it as missing.
TEST(PreferenceStore, ValueOfAnotherTypeReadsMissing) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("k", 42);
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", -1), 42);
    // The stored 42 is not converted to 42.0; the caller's default comes back, just as for a key
    // that does not exist.
    EXPECT_EQ(store->GetFloat("k", -1), -1.f);
    EXPECT_EQ(store->GetString("k", "d"), "d");

    // Setting the same key with another type replaces both value and type, so the integer is no
    // longer readable.
    store->SetFloat("k", 1.5f);
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetFloat("k", -1), 1.5f);
    EXPECT_EQ(store->GetString("k", "d"), "d");

    // Text that looks like a number stays text.
    store->SetString("k", "12");
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetFloat("k", -1), -1.f);
    EXPECT_EQ(store->GetString("k", "d"), "12");
    EXPECT_TRUE(store->HasKey("k"));
}

TEST(PreferenceStore, DeleteKeyAndDeleteAll) {
    auto store = PreferenceStore::OpenInMemory();
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3);
    store->DeleteKey("a");
    // Deleting a key that does not exist does nothing and raises no error.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    // The store must still take writes after DeleteAll, so clearing it leaves the table usable.
    store->SetInt("a", 4);
    EXPECT_EQ(store->GetInt("a"), 4);
}

// Keys and texts reach SQLite only as bound parameters: SQL in them is plain data.
TEST(PreferenceStore, KeysAndTextsAreBoundNotSpliced) {
    TempDir dir;
    auto store = PreferenceStore::Open(dir / "prefs.db");
    store->SetInt("other", 9);
    for (const std::string& key : {kInjection, std::string("'"), std::string("%"), std::string("a\0b", 3)}) {
        store->SetString(key, "v" + key);
        EXPECT_TRUE(store->HasKey(key));
        EXPECT_EQ(store->GetString(key), "v" + key);
        store->DeleteKey(key);
        EXPECT_FALSE(store->HasKey(key));
    }
    // Neither the LIKE wildcard nor a prefix matches another key.
    store->SetInt("a", 1);
    // If keys were cut at the zero byte, this one would become "a" and find the value just stored.
    EXPECT_FALSE(store->HasKey(std::string("a\0b", 3)));
    EXPECT_FALSE(store->HasKey("%"));
    EXPECT_EQ(store->GetInt("other"), 9);
    store.reset();
    EXPECT_EQ(PreferenceStore::Open(dir / "prefs.db")->GetInt("other"), 9);
}

TEST(PreferenceStore, OpenCreatesFolders) {
    TempDir dir;
    const fs::path file = dir / "a/b/c/prefs.db";
    // The temporary store lives until the end of the statement, so it is closed before the file is
    // checked and opened again.
    PreferenceStore::Open(file)->SetInt("x", 1);
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(PreferenceStore::Open(file)->GetInt("x"), 1);
}

// An empty file is a database with nothing in it yet, not a damaged one.
TEST(PreferenceStore, EmptyFileOpensAsFreshStore) {
    TempDir dir;
    WriteBytes(dir / "prefs.db", "");
    LogCapture log;
    auto store = PreferenceStore::Open(dir / "prefs.db");
    store->SetInt("x", 1);
    EXPECT_EQ(store->GetInt("x"), 1);
    EXPECT_TRUE(log.lines().empty());
    for (auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().string().find("damaged"), std::string::npos);
}

// Unlike a damaged file, which is moved aside, a path that cannot hold a file at all makes Open
// throw, and the caller gets no store.
TEST(PreferenceStore, NoUsableFileIsAHardError) {
    TempDir dir;
    WriteBytes(dir / "plain", "x");
    EXPECT_THROW(PreferenceStore::Open(dir / "plain/prefs.db"), std::runtime_error); // parent is a file
    fs::create_directories(dir / "prefs.db");
    EXPECT_THROW(PreferenceStore::Open(dir / "prefs.db"), std::runtime_error); // the path is a folder
}

// --- damaged files ---

void MakeStore(const fs::path& file, int keys) {
    auto store = PreferenceStore::Open(file);
    auto tx = store->BeginTransaction();
    // With 200 keys of 900 characters the texts alone take 180000 bytes, so the database spans
    // many pages and the cuts and scrambling below have real content to hit.
    for (int i = 0; i < keys; ++i)
        store->SetString("key" + std::to_string(i), std::string(900, 'a' + i % 26));
    tx.Commit();
}

// Uses SQLite directly, so a new file gets only what the SQL sets. An existing file is opened and
// altered in place.
void MakeForeignDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// One way to spoil a file, with a piece of the log line that opening it must produce. PrintTo
// makes test output show the name instead of raw bytes.
struct Damage {
    const char* name;
    const char* reason; // which check catches it
    void (*make)(const fs::path& file);
    friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

// The reasons tell the checks apart, so a row fails if its file is rejected for another cause. To
// add a row, give it a name of letters, digits and underscores, as it becomes part of the test
// name.
const Damage kDamages[] = {
    {"garbage", "not a database",
     [](const fs::path& f) { WriteBytes(f, std::string(5000, '\x5a') + "not a database"); }},
    {"short_garbage", "not a database", [](const fs::path& f) { WriteBytes(f, "SQLite"); }},
    {"truncated", "malformed",
     [](const fs::path& f) {
         MakeStore(f, 200);
         // The header still describes the full database, but half of its pages are gone.
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"header_only", "malformed",
     [](const fs::path& f) {
         MakeStore(f, 200);
         // A SQLite header is exactly 100 bytes, so the file is still recognised as a database but
         // has no content behind the header.
         fs::resize_file(f, 100);
     }},
    {"scrambled_pages", "integrity check",
     [](const fs::path& f) {
         MakeStore(f, 200);
         std::string bytes = ReadBytes(f);
         // Starts past the first 4096 bytes, so the header and the start of the schema survive and
         // the file still looks like a store. Every seventh byte is overwritten from its position:
         // byte 4096 becomes 0 and byte 4103 becomes 217.
         for (size_t i = 4096; i < bytes.size(); i += 7)
             bytes[i] = static_cast<char>(i * 31);
         WriteBytes(f, bytes);
     }},
    {"foreign_schema", "application id 0",
     [](const fs::path& f) { MakeForeignDatabase(f, "CREATE TABLE scores (name TEXT, points INTEGER);"); }},
    {"own_id_wrong_table", "no such column",
     [](const fs::path& f) {
         // Application id and layout version are those of a real store, so only looking for the
         // expected columns can reveal the wrong table.
         MakeForeignDatabase(f, "CREATE TABLE prefs (k TEXT, v TEXT); PRAGMA application_id = 1398228569;"
                                "PRAGMA user_version = 1;");
     }},
    {"older_layout", "layout version 0", [](const fs::path& f) {
         MakeStore(f, 1);
         // Opens the store just made and sets only its version back, leaving the table and
         // application id valid.
         MakeForeignDatabase(f, "PRAGMA user_version = 0;");
     }}};

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    GetParam().make(file);
    // Taken before the store opens the file, to prove later that the file moved aside is the same
    // to the last byte.
    const std::string damagedBytes = ReadBytes(file);

    LogCapture log;
    std::unique_ptr<PreferenceStore> store;
    ASSERT_NO_THROW(store = PreferenceStore::Open(file));

    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("prefs.db.damaged-") &&
            !e.path().string().ends_with("-wal"))
            aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    // Compared inside EXPECT_TRUE, so a mismatch does not print two large binary strings.
    EXPECT_TRUE(ReadBytes(aside[0]) == damagedBytes) << "the damaged file was changed";
    ASSERT_EQ(log.lines().size(), 1u);
    // The space after the path matters: the new name begins with the old path, so without it the
    // name of the moved file would match as well.
    EXPECT_NE(log.lines()[0].find(file.string() + " "), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().reason), std::string::npos) << log.lines()[0];
    EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);

    // The damaged stores built by MakeStore had this key, so finding it would mean old content was
    // carried over.
    EXPECT_FALSE(store->HasKey("key0"));
    store->SetInt("after", 5);
    store.reset();
    log.Clear();
    EXPECT_EQ(PreferenceStore::Open(file)->GetInt("after"), 5);
    EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// A stale log beside a damaged file never reaches the fresh store (SQLite drops it on close,
// or it is moved along); a second damage in the same second gets a name of its own.
TEST(PreferenceStore, StaleLogStaysOutAndDamagedNamesDoNotCollide) {
    TempDir dir;
    const fs::path file = dir / "prefs.db";
    for (int round = 0; round < 2; ++round) {
        // In the second round this overwrites the good store left by the first, so the same path
        // is damaged twice in quick succession.
        WriteBytes(file, std::string(10000, '\x01'));
        WriteBytes(dir / "prefs.db-wal", "stale log " + std::to_string(round));
        PreferenceStore::Open(file)->SetInt("r", round);
        // The store is already closed here. A log that is gone reads as an empty string and
        // passes; only the old text fails.
        EXPECT_FALSE(ReadBytes(dir / "prefs.db-wal").starts_with("stale log"));
    }
    std::set<std::string> damaged;
    for (auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("prefs.db.damaged-") && !name.ends_with("-wal"))
            damaged.insert(name);
    }
    ASSERT_EQ(damaged.size(), 2u);
    // The set is sorted, and a name with something added after the Z sorts behind the plain one.
    // So the first name ends in Z whether or not both rounds fell in the same second.
    EXPECT_TRUE(damaged.begin()->ends_with("Z")) << *damaged.begin();
    EXPECT_EQ(PreferenceStore::Open(file)->GetInt("r"), 1);
}

} // namespace
} // namespace sawfly

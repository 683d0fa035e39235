#include "platform/prefs/PreferenceStore.h"

#include "platform/services/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace sawfly {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours ('SWFY'); user_version is the layout of the table below.
constexpr int kApplicationId = 0x53574659;
constexpr int kSchemaVersion = 1;

// `value` has no declared type, so SQLite keeps each value as it was bound (an INTEGER,
// a REAL or a TEXT) and never converts one into another; `type` says which getter owns it.
constexpr const char* kCreateSchema = R"sql(
    CREATE TABLE prefs (
        key   TEXT PRIMARY KEY NOT NULL,
        type  TEXT NOT NULL CHECK (type IN ('int', 'float', 'text')),
        value
    ) WITHOUT ROWID;
)sql";

constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kText = "text";

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Resets a reused statement when the caller is done with its row.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        if (stmt) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
};

int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    // SQLITE_STATIC: every statement runs to completion before the view goes away.
    return sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool IsType(sqlite3_stmt* row, const char* type) {
    const unsigned char* t = sqlite3_column_text(row, 0);
    return t && std::string_view(reinterpret_cast<const char*>(t)) == type;
}

// Runs a statement that yields one row with one integer (or text) and returns it.
// Gives SQLITE_OK, or the error code with `error` set.
int QueryOne(sqlite3* db, const char* sql, std::string& out, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(raw);
        return rc;
    }
    Stmt s(raw);
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) {
        error = rc == SQLITE_DONE ? std::string("no result from ") + sql : sqlite3_errmsg(db);
        return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    }
    const unsigned char* text = sqlite3_column_text(s.get(), 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
}

// Faults of the file itself; everything else (busy, locked, full, read-only, I/O, cannot
// open, out of memory) is the file's surroundings and leaves it alone.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR: // a table or column not as ours
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
        return true;
    default:
        return false;
    }
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Moves a damaged store and its journal files out of the way; returns where it went.
fs::path MoveAside(const fs::path& file) {
    fs::path base = WithSuffix(file, ".damaged-" + UtcStamp());
    fs::path target = base;
    for (int n = 2; fs::exists(fs::symlink_status(target)); ++n)
        target = WithSuffix(base, "-" + std::to_string(n));
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        throw std::runtime_error("cannot move the damaged preference store " + file.string() + " aside to " +
                                 target.string() + ": " + ec.message());
    }
    // A write-ahead log or journal left beside the damaged file belongs to it: it must not be
    // replayed into the fresh store. The shared-memory index is rebuilt from the log anyway.
    for (const char* side : {"-wal", "-journal"}) {
        if (fs::exists(WithSuffix(file, side), ec))
            fs::rename(WithSuffix(file, side), WithSuffix(target, side), ec);
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    return target;
}

} // namespace

struct PreferenceStore::Statements {
    Stmt get, set, del, delAll, begin, commit, rollback;
};

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {}

PreferenceStore::~PreferenceStore() {
    Close(0);
    stmts_.reset();
    if (db_)
        sqlite3_close_v2(db_);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return Open(":memory:");
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& file) {
    const bool inMemory = file == ":memory:";
    if (!inMemory) {
        std::error_code ec;
        if (file.has_parent_path())
            fs::create_directories(file.parent_path(), ec);
        if (ec) {
            throw std::runtime_error("cannot create the folder " + file.parent_path().string() +
                                     " for the preference store: " + ec.message());
        }
        auto st = fs::status(file, ec);
        if (fs::exists(st) && !fs::is_regular_file(st)) {
            throw std::runtime_error("cannot open the preference store " + file.string() +
                                     ": it exists and is not a file");
        }
    }

    std::string reason;
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore(file));
    Opened opened = store->Connect(reason, 2000);
    if (opened == Opened::Ok)
        return store;
    if (inMemory)
        throw std::runtime_error("cannot open an in-memory preference store: " + reason);
    for (char& c : reason)
        if (c == '\n' || c == '\r')
            c = ' ';

    if (opened == Opened::Newer) {
        store->Disconnect();
        store->newer_ = true;
        std::string readReason;
        if (store->Connect(readReason, 2000, true) == Opened::Ok) {
            store->access_ = PreferenceAccess::ReadOnly;
            Log::Write("prefs: " + file.string() + " was written by a newer version (" + reason +
                       "); reading it as it is, and this run's changes will not be saved");
        } else {
            store->Disconnect();
            store->access_ = PreferenceAccess::Unavailable;
            Log::Write("prefs: " + file.string() + " was written by a newer version (" + reason +
                       ") and cannot be read (" + readReason +
                       "); it is left as it is, and this run's "
                       "changes will not be saved");
        }
        return store;
    }
    if (opened == Opened::Unavailable) {
        store->Disconnect();
        // A full disk or a read-only folder may still let the values be read.
        // Without room for its index a log-mode file opens only as a plain file, which is
        // sound while no log waits beside it and no other program holds it.
        std::string readReason;
        const int why = store->lastRc_ & 0xff;
        std::error_code ec;
        const bool logWaits =
            fs::exists(WithSuffix(file, "-wal"), ec) && fs::file_size(WithSuffix(file, "-wal"), ec) > 0;
        const bool held = why == SQLITE_BUSY || why == SQLITE_LOCKED;
        auto readable = [&](bool asPlainFile) {
            store->Disconnect();
            return store->Connect(readReason, 0, true, asPlainFile) == Opened::Ok;
        };
        if (!held && fs::exists(file) && (readable(false) || (!logWaits && readable(true)))) {
            store->access_ = PreferenceAccess::ReadOnly;
        } else {
            store->Disconnect();
            store->access_ = PreferenceAccess::Unavailable;
        }
        Log::Write("prefs: cannot write " + file.string() + " now (" + reason + "); it is left as it is, " +
                   (store->ReadFromFile() ? "its values are read, " : "") +
                   "play goes on from memory and the next save tries again");
        store->saidKeeping_ = true;
        store->lastFailure_ = reason;
        return store;
    }

    store.reset(); // closes the damaged file before it is moved
    fs::path aside = MoveAside(file);
    Log::Write("prefs: " + file.string() + " is not a readable preference store (" + reason +
               "); moved it to " + aside.string() + " and started a fresh one");

    store = std::unique_ptr<PreferenceStore>(new PreferenceStore(file));
    opened = store->Connect(reason, 2000);
    if (opened == Opened::Ok)
        return store;
    store->Disconnect();
    store->access_ = PreferenceAccess::Unavailable;
    Log::Write("prefs: cannot create a fresh store at " + file.string() + " (" + reason +
               "); play goes on from memory and the next save tries again");
    store->saidKeeping_ = true;
    store->lastFailure_ = reason;
    return store;
}

void PreferenceStore::Disconnect() {
    stmts_.reset();
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

PreferenceStore::Opened PreferenceStore::Connect(std::string& reason, int busyMs, bool readOnly,
                                                 bool asPlainFile) {
    int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX
                         : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    std::string name = file_.string();
    if (asPlainFile) {
        flags |= SQLITE_OPEN_URI;
        std::string uri = "file:";
        for (unsigned char c : name) {
            if (c == '%' || c == '?' || c == '#' || c < 0x20) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                uri += hex;
            } else {
                uri += static_cast<char>(c);
            }
        }
        name = uri + "?immutable=1";
    }
    lastRc_ = SQLITE_OK;
    if (int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
        lastRc_ = rc;
        reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyMs);
    auto failed = [&](int rc) {
        lastRc_ = rc;
        return IsDamage(rc) ? Opened::Damaged : Opened::Unavailable;
    };

    // Garbage bytes fail here (SQLITE_NOTADB), a truncated or scrambled file in the check.
    std::string check;
    if (int rc = QueryOne(db_, "PRAGMA quick_check", check, reason); rc != SQLITE_OK)
        return failed(rc);
    if (check != "ok") {
        reason = "integrity check: " + check;
        return Opened::Damaged;
    }
    std::string appId, version, tables;
    for (auto [sql, out] :
         {std::pair{"PRAGMA application_id", &appId}, std::pair{"PRAGMA user_version", &version},
          std::pair{"SELECT count(*) FROM sqlite_schema", &tables}}) {
        if (int rc = QueryOne(db_, sql, *out, reason); rc != SQLITE_OK)
            return failed(rc);
    }
    const bool fresh = tables == "0" && appId == "0";
    if (!fresh && appId != std::to_string(kApplicationId)) {
        reason = "not a preference store: application id " + appId;
        return Opened::Damaged;
    }
    if (!fresh && version != std::to_string(kSchemaVersion)) {
        reason = "layout version " + version;
        if (!readOnly && std::atoll(version.c_str()) > kSchemaVersion)
            return Opened::Newer;
        if (!readOnly) {
            reason = "unknown " + reason;
            return Opened::Damaged;
        }
    }
    if (readOnly)
        return Prepare(reason) ? Opened::Ok : failed(sqlite3_errcode(db_));

    char* err = nullptr;
    if (int rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, &err); rc != SQLITE_OK) {
        reason = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        return failed(rc);
    }
    if (fresh) {
        std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                          "PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
        if (int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err); rc != SQLITE_OK) {
            reason = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            // Nothing of ours was there to damage: a fresh store that cannot be made now
            // (a full disk, a lock) is tried again later.
            return Opened::Unavailable;
        }
    }
    // Preparing against the table is the last check of its layout.
    if (!Prepare(reason))
        return failed(sqlite3_errcode(db_));

    // Write-ahead log with synchronous=FULL: a commit appends its pages to the -wal file and
    // fsyncs it once before returning, so it survives a crash or power loss. A rollback
    // journal is as safe but syncs the journal, the database and the journal's removal on
    // every commit, about three times the cost for the single small writes the game makes.
    // (An in-memory store answers "memory" and keeps it.) Where the log cannot be made (a
    // full disk) the store stays in its journal mode, which is as durable.
    std::string mode, ignored;
    QueryOne(db_, "PRAGMA journal_mode = WAL", mode, ignored);
    return Opened::Ok;
}

bool PreferenceStore::Retry() {
    if (access_ == PreferenceAccess::ReadWrite || newer_ || depth_ > 0)
        return access_ == PreferenceAccess::ReadWrite;
    // The connection that reads (if any) stays until a writable one is made.
    sqlite3* reading = std::exchange(db_, nullptr);
    std::unique_ptr<Statements> readingStmts = std::move(stmts_);
    std::string reason;
    bool writable = Connect(reason, retryBusyMs) == Opened::Ok;
    // Reading is not writing: another program's write lock shows only when a write begins.
    if (writable) {
        char* err = nullptr;
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, &err) != SQLITE_OK) {
            reason = err ? err : sqlite3_errmsg(db_);
            writable = false;
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_free(err);
    }
    if (!writable) {
        Disconnect(); // a file found damaged now is still left alone until the next start
        db_ = reading;
        stmts_ = std::move(readingStmts);
        lastFailure_ = reason;
        return false;
    }
    readingStmts.reset();
    if (reading)
        sqlite3_close_v2(reading);
    sqlite3_busy_timeout(db_, 2000);
    access_ = PreferenceAccess::ReadWrite;
    if (onReconnect_)
        onReconnect_();
    LandKept();
    if (access_ != PreferenceAccess::ReadWrite)
        return false; // refused again: the writes wait on in memory
    if (std::exchange(saidKeeping_, false))
        Log::Write("prefs: " + file_.string() + " can be written again; saved the changes kept meanwhile");
    return true;
}

void PreferenceStore::StartKeeping() {
    if (access_ != PreferenceAccess::ReadWrite)
        return;
    // The connection stays for reading; writes wait in memory until a retry lands them.
    access_ = PreferenceAccess::ReadOnly;
    if (std::exchange(saidKeeping_, true))
        return;
    Log::Write("prefs: cannot write " + file_.string() + " now (" + lastFailure_ +
               "); its values are read, play goes on from memory and the next save tries again");
}

void PreferenceStore::Close(int waitMs) {
    if (newer_ || depth_ > 0 || (kept_.empty() && !keptDeleteAll_))
        return;
    if (waitMs > 0) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        const int busy = retryBusyMs;
        while (!Retry()) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                break;
            retryBusyMs = static_cast<int>(std::min<long long>(left, 100));
            // Some refusals come at once (a read-only folder): no busy loop on them.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 20)));
        }
        retryBusyMs = busy;
    }
    if (kept_.empty() && !keptDeleteAll_)
        return;
    std::string what = keptDeleteAll_ ? "the deletion of every key" : "";
    size_t named = 0;
    for (const auto& [key, _] : kept_) {
        if (named == 8) {
            what += ", and " + std::to_string(kept_.size() - named) + " more";
            break;
        }
        what += (what.empty() ? "" : ", ") + key;
        ++named;
    }
    Log::Write("prefs: could not save " + what + " to " + file_.string() + " before the end" +
               (lastFailure_.empty() ? "" : " (" + lastFailure_ + ")") + "; they are lost");
    kept_.clear();
    keptDeleteAll_ = false;
}

void PreferenceStore::LandKept() {
    auto kept = std::exchange(kept_, {});
    const bool deleteAll = std::exchange(keptDeleteAll_, false);
    if (kept.empty() && !deleteAll)
        return;
    // One batch: when the file refuses it, the batch (and so every write) is kept again.
    auto tx = BeginTransaction();
    if (deleteAll)
        DeleteAll();
    for (const auto& [key, v] : kept) {
        if (!v.type)
            DeleteKey(key);
        else if (v.type == std::string_view(kInt))
            SetInt(key, static_cast<int>(v.i));
        else if (v.type == std::string_view(kFloat))
            SetFloat(key, static_cast<float>(v.f));
        else
            SetString(key, v.text);
    }
    tx.Commit();
}

const PreferenceStore::Kept* PreferenceStore::FindKept(std::string_view key) const {
    auto it = kept_.find(key);
    return it == kept_.end() ? nullptr : &it->second;
}

void PreferenceStore::Keep(std::string_view key, Kept value) {
    kept_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::DiscardKept(std::string_view key) {
    if (auto it = kept_.find(key); it != kept_.end())
        kept_.erase(it);
}

bool PreferenceStore::Prepare(std::string& reason) {
    auto st = std::make_unique<Statements>();
    auto prep = [&](Stmt& out, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            sqlite3_finalize(raw);
            return false;
        }
        out.reset(raw);
        return true;
    };
    if (!prep(st->get, "SELECT type, value FROM prefs WHERE key = ?1") ||
        !prep(st->set, "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value") ||
        !prep(st->del, "DELETE FROM prefs WHERE key = ?1") || !prep(st->delAll, "DELETE FROM prefs") ||
        !prep(st->begin, "BEGIN IMMEDIATE") || !prep(st->commit, "COMMIT") ||
        !prep(st->rollback, "ROLLBACK")) {
        return false;
    }
    stmts_ = std::move(st);
    return true;
}

void PreferenceStore::LogError(const char* what) const {
    Log::Write(std::string("prefs: ") + what + " failed in " + file_.string() + ": " + sqlite3_errmsg(db_));
}

sqlite3_stmt* PreferenceStore::Find(std::string_view key) {
    if (!stmts_ || (Keeping() && keptDeleteAll_))
        return nullptr;
    sqlite3_stmt* s = stmts_->get.get();
    BindText(s, 1, key);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return s;
    if (rc != SQLITE_DONE)
        LogError("reading a key");
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return nullptr;
}

bool PreferenceStore::HasKey(std::string_view key) {
    if (const Kept* k = Keeping() ? FindKept(key) : nullptr)
        return k->type != nullptr;
    sqlite3_stmt* row = Find(key);
    ResetOnExit done{row};
    return row != nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int def) {
    if (const Kept* k = Keeping() ? FindKept(key) : nullptr)
        return k->type == std::string_view(kInt) ? static_cast<int>(k->i) : def;
    sqlite3_stmt* row = Find(key);
    ResetOnExit done{row};
    if (!row || !IsType(row, kInt))
        return def;
    sqlite3_int64 v = sqlite3_column_int64(row, 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        Log::Write("prefs: " + std::string(key) + " holds " + std::to_string(v) +
                   ", out of range for a whole number; reading it as missing");
        return def;
    }
    return static_cast<int>(v);
}

float PreferenceStore::GetFloat(std::string_view key, float def) {
    if (const Kept* k = Keeping() ? FindKept(key) : nullptr)
        return k->type == std::string_view(kFloat) ? static_cast<float>(k->f) : def;
    sqlite3_stmt* row = Find(key);
    ResetOnExit done{row};
    if (!row || !IsType(row, kFloat))
        return def;
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(row, 1) == SQLITE_NULL)
        return std::numeric_limits<float>::quiet_NaN();
    double v = sqlite3_column_double(row, 1);
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
        return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

std::string PreferenceStore::GetString(std::string_view key, std::string def) {
    if (const Kept* k = Keeping() ? FindKept(key) : nullptr)
        return k->type == std::string_view(kText) ? k->text : def;
    sqlite3_stmt* row = Find(key);
    ResetOnExit done{row};
    if (!row || !IsType(row, kText))
        return def;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 1))) : std::string();
}

bool PreferenceStore::Step(sqlite3_stmt* stmt) {
    ResetOnExit done{stmt};
    if (sqlite3_step(stmt) == SQLITE_DONE)
        return true;
    lastFailure_ = sqlite3_errmsg(db_);
    return false;
}

bool PreferenceStore::Run(sqlite3_stmt* stmt, const char* what) {
    if (Step(stmt))
        return true;
    LogError(what);
    return false;
}

void PreferenceStore::Write(std::string_view key, Kept value) {
    if (depth_ > 0) {
        batch_.push_back(BatchWrite{std::string(key), value, false});
        if (!sqlTxOpen_ || doomed_)
            return; // the batch will not land as it is
    }
    sqlite3_stmt* s = value.type ? stmts_->set.get() : stmts_->del.get();
    BindText(s, 1, key);
    if (value.type) {
        sqlite3_bind_text(s, 2, value.type, -1, SQLITE_STATIC);
        if (value.type == std::string_view(kInt))
            sqlite3_bind_int64(s, 3, value.i);
        else if (value.type == std::string_view(kFloat))
            sqlite3_bind_double(s, 3, value.f);
        else
            BindText(s, 3, value.text);
    }
    if (Step(s))
        return;
    if (depth_ > 0) {
        doomed_ = true;
        batchFailed_ = true;
        return;
    }
    Keep(key, std::move(value));
    StartKeeping();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (depth_ == 0)
        Retry();
    if (Keeping())
        return Keep(key, Kept{kInt, value, 0, {}});
    Write(key, Kept{kInt, value, 0, {}});
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (depth_ == 0)
        Retry();
    if (Keeping())
        return Keep(key, Kept{kFloat, 0, value, {}});
    Write(key, Kept{kFloat, 0, value, {}});
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (depth_ == 0)
        Retry();
    if (Keeping())
        return Keep(key, Kept{kText, 0, 0, std::string(value)});
    Write(key, Kept{kText, 0, 0, std::string(value)});
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (depth_ == 0)
        Retry();
    if (Keeping())
        return Keep(key, Kept{});
    Write(key, Kept{});
}

void PreferenceStore::DeleteAll() {
    if (depth_ == 0)
        Retry();
    auto keepDeleteAll = [this] {
        kept_.clear();
        keptDeleteAll_ = true;
    };
    if (Keeping())
        return keepDeleteAll();
    if (depth_ > 0) {
        batch_.push_back(BatchWrite{{}, {}, true});
        if (!sqlTxOpen_ || doomed_)
            return;
    }
    if (Step(stmts_->delAll.get()))
        return;
    if (depth_ > 0) {
        doomed_ = true;
        batchFailed_ = true;
        return;
    }
    keepDeleteAll();
    StartKeeping();
}

PreferenceTransaction PreferenceStore::BeginTransaction() {
    if (depth_ == 0)
        Retry();
    if (Keeping()) {
        ++depth_; // a batch kept in memory: its writes wait with the others
        return PreferenceTransaction(this);
    }
    if (depth_++ == 0) {
        doomed_ = batchFailed_ = abandoned_ = false;
        batch_.clear();
        sqlTxOpen_ = Step(stmts_->begin.get());
        if (!sqlTxOpen_)
            StartKeeping(); // the batch's writes wait in memory
    }
    return PreferenceTransaction(this);
}

bool PreferenceStore::EndTransaction(bool commit) {
    if (Keeping() && !sqlTxOpen_) {
        --depth_;
        return false; // not durable: kept in memory
    }
    if (!commit) {
        doomed_ = true;
        abandoned_ = true;
    }
    if (--depth_ > 0)
        return commit;

    sqlTxOpen_ = false;
    const bool doomed = std::exchange(doomed_, false);
    const bool failed = std::exchange(batchFailed_, false);
    const bool abandoned = std::exchange(abandoned_, false);
    std::vector<BatchWrite> batch = std::exchange(batch_, {});
    if (!doomed && Step(stmts_->commit.get()))
        return true;
    const bool refused = failed || !doomed; // a write, or the commit itself, failed
    // SQLite may already have rolled back on its own (a full disk, an I/O error).
    if (!sqlite3_get_autocommit(db_))
        Run(stmts_->rollback.get(), "rolling back a transaction");
    if (commit && refused && !abandoned) {
        // The file refused the batch, not its caller: the whole batch waits in memory.
        for (BatchWrite& w : batch) {
            if (w.all) {
                kept_.clear();
                keptDeleteAll_ = true;
            } else {
                Keep(w.key, std::move(w.value));
            }
        }
        StartKeeping();
        return false;
    }
    if (commit && doomed)
        Log::Write("prefs: a transaction on " + file_.string() +
                   " rolled back: a write in it failed or a joined part was not committed");
    return false;
}

} // namespace sawfly

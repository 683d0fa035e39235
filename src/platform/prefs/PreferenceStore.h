#pragma once
#include "platform/prefs/PreferenceTransaction.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sawfly {

// Typed key-value preferences (int, 32-bit float, text) in one SQLite file.
// A missing key reads as the default; a key stored under another type reads as missing
// for the other getters. Every write outside a transaction is durable when it returns,
// a transaction's writes when its Commit returns. Errors during play (a full disk, a file
// locked by another process) are logged and the call reads the default or is skipped.
// Main thread only.
//
// Only a file that is not a readable store (not a database, corrupt, another program's) is
// ever moved aside. A store that cannot be used now (locked, busy, full, read-only,
// unopenable) is left exactly as it is: the store opens Unavailable, reads give the values
// written in this run or the defaults, writes are kept in memory, and the next write (or
// Retry) tries the file again. When that works, the reconnect handler runs first (it sees
// the file's values and may drop kept writes), then the kept writes land. A store written by
// a newer version opens ReadOnly: its values are read, this run's writes stay in memory.
// A write that fails later in the run (another program took the lock, the disk filled up)
// is kept the same way, and with it every write of its batch: the store turns ReadOnly with
// one log line, and nothing the game wrote is dropped while the run lasts. Close, at the end
// of a run, waits a bounded time for kept writes to land and names in one line those that
// could not.
enum class PreferenceAccess {
    ReadWrite,
    ReadOnly,
    Unavailable,
};

class PreferenceStore {
  public:
    using Transaction = PreferenceTransaction;

    // Opens `file`, creating its folders and a fresh store as needed. A file that is not
    // a readable store is moved aside (`<file>.damaged-<UTC time>`) with one log line and
    // a fresh store takes its place; one that cannot be used yet opens Unavailable, and one
    // of a newer layout ReadOnly, each with one log line saying why. ":memory:" opens a
    // store that lives in memory. Throws std::runtime_error only when the path cannot hold
    // a store at all (its folder cannot be made, or it is not a file) or a damaged file
    // cannot be moved aside.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key);
    int GetInt(std::string_view key, int def = 0);
    float GetFloat(std::string_view key, float def = 0);
    std::string GetString(std::string_view key, std::string def = "");

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    [[nodiscard]] PreferenceTransaction BeginTransaction();
    bool InTransaction() const { return depth_ > 0; }

    // The file behind the store (":memory:" for one in memory).
    const std::filesystem::path& file() const { return file_; }

    PreferenceAccess access() const { return access_; }
    // True once the file's values are what reads see (ReadWrite or ReadOnly).
    bool ReadFromFile() const { return access_ != PreferenceAccess::Unavailable; }
    // An Unavailable store tries its file again; true when it is ReadWrite now.
    bool Retry();
    // Called once the file can be used again, before the writes kept meanwhile land.
    void SetReconnectHandler(std::function<void()> handler) { onReconnect_ = std::move(handler); }
    // Forgets a write kept in memory, so it does not land when the file comes back.
    void DiscardKept(std::string_view key);
    // Busy wait of a retry, in milliseconds (opening waits 2000).
    int retryBusyMs = 100;
    // The end of a run: tries to land the kept writes for up to `waitMs`, then says in one
    // line which writes could not be saved and forgets them. The destructor does the same
    // without waiting (and without landing: the reconnect handler's owner may be gone).
    void Close(int waitMs);

  private:
    friend class PreferenceTransaction;
    struct Statements;
    struct Kept {
        const char* type = nullptr; // nullptr: deleted
        long long i = 0;
        double f = 0;
        std::string text;
    };
    // A write of the open batch, kept until it commits so that a batch the file refuses
    // can wait in memory.
    struct BatchWrite {
        std::string key;
        Kept value;
        bool all = false; // DeleteAll
    };
    enum class Opened { Ok, Damaged, Unavailable, Newer };

    explicit PreferenceStore(std::filesystem::path file);
    Opened Connect(std::string& reason, int busyMs, bool readOnly = false, bool asPlainFile = false);
    void Disconnect();
    bool Keeping() const { return access_ != PreferenceAccess::ReadWrite; }
    const Kept* FindKept(std::string_view key) const;
    void Keep(std::string_view key, Kept value);
    void LandKept();
    bool Prepare(std::string& reason);
    sqlite3_stmt* Find(std::string_view key);
    void Write(std::string_view key, Kept value);
    void WriteAll(Kept deleted); // DeleteAll
    // The file refused a write: from now on writes wait in memory.
    void StartKeeping();
    // Runs a statement to its end; false, with lastFailure_, when it fails.
    bool Step(sqlite3_stmt* stmt);
    bool Run(sqlite3_stmt* stmt, const char* what); // Step, and a log line when it fails
    bool EndTransaction(bool commit);
    void LogError(const char* what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    int depth_ = 0;          // open transactions, joined ones included
    bool doomed_ = false;    // the open batch will roll back
    bool sqlTxOpen_ = false; // the open batch has a SQL transaction behind it
    PreferenceAccess access_ = PreferenceAccess::ReadWrite;
    int lastRc_ = 0;                                // result of the last failed step of Connect
    bool newer_ = false;                            // written by a newer version: never written here
    std::map<std::string, Kept, std::less<>> kept_; // writes waiting for the file
    bool keptDeleteAll_ = false;
    std::vector<BatchWrite> batch_; // writes of the open batch
    bool batchFailed_ = false;      // a statement of the open batch failed
    bool abandoned_ = false;        // a part of the open batch was rolled back by its caller
    bool saidKeeping_ = false;      // the log says writes are waiting in memory
    std::string lastFailure_;       // why the file last refused a write
    std::function<void()> onReconnect_;
};

} // namespace sawfly

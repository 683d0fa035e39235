#pragma once
#include "platform/prefs/PreferenceTransaction.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace sawfly {

// Typed key-value preferences (int, 32-bit float, text) in one SQLite file.
// A missing key reads as the default; a key stored under another type reads as missing
// for the other getters. Every write outside a transaction is durable when it returns,
// a transaction's writes when its Commit returns. Errors during play (a full disk, a file
// locked by another process) are logged and the call reads the default or is skipped.
// Main thread only.
class PreferenceStore {
  public:
    using Transaction = PreferenceTransaction;

    // Opens `file`, creating its folders and a fresh store as needed. A file that is not
    // a readable store is moved aside (`<file>.damaged-<UTC time>`) with one log line and
    // a fresh store takes its place. ":memory:" opens a store that lives in memory.
    // Throws std::runtime_error only when no usable store can be made at `file`.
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

  private:
    friend class PreferenceTransaction;
    struct Statements;
    enum class Opened { Ok, Damaged };

    explicit PreferenceStore(std::filesystem::path file);
    Opened Connect(std::string& reason);
    bool Prepare(std::string& reason);
    sqlite3_stmt* Find(std::string_view key);
    template <class Bind> void Write(std::string_view key, const char* type, Bind bind);
    bool Run(sqlite3_stmt* stmt, const char* what);
    bool EndTransaction(bool commit);
    void LogError(const char* what) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> stmts_;
    int depth_ = 0;          // open transactions, joined ones included
    bool doomed_ = false;    // the open batch will roll back
    bool sqlTxOpen_ = false; // the open batch has a SQL transaction behind it
};

} // namespace sawfly

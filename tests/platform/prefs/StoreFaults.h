#pragma once
// States of a preference file made by a test: a lock held by a second connection, and a
// small file system that can be filled up.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace sawfly::testing {

// A second connection to the store holding an exclusive lock until released.
class HeldLock {
  public:
    // `rollbackJournal`: the file is switched to a rollback journal and held by a plain
    // exclusive transaction; otherwise the log-mode file is held in exclusive locking mode.
    HeldLock(const std::filesystem::path& file, bool rollbackJournal)
        : HeldLock(file, rollbackJournal ? "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE;"
                                         : "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;") {}
    // Another program in the middle of a write: the write lock is held, reads go on.
    struct Writer {};
    HeldLock(const std::filesystem::path& file, Writer)
        : HeldLock(file, "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('other', 'int', 1);") {}
    ~HeldLock() { Release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void Release() {
        if (!db_)
            return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    HeldLock(const std::filesystem::path& file, const char* sql) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
            return;
        }
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK)
            ADD_FAILURE() << "cannot lock " << file << ": " << (err ? err : "?");
        sqlite3_free(err);
    }
    sqlite3* db_ = nullptr;
};

// A tmpfs of `bytes` mounted on a folder; Fill() writes a filler file until it is full.
class SmallFileSystem {
  public:
    SmallFileSystem(const std::filesystem::path& folder, size_t bytes) : folder_(folder) {
        std::filesystem::create_directories(folder);
        std::string options = "size=" + std::to_string(bytes);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~SmallFileSystem() {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

    void Fill() {
        std::ofstream out(folder_ / "filler", std::ios::binary);
        std::string block(4096, 'f');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
        // The last blocks may have gone into the page cache only; top up byte by byte.
        out.close();
        std::ofstream more(folder_ / "filler2", std::ios::binary);
        while (more.put('f') && more.flush()) {
        }
    }
    // Remounts read-only or writable again, as a read-only folder would be.
    bool SetReadOnly(bool on) {
        unsigned long flags = MS_REMOUNT | (on ? MS_RDONLY : 0);
        return mount("tmpfs", folder_.c_str(), "tmpfs", flags, nullptr) == 0;
    }
    void Free() {
        std::filesystem::remove(folder_ / "filler");
        std::filesystem::remove(folder_ / "filler2");
    }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace sawfly::testing

// Writes must survive the writer being killed at any moment: a child process (this test
// binary started again with a flag in its environment) writes keys and reports each write
// on a pipe once the call has returned; the parent kills it with SIGKILL at random moments
// and then checks that the store opens cleanly and holds every reported write.
#include "platform/prefs/PreferenceStore.h"

#include "platform/prefs/TempDir.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace sawfly {
namespace {

constexpr const char* kWriterEnv = "SAWFLY_PREFS_DURABILITY_WRITER";
constexpr const char* kStartEnv = "SAWFLY_PREFS_DURABILITY_START";
constexpr int kReportFd = 3;

std::string Key(int i) {
    return "k" + std::to_string(i);
}
std::string TextKey(int i) {
    return "s" + std::to_string(i);
}
std::string Text(int i) {
    return "value " + std::to_string(i);
}
// Every fifth write is a transaction of two keys, so the batch must land whole too.
bool Batched(int i) {
    return i % 5 == 0;
}

// The child: runs before main when the flag is set, and never returns.
[[noreturn]] void RunWriter(const char* file, int start) {
    auto store = PreferenceStore::Open(file);
    for (int i = start; i < start + 1000000; ++i) {
        if (Batched(i)) {
            auto tx = store->BeginTransaction();
            store->SetInt(Key(i), i);
            store->SetString(TextKey(i), Text(i));
            tx.Commit();
        } else {
            store->SetInt(Key(i), i);
        }
        if (write(kReportFd, &i, sizeof i) != sizeof i)
            _exit(3);
    }
    _exit(0);
}

const bool kWriterStarted = [] {
    if (const char* file = std::getenv(kWriterEnv))
        RunWriter(file, std::atoi(std::getenv(kStartEnv)));
    return false;
}();

pid_t SpawnWriter(const std::string& file, int start, int reportFd) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kWriterEnv) + "=" + file);
    env.push_back(std::string(kStartEnv) + "=" + std::to_string(start));
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=-*";
    char* argv[] = {self.data(), filter.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, reportFd, kReportFd);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Reads one reported index; false at the end of the pipe.
bool ReadReport(int fd, int& index) {
    size_t got = 0;
    char* out = reinterpret_cast<char*>(&index);
    while (got < sizeof index) {
        ssize_t n = read(fd, out + got, sizeof index - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Another connection reading the file the whole time, as a second copy of the game would.
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)), thread_([this] { Run(); }) {}
    ~Reader() {
        stop_ = true;
        thread_.join();
    }
    int reads() const { return reads_; }

  private:
    void Run() {
        while (!stop_) {
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(db, 50);
                for (int i = 0; i < 20 && !stop_; ++i)
                    if (sqlite3_exec(db, "SELECT count(*), max(value) FROM prefs", nullptr, nullptr,
                                     nullptr) == SQLITE_OK)
                        ++reads_;
            }
            sqlite3_close(db);
        }
    }
    std::string file_;
    std::atomic<bool> stop_{false};
    std::atomic<int> reads_{0};
    std::thread thread_;
};

struct PreferenceDurability : ::testing::TestWithParam<bool> {};

TEST_P(PreferenceDurability, EveryReportedWriteSurvivesSigkill) {
    ASSERT_FALSE(kWriterStarted);
    testing::TempDir dir;
    const std::string file = (dir / "prefs.db").string();
    PreferenceStore::Open(file).reset(); // the reader needs a store to read
    std::unique_ptr<Reader> reader = GetParam() ? std::make_unique<Reader>(file) : nullptr;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    std::vector<int> reported;
    int next = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        pid_t pid = SpawnWriter(file, next, fds[1]);
        close(fds[1]);
        ASSERT_GT(pid, 0);

        // Let a random number of writes land, then kill at a random moment within the next ones.
        const int killAfter = std::uniform_int_distribution<int>(1, 250)(rng);
        int index = -1, seen = 0;
        while (seen < killAfter && ReadReport(fds[0], index)) {
            reported.push_back(index);
            ++seen;
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(rng));
        kill(pid, SIGKILL);
        while (ReadReport(fds[0], index))
            reported.push_back(index);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended early: " << status;
        ASSERT_EQ(seen, killAfter) << "the writer reported fewer writes than expected";

        // As at the next start of the game: the store opens cleanly with every reported write.
        LogCapture log;
        auto store = PreferenceStore::Open(file);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        for (int i : reported) {
            ASSERT_EQ(store->GetInt(Key(i), -1), i);
            if (Batched(i)) {
                ASSERT_EQ(store->GetString(TextKey(i)), Text(i));
            }
        }
        // The write in flight at the kill either landed whole or not at all.
        const int inFlight = reported.back() + 1;
        if (Batched(inFlight)) {
            EXPECT_EQ(store->HasKey(Key(inFlight)), store->HasKey(TextKey(inFlight)));
        }
        next = inFlight;
    }
    EXPECT_GE(reported.size(), 6u);
    if (reader) {
        EXPECT_GT(reader->reads(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Readers, PreferenceDurability, ::testing::Bool(), [](const auto& info) {
    return info.param ? "WhileAnotherConnectionReads" : "Alone";
});

} // namespace
} // namespace sawfly

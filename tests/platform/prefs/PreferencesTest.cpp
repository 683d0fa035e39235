/*
 * Covers the preference store that is current for a run, and the default folder for user data. The
 * store test enters a run, swaps its store and then enters a second run to show that values do not
 * cross over. The folder test changes environment variables, which the whole process shares, so a
 * guard object puts the old values back at the end of each scope.
 */
#include "platform/prefs/Preferences.h"
#include "platform/prefs/DataDir.h"

#include "platform/prefs/TempDir.h"
#include "platform/run/RunState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace sawfly {
namespace {

TEST(Preferences, CurrentDefaultsToAnEmptyInMemoryStoreAndCanBeReplaced) {
    RunState run;
    RunState::Scope scope(run);
    // This reference is used only until the store is replaced below; later checks ask Current()
    // again.
    PreferenceStore& mem = Preferences::Current();
    EXPECT_EQ(mem.file(), ":memory:");
    mem.SetInt("level", 4);
    EXPECT_EQ(Preferences::Current().GetInt("level"), 4);

    testing::TempDir dir;
    Preferences::SetCurrent(PreferenceStore::Open(dir / "prefs.db"));
    EXPECT_EQ(Preferences::Current().file(), dir / "prefs.db");
    EXPECT_FALSE(Preferences::Current().HasKey("level"));

    // Null brings back an in-memory default, but not the earlier one: its level of 4 is gone.
    Preferences::SetCurrent(nullptr);
    EXPECT_FALSE(Preferences::Current().HasKey("level"));

    // Each run has its own store.
    Preferences::Current().SetInt("level", 5);
    RunState other;
    RunState::Scope inOther(other);
    EXPECT_FALSE(Preferences::Current().HasKey("level"));
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied because a later setenv may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the guard; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/sawfly"},
        {nullptr, "/home/u", "/home/u/.local/share/sawfly"},
        {"", "/home/u", "/home/u/.local/share/sawfly"},
        {"relative/dir", "/home/u", "/home/u/.local/share/sawfly"}, // ignored, as XDG asks
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    // Only the ending is compared, as the home folder depends on the account running the test.
    EXPECT_TRUE(DefaultDataDir().string().ends_with(".local/share/sawfly")); // from the password database
}

} // namespace
} // namespace sawfly

/*
 * Checks state that belongs to one run: RunLocal makes an object on first use in the current run,
 * and the run frees its objects newest first. A scope makes a run current, and the previous one
 * returns when the scope closes. A second test checks that worlds and object numbers are kept
 * apart per thread.
 */
#include "platform/run/RunState.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace sawfly {
namespace {

// Must point to a live vector whenever a First or Second is destroyed, because their destructors
// write through it unchecked.
std::vector<std::string>* g_ended = nullptr;

struct First {
    int value = 1;
    ~First() { g_ended->push_back("first"); }
};
struct Second {
    // Made after First, reaching for it: it goes before First does.
    int seen = RunLocal<First>().value;
    ~Second() { g_ended->push_back("second"); }
};

TEST(RunState, StateIsMadeOnFirstUseAndFreedNewestFirst) {
    std::vector<std::string> ended;
    g_ended = &ended;
    {
        RunState run;
        RunState::Scope scope(run);
        // Find only looks and does not create, so it is null until RunLocal has been called.
        EXPECT_EQ(run.Find<First>(), nullptr);
        RunLocal<First>().value = 5;
        EXPECT_EQ(RunLocal<Second>().seen, 5);
        EXPECT_EQ(&RunLocal<First>(), run.Find<First>());
        {
            RunState other;
            RunState::Scope inOther(other);
            EXPECT_EQ(RunLocal<First>().value, 1) << "another run has its own";
        }
        EXPECT_EQ(RunLocal<First>().value, 5);
        // The inner run has already logged "first" on closing. Clearing leaves only what the outer
        // run frees.
        ended.clear();
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
    g_ended = nullptr;
}

TEST(RunState, EachThreadHasItsOwnWorldsAndNumbersItsObjectsAsAFreshProcessWould) {
    World mine;
    std::uint32_t ids[2] = {0, 0};
    bool sawMine = true;
    // Joined at once, so the results can be read below without a race.
    std::thread([&] {
        sawMine = World::CurrentOrNull() != nullptr;
        for (std::uint32_t& id : ids) {
            World w;
            EXPECT_EQ(World::CurrentOrNull(), &w);
            EXPECT_EQ(World::All().size(), 1u);
            w.CreateGameObject("a");
            id = w.CreateGameObject("b")->GetInstanceID();
        }
    }).join();
    EXPECT_FALSE(sawMine) << "a new thread starts without a world";
    EXPECT_EQ(ids[0], ids[1]) << "the second world of the thread numbers its objects as the first";
    EXPECT_EQ(World::CurrentOrNull(), &mine);
}

} // namespace
} // namespace sawfly

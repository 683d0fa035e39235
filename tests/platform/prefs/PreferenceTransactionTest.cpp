/*
 * Checks that a group of preference writes lands whole or not at all. The fixture seeds a store on
 * disk with two keys, then the tests open a transaction, write through the store itself and
 * compare the keys with one of two expected states. Checks on the live store show what the writer
 * sees, and checks through a newly opened one show what reached the file. The last test does the
 * same in brief on an in-memory store of its own.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/prefs/TempDir.h"
#include "platform/services/Log.h"

#include <gtest/gtest.h>

namespace sawfly {
namespace {

using testing::TempDir;

class PreferenceTransactionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = PreferenceStore::Open(dir / "prefs.db");
        // Written with no transaction open, so these two values stand on their own and must
        // survive a rollback.
        store->SetInt("kept", 1);
        store->SetString("old", "before");
    }
    // Reads through a second connection, as after a restart.
    std::unique_ptr<PreferenceStore> Reopen() {
        // The store is null from here on, so a test calls this as its last step.
        store.reset();
        return PreferenceStore::Open(dir / "prefs.db");
    }
    // One batch touching every kind of write.
    void WriteBatch() {
        // Two new keys, one overwrite and one delete: a rollback has to remove, restore and bring
        // back, so a batch undone only in part shows up.
        store->SetFloat("f", 0.5f);
        store->SetInt("i", 2);
        store->SetString("old", "after");
        store->DeleteKey("kept");
    }
    void ExpectBatchLanded(PreferenceStore& s) {
        EXPECT_EQ(s.GetFloat("f"), 0.5f);
        EXPECT_EQ(s.GetInt("i"), 2);
        EXPECT_EQ(s.GetString("old"), "after");
        EXPECT_FALSE(s.HasKey("kept"));
    }
    void ExpectNothingLanded(PreferenceStore& s) {
        EXPECT_FALSE(s.HasKey("f"));
        EXPECT_FALSE(s.HasKey("i"));
        EXPECT_EQ(s.GetString("old"), "before");
        EXPECT_EQ(s.GetInt("kept"), 1);
    }
    // Declared before the store, so it is destroyed after it and the database is closed first.
    TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

TEST_F(PreferenceTransactionTest, CommittedBatchLandsWholeAndIsSeenInside) {
    auto tx = store->BeginTransaction();
    WriteBatch();
    ExpectBatchLanded(*store); // the writer sees its own batch before the commit
    EXPECT_TRUE(tx.Commit());
    EXPECT_FALSE(tx.Open());
    EXPECT_FALSE(tx.Commit()); // a second commit does nothing
    ExpectBatchLanded(*Reopen());
}

TEST_F(PreferenceTransactionTest, UncommittedBatchRollsBackOnDestruction) {
    {
        auto tx = store->BeginTransaction();
        WriteBatch();
    }
    EXPECT_FALSE(store->InTransaction());
    ExpectNothingLanded(*store);
    ExpectNothingLanded(*Reopen());
}

TEST_F(PreferenceTransactionTest, ExplicitRollbackAndDeleteAllInside) {
    auto tx = store->BeginTransaction();
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("kept"));
    tx.Rollback();
    ExpectNothingLanded(*store);
    // Writes after the batch are single durable writes again.
    store->SetInt("i", 3);
    // tx is still in scope here, but Rollback has already ended it, so this write does not belong
    // to a batch.
    EXPECT_EQ(Reopen()->GetInt("i"), 3);
}

TEST_F(PreferenceTransactionTest, NestedTransactionJoinsTheOuterOne) {
    {
        auto outer = store->BeginTransaction();
        {
            auto inner = store->BeginTransaction();
            WriteBatch();
            EXPECT_TRUE(inner.Commit()); // handed to the outer batch, not yet landed
        }
        EXPECT_TRUE(store->InTransaction());
        // The outer batch is dropped, and the inner writes with it.
    }
    ExpectNothingLanded(*store);

    {
        auto outer = store->BeginTransaction();
        { auto inner = store->BeginTransaction(); }
        // Dropping the inner part does not end the outer transaction, which still takes writes but
        // can no longer commit them.
        EXPECT_TRUE(store->InTransaction());
        WriteBatch();
        // Created after the inner part has gone, so the count covers only what the failed commit
        // logs.
        LogCapture log;
        EXPECT_FALSE(outer.Commit()); // an inner part left uncommitted sinks the batch
        EXPECT_EQ(log.Count("rolled back"), 1u);
    }
    ExpectNothingLanded(*store);

    {
        auto outer = store->BeginTransaction();
        auto inner = store->BeginTransaction();
        WriteBatch();
        EXPECT_TRUE(inner.Commit());
        EXPECT_TRUE(outer.Commit());
    }
    ExpectBatchLanded(*Reopen());
}

TEST_F(PreferenceTransactionTest, TransactionsCanMoveAndWorkInMemory) {
    auto mem = PreferenceStore::OpenInMemory();
    auto begin = [&] {
        auto tx = mem->BeginTransaction();
        mem->SetInt("a", 1);
        return tx;
    };
    {
        auto tx = begin();
        mem->SetInt("b", 2);
    }
    // The transaction outlived the lambda and ended with the block above, taking the write made
    // inside the lambda with it.
    EXPECT_FALSE(mem->HasKey("a"));
    auto tx = begin();
    auto moved = std::move(tx);
    // Reads the moved-from object on purpose: it must report itself closed, since the batch now
    // belongs to moved.
    EXPECT_FALSE(tx.Open());
    EXPECT_TRUE(moved.Commit());
    EXPECT_EQ(mem->GetInt("a"), 1);
}

} // namespace
} // namespace sawfly

#pragma once

namespace sawfly {

class PreferenceStore;

// A batch of preference writes that lands whole or not at all.
//   auto tx = store.BeginTransaction();
//   store.SetInt("a", 1); store.SetInt("b", 2);
//   tx.Commit();
// A transaction destroyed without Commit rolls back. A transaction begun while another
// is open joins it: the writes land when the outermost one commits, and an inner one
// left uncommitted makes the whole batch roll back.
class PreferenceTransaction {
  public:
    PreferenceTransaction(PreferenceTransaction&& other) noexcept;
    PreferenceTransaction& operator=(PreferenceTransaction&&) = delete;
    PreferenceTransaction(const PreferenceTransaction&) = delete;
    PreferenceTransaction& operator=(const PreferenceTransaction&) = delete;
    ~PreferenceTransaction();

    // Ends the transaction. For the outermost one, true once the batch is durable;
    // false (with a log line) when it rolled back instead. A joined transaction hands
    // its writes to the outer one and returns true.
    bool Commit();
    // Ends the transaction without its writes (and without the writes of the batch it joined).
    void Rollback();
    bool Open() const { return store_ != nullptr; }

  private:
    friend class PreferenceStore;
    explicit PreferenceTransaction(PreferenceStore* store) : store_(store) {}
    PreferenceStore* store_;
};

} // namespace sawfly

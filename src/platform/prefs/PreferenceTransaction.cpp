/*
 * Both ways of ending a batch empty the handle before calling the store, so one handle ends its
 * batch at most once.
 */
#include "platform/prefs/PreferenceTransaction.h"

#include "platform/prefs/PreferenceStore.h"

#include <utility>

namespace sawfly {

PreferenceTransaction::PreferenceTransaction(PreferenceTransaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)) {}

// After Commit or a move the handle is empty and this does nothing.
PreferenceTransaction::~PreferenceTransaction() {
    Rollback();
}

bool PreferenceTransaction::Commit() {
    if (!store_)
        return false;
    return std::exchange(store_, nullptr)->EndTransaction(true);
}

void PreferenceTransaction::Rollback() {
    if (store_)
        std::exchange(store_, nullptr)->EndTransaction(false);
}

} // namespace sawfly

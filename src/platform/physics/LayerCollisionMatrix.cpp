/*
 * Keeps one row of 32 bits per layer, where a set bit means that the two layers collide. Each
 * change is written to both rows, so the table stays symmetric and a test needs one row.
 */
#include "platform/physics/LayerCollisionMatrix.h"
#include "platform/run/RunState.h"

#include "platform/services/Log.h"

#include <array>

namespace sawfly {

namespace {

struct Table {
    std::array<std::uint32_t, LayerCollisionMatrix::kLayers> rows;
    std::uint64_t version = 0;
    Table() { rows.fill(~0u); }
};

// The run's matrix.
Table& table() {
    return RunLocal<Table>();
}

bool Valid(int layer) {
    return layer >= 0 && layer < LayerCollisionMatrix::kLayers;
}

} // namespace

void LayerCollisionMatrix::Ignore(int a, int b, bool ignore) {
    if (!Valid(a) || !Valid(b)) {
        Log::Write("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " +
                   std::to_string(b));
        return;
    }
    Table& t = table();
    if (ignore) {
        t.rows[a] &= ~(1u << b);
        t.rows[b] &= ~(1u << a);
    } else {
        t.rows[a] |= 1u << b;
        t.rows[b] |= 1u << a;
    }
    // Goes up even when the pair was already so, which only costs simulations another refilter.
    ++t.version;
}

bool LayerCollisionMatrix::Ignored(int a, int b) {
    if (!Valid(a) || !Valid(b))
        return false;
    return (table().rows[a] & (1u << b)) == 0;
}

std::uint32_t LayerCollisionMatrix::CollidesWith(std::uint32_t layers) {
    std::uint32_t out = 0;
    const Table& t = table();
    // Layers 0b101 merge rows 0 and 2; the loop ends once no bits are left.
    for (int i = 0; layers; ++i, layers >>= 1)
        if (layers & 1u)
            out |= t.rows[i];
    return out;
}

std::uint64_t LayerCollisionMatrix::version() {
    return table().version;
}

} // namespace sawfly

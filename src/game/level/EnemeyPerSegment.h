#pragma once
#include "platform/io/Fields.h"

namespace sawfly {

// A place on a tile: spawn points or pickups become children of SegmentSide. For enemies
// EnemyCount is how many to put there in fixed mode; for pickups non-zero marks it as used.
struct EnemeyPerSegment {
    Ref<Transform> SegmentSide;
    int EnemyCount = 0;

    void VisitFields(FieldVisitor& v) {
        Field(v, "SegmentSide", SegmentSide);
        Field(v, "EnemyCount", EnemyCount);
    }
};

} // namespace sawfly

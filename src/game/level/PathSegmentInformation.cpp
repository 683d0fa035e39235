/*
 * Stores a route's points, which the level generator copies in list order.
 */
#include "game/level/PathSegmentInformation.h"

#include "platform/io/Fields.h"

namespace sawfly {

void PathSegmentInformation::VisitFields(FieldVisitor& v) {
    Field(v, "WayPoints", WayPoints);
}

} // namespace sawfly

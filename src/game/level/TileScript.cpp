/*
 * Settles which route a tile uses by storing, at Start, the first segment that is switched on.
 * Start makes the choice once, so a segment switched later doesn't change ActivePathSegment by
 * itself; ReturnActivePathSegment looks afresh on each call.
 */
#include "game/level/TileScript.h"

#include "game/level/LevelGenerator.h"
#include "game/level/PathSegmentInformation.h"
#include "platform/io/Fields.h"

namespace sawfly {

void TileScript::Start() {
    ActivePathSegment = ReturnActivePathSegment();
}

PathSegmentInformation* TileScript::ReturnActivePathSegment() const {
    for (const auto& segment : AllSegmentsInMe)
        if (PathSegmentInformation* s = segment.Get(); s && s->gameObject().activeSelf())
            return s;
    return nullptr;
}

void TileScript::VisitFields(FieldVisitor& v) {
    Field(v, "AllSegmentsInMe", AllSegmentsInMe);
    Field(v, "ActivePathSegment", ActivePathSegment);
    Field(v, "LevelMaster", LevelMaster);
}

} // namespace sawfly

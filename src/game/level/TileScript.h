#pragma once
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class LevelGenerator;
class PathSegmentInformation;

// A track tile: its alternative routes, the one in use, and the level's generator.
class TileScript : public Component {
    SAWFLY_COMPONENT(TileScript)
  public:
    std::vector<Ref<PathSegmentInformation>> AllSegmentsInMe;
    Ref<PathSegmentInformation> ActivePathSegment;
    Ref<LevelGenerator> LevelMaster;

    void Start() override;
    void VisitFields(FieldVisitor& v) override;

    // The first listed segment whose own object is switched on, or null.
    PathSegmentInformation* ReturnActivePathSegment() const;
};

} // namespace sawfly

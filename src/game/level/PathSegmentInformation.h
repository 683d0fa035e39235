#pragma once
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

// One route across a tile: its points in travel order.
class PathSegmentInformation : public Component {
    SAWFLY_COMPONENT(PathSegmentInformation)
  public:
    std::vector<Ref<Transform>> WayPoints;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace sawfly

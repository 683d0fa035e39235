#pragma once
#include "platform/io/Fields.h"
#include "platform/scene/Component.h"

namespace sawfly {

// Marks a scene object whose mesh the object slicer may cut.
class Sliceable : public Component {
    SAWFLY_COMPONENT(Sliceable)
  public:
    float pieceMass = 1; // mass of each half's rigid body
    void VisitFields(FieldVisitor& v) override { Field(v, "pieceMass", pieceMass); }
};

} // namespace sawfly

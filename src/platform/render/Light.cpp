/*
 * Adds a light to its world's RenderSystem on Awake, takes it out again on destruction, and lists
 * its stored fields.
 */
#include "platform/render/Light.h"

#include "platform/io/Fields.h"
#include "platform/render/RenderSystem.h"

namespace sawfly {

Light::~Light() {
    // Still null if Awake never ran, and then there is nothing to remove.
    if (system_)
        system_->Remove(this);
}

void Light::Awake() {
    system_ = &RenderSystem::For(world());
    system_->Add(this);
}

void Light::VisitFields(FieldVisitor& v) {
    Field(v, "type", type);
    Field(v, "color", color);
    Field(v, "intensity", intensity);
    Field(v, "range", range);
    Field(v, "spotAngle", spotAngle);
    Field(v, "shadows", shadows);
    Field(v, "shadowStrength", shadowStrength);
    Field(v, "cullingMask", cullingMask);
}

} // namespace sawfly

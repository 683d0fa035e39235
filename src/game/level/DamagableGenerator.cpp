/*
 * Supplies BaddyPrefab as the template the inherited GenerateCollectable copies, and stores it
 * ahead of the shared place fields.
 */
#include "game/level/DamagableGenerator.h"

#include "game/actors/Collectables.h"
#include "platform/io/Fields.h"

namespace sawfly {

void DamagableGenerator::VisitFields(FieldVisitor& v) {
    Field(v, "BaddyPrefab", BaddyPrefab);
    VisitPlaces(v);
}

Collectables* DamagableGenerator::Template() const {
    return BaddyPrefab.Get();
}

} // namespace sawfly

/*
 * Hands the spawner base its pickup prefab as the template and stores that prefab ahead of the
 * base's places.
 */
#include "game/level/YummiesGenerator.h"

#include "game/actors/Collectables.h"
#include "platform/io/Fields.h"

namespace sawfly {

void YummiesGenerator::VisitFields(FieldVisitor& v) {
    Field(v, "GoodiesPrefab", GoodiesPrefab);
    VisitPlaces(v);
}

Collectables* YummiesGenerator::Template() const {
    return GoodiesPrefab.Get();
}

} // namespace sawfly

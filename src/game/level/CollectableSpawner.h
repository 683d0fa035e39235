#pragma once
#include "game/level/EnemeyPerSegment.h"
#include "platform/scene/Component.h"

#include <vector>

namespace sawfly {

class Collectables;

// What the good and the harmful pickup spawners share: candidate places, and one pickup at
// one random place or one at every marked place. Authoring only.
class CollectableSpawner : public Component {
  public:
    std::vector<EnemeyPerSegment> WhereToSpawn;
    EnemeyPerSegment ActiveSpawnPosition;
    bool RandomPositionSpawn = false;

    // Removes what the last run put there, then places copies of the template.
    virtual void GenerateCollectable();
    // Destroys at once the first child of every place that has children.
    virtual void RemoveAllCollectables();

  protected:
    virtual Collectables* Template() const = 0;
    void VisitPlaces(FieldVisitor& v);
};

} // namespace sawfly

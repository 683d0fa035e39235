#pragma once
#include "game/core/Singleton.h"
#include "game/level/PullableObjectClass.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sawfly {

// Named queues of ready-made copies, handed out and taken back instead of being made and
// destroyed during play. Every placement parks the object one gap further along world Z.
class PoolingScript : public Singleton<PoolingScript> {
    SAWFLY_COMPONENT(PoolingScript)
  public:
    std::vector<std::shared_ptr<PullableObjectClass>> AllPoolableObjectDefinition;
    float gapBetweenObjects = 3;
    float z_poisition = 0;
    bool Initialized = false;
    // The definitions by key, in the order they were added; shares the list's records.
    std::vector<std::pair<std::string, std::shared_ptr<PullableObjectClass>>> THE_POOL;

    void CreationStep() override;
    void VisitFields(FieldVisitor& v) override;

    void InitializeThePool();
    GameObject* Pull(const std::string& ObjectTagOrName);
    void ReturnToPool(const std::string& ObjectTagOrName, GameObject* ObjectReturningToThePool);
    void ClearAll();

    // The definition under a key, or null.
    PullableObjectClass* FindPool(const std::string& key) const;

  private:
    Vec3 ParkingPlace(const PullableObjectClass& pool) const;
    // A new copy of the pool's template at its parking place; null without a template.
    GameObject* MakeCopy(PullableObjectClass& pool);
    static void ReportMissingKey(const std::string& key);
};

} // namespace sawfly

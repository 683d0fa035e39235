/*
 * Keeps ready-made objects in queues found by key. CreationStep turns the definition list into the
 * key map, InitializeThePool fills the queues through that map and so has to come after it, and
 * Pull and ReturnToPool move objects out and back in. List and map share their records, so both
 * see the same queues. All pools also share one running offset, z_poisition, which moves on with
 * each copy made and each object returned.
 */
#include "game/level/PoolingScript.h"

#include "platform/loading/Instantiate.h"
#include "platform/services/Log.h"

#include <algorithm>

namespace sawfly {

void PoolingScript::CreationStep() {
    Singleton::CreationStep();
    for (const auto& def : AllPoolableObjectDefinition) {
        if (!def)
            continue;
        const std::string& key = def->PullableObjectTagOrName;
        if (key.empty()) {
            Log::Write("Pool definition without a key is left out");
            continue;
        }
        // FindPool sees just the entries added so far, so with keys A, B, A the third definition
        // is refused. It stays in the list but never gets a queue entry.
        if (FindPool(key)) {
            Log::Write("Pool key \"" + key + "\" is defined twice; the first definition is kept");
            continue;
        }
        THE_POOL.emplace_back(key, def);
    }
}

PullableObjectClass* PoolingScript::FindPool(const std::string& key) const {
    for (const auto& [k, def] : THE_POOL)
        if (k == key)
            return def.get();
    return nullptr;
}

void PoolingScript::ReportMissingKey(const std::string& key) {
    Log::Write("Couldn't find the corresponding pool of objects!\nCurrent queried string: " + key +
               "\nReturning NULL!");
}

// The pool's own spot, or the world origin without one, plus the shared offset. With a gap of 3,
// successive placements land at 0, 3 and 6 along Z, whichever pool they belong to.
Vec3 PoolingScript::ParkingPlace(const PullableObjectClass& pool) const {
    Vec3 base = pool.PullableObject_SP ? pool.PullableObject_SP->position() : Vec3(0);
    return base + Vec3(0, 0, z_poisition);
}

GameObject* PoolingScript::MakeCopy(PullableObjectClass& pool) {
    GameObject* original = pool.PullableObject.Get();
    if (!original) {
        Log::Write("Pool \"" + pool.PullableObjectTagOrName + "\" has no object to copy");
        return nullptr;
    }
    GameObject* copy =
        Instantiate(*original, ParkingPlace(pool), Quat(1, 0, 0, 0), pool.PullableObject_SP.Get());
    if (!copy)
        return nullptr; // the copy logged why
    // The offset moves on only after a successful copy, so a failed one leaves no hole in the row.
    z_poisition += gapBetweenObjects;
    return copy;
}

// The inner loop runs to the largest count and skips what a pool doesn't need: with counts 2 and
// 5, the first pool copies at i = 0 and 1 and skips 2 to 4. Copies are appended, so a second call
// without clearing adds another full set.
void PoolingScript::InitializeThePool() {
    int largest = 0;
    for (const auto& def : AllPoolableObjectDefinition)
        if (def)
            largest = std::max(largest, def->PullableObjectCount);
    for (auto& [key, def] : THE_POOL) {
        for (int i = 0; i < largest; ++i) {
            if (i >= def->PullableObjectCount)
                continue;
            if (GameObject* copy = MakeCopy(*def))
                def->PullableObjectPool.emplace_back(copy);
        }
    }
    Initialized = true;
}

// Serves the object that has waited longest, since ReturnToPool adds at the back. The object is
// neither moved nor switched on here.
GameObject* PoolingScript::Pull(const std::string& ObjectTagOrName) {
    PullableObjectClass* pool = FindPool(ObjectTagOrName);
    if (!pool) {
        ReportMissingKey(ObjectTagOrName);
        return nullptr;
    }
    // Copies destroyed while they waited are dropped.
    while (!pool->PullableObjectPool.empty()) {
        Ref<GameObject> front = pool->PullableObjectPool.front();
        pool->PullableObjectPool.pop_front();
        if (GameObject* go = front.Get())
            return go;
    }
    // The pool grows by one for good; the copy passes through the queue on its way out.
    return MakeCopy(*pool);
}

void PoolingScript::ReturnToPool(const std::string& ObjectTagOrName, GameObject* ObjectReturningToThePool) {
    PullableObjectClass* pool = FindPool(ObjectTagOrName);
    if (!pool) {
        ReportMissingKey(ObjectTagOrName);
        return;
    }
    if (!ObjectReturningToThePool)
        return;
    pool->PullableObjectPool.emplace_back(ObjectReturningToThePool);
    ObjectReturningToThePool->transform().SetPosition(ParkingPlace(*pool));
    z_poisition += gapBetweenObjects;
    ObjectReturningToThePool->SetActive(false);
}

void PoolingScript::ClearAll() {
    for (auto& [key, def] : THE_POOL)
        def->PullableObjectPool.clear();
    // Reset before the refill, so the new copies park from the start of the row again.
    z_poisition = 0;
    Initialized = false;
    InitializeThePool();
}

void PoolingScript::VisitFields(FieldVisitor& v) {
    Field(v, "AllPoolableObjectDefinition", AllPoolableObjectDefinition);
    Field(v, "gapBetweenObjects", gapBetweenObjects);
    Field(v, "z_poisition", z_poisition);
    Field(v, "Initialized", Initialized);
}

} // namespace sawfly

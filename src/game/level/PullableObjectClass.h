#pragma once
#include "platform/io/Fields.h"

#include <deque>
#include <memory>
#include <string>

namespace sawfly {

// One pool: the template it copies, where its copies park, how many to make ahead and the
// key it is found under. The idle copies wait in the queue.
struct PullableObjectClass {
    Ref<GameObject> PullableObject;
    Ref<Transform> PullableObject_SP;
    int PullableObjectCount = 0;
    std::string PullableObjectTagOrName;
    // Not stored: made empty with the record.
    std::deque<Ref<GameObject>> PullableObjectPool;

    void VisitFields(FieldVisitor& v) {
        Field(v, "PullableObject", PullableObject);
        Field(v, "PullableObject_SP", PullableObject_SP);
        Field(v, "PullableObjectCount", PullableObjectCount);
        Field(v, "PullableObjectTagOrName", PullableObjectTagOrName);
    }
};

// The pool's list and its key map share the records, so they are held by shared pointer.
inline void Field(FieldVisitor& v, std::string_view name, std::shared_ptr<PullableObjectClass>& record) {
    if (!record)
        record = std::make_shared<PullableObjectClass>();
    v.BeginRecord(name);
    record->VisitFields(v);
    v.EndRecord();
}

} // namespace sawfly

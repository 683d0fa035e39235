/*
 * Gives a filter its own mesh on demand, by copying the shared one or starting an empty one.
 */
#include "platform/render/MeshFilter.h"

namespace sawfly {

MeshPtr MeshFilter::mesh() {
    MeshPtr current = mesh_.Get();
    // Setting another mesh later breaks this match, so the next call copies again.
    if (current && current == own_)
        return current;
    auto copy = current ? std::make_shared<Mesh>(*current) : std::make_shared<Mesh>();
    copy->name += " Instance";
    mesh_.SetKeepingName(copy);
    own_ = copy;
    return copy;
}

} // namespace sawfly

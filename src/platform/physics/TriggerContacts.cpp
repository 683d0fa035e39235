/*
 * Turns each step's list of overlapping collider pairs into enter and exit calls by comparing it
 * with the contact set kept from the step before. Update merges the two by key, stores the result,
 * then lets Exit and Deliver make the calls. Those calls can destroy objects or come back in
 * through Take, so each side keeps handles beside its raw pointers and contacts are found again by
 * key. A contact taken out during its own enter is flagged through entering_, and Update then
 * sends its exit.
 */
#include "platform/physics/TriggerContacts.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <iterator>

namespace sawfly {

namespace {

// Compares addresses without reading through `o`, which may dangle by now.
bool Alive(const Object* o, Handle h) {
    return o && HandleTable::Get().Resolve(h) == o;
}

// Being destroyed now, or queued for it: the object or one of its ancestors.
bool Destroying(GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent())
        if (t->gameObject().destroyPending() || t->gameObject().destroyed())
            return true;
    return false;
}

} // namespace

std::uint64_t TriggerContacts::KeyOf(const Collider& a, const Collider& b) {
    std::uint64_t x = a.GetInstanceID(), y = b.GetInstanceID();
    if (x > y)
        std::swap(x, y);
    // The lower id fills the high half, so ids 7 and 3 give (3 << 32) | 7 in either order.
    return (x << 32) | y;
}

TriggerContacts::Side TriggerContacts::MakeSide(Collider* c) {
    Side s;
    s.collider = c;
    s.handle = c->GetHandle();
    s.body = c->attachedRigidbody();
    if (s.body)
        s.bodyHandle = s.body->GetHandle();
    return s;
}

TriggerContacts::Contact* TriggerContacts::Find(std::uint64_t key) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, std::uint64_t k) { return c.key < k; });
    // The pointer holds only until contacts_ next changes, which any delivered call may cause.
    return it != contacts_.end() && it->key == key ? &*it : nullptr;
}

bool TriggerContacts::Touching(const Collider& a, const Collider& b) const {
    return const_cast<TriggerContacts*>(this)->Find(KeyOf(a, b)) != nullptr;
}

bool TriggerContacts::Has(const Collider& col) const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const Contact& c) { return c.a.collider == &col || c.b.collider == &col; });
}

void TriggerContacts::Update(std::vector<Pair>& overlapping) {
    std::vector<Found>& found = found_;
    found.clear();
    for (Pair& p : overlapping) {
        // Puts the lower id on side a, so which side hears first does not depend on how the pair
        // was reported.
        if (p.a->GetInstanceID() > p.b->GetInstanceID())
            std::swap(p.a, p.b);
        found.push_back({KeyOf(*p.a, *p.b), p.a, p.b});
    }
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Found& x, const Found& y) { return x.key == y.key; }),
                found.end());

    // Merge the two sorted lists: what stays, what ends, what begins.
    std::vector<Contact>& next = next_;
    next.clear();
    std::vector<Contact> ended;
    std::vector<std::uint64_t> begun;
    size_t i = 0, j = 0;
    // With old keys {2, 5} and found keys {5, 9}, 2 ends, 5 stays and 9 begins.
    while (i < contacts_.size() || j < found.size()) {
        if (j == found.size() || (i < contacts_.size() && contacts_[i].key < found[j].key)) {
            ended.push_back(contacts_[i++]);
        } else if (i == contacts_.size() || found[j].key < contacts_[i].key) {
            Contact c;
            c.key = found[j].key;
            c.a = MakeSide(found[j].a);
            c.b = MakeSide(found[j].b);
            next.push_back(c);
            begun.push_back(found[j].key);
            ++j;
        } else {
            // The old contact is carried over, not rebuilt, because its `told` flags decide who
            // gets an exit later.
            next.push_back(contacts_[i++]);
            ++j;
        }
    }
    // Swapped before any call goes out, so Touching, Has and Take already see the new set from
    // inside a callback.
    contacts_.swap(next);

    Exit(ended);
    for (std::uint64_t key : begun) {
        // Each call may end contacts (a collider switched off), so look the contact up again.
        Contact* c = Find(key);
        if (!c)
            continue;
        // A contact that ends while its enter is being delivered still reaches both sides
        // with its enter first; its exit follows.
        entering_ = key;
        enteringEnded_ = false;
        // Set before the copy, so both the stored contact and `cur` owe side a an exit.
        c->a.told = true;
        // Delivery works on a copy, since a call that erases contacts would leave `c` pointing at
        // the wrong element or past the end.
        Contact cur = *c;
        if (Deliver(cur.a, cur.b, true, false)) {
            cur.b.told = true;
            if (Contact* again = Find(key))
                again->b.told = true;
            Deliver(cur.b, cur.a, true, false);
        }
        entering_ = 0;
        if (enteringEnded_)
            Exit({cur});
    }
}

std::vector<TriggerContacts::Contact> TriggerContacts::Take(const Collider& col) {
    std::vector<Contact> taken;
    // remove_if keeps the order of the remaining contacts, so the set stays sorted for Find.
    auto it = std::remove_if(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        if (c.a.collider != &col && c.b.collider != &col)
            return false;
        if (c.key == entering_)
            enteringEnded_ = true; // its exit follows the enter
        else
            taken.push_back(c);
        return true;
    });
    contacts_.erase(it, contacts_.end());
    return taken;
}

void TriggerContacts::Exit(const std::vector<Contact>& ended) {
    for (const Contact& c : ended) {
        // A false result means one of the colliders is gone, so side b is not called either.
        if (c.a.told && !Deliver(c.a, c.b, false, true))
            continue;
        if (c.b.told)
            Deliver(c.b, c.a, false, true);
    }
}

bool TriggerContacts::Deliver(const Side& to, const Side& other, bool enter, bool skipDestroying) {
    if (!Alive(other.collider, other.handle) || !Alive(to.collider, to.handle))
        return false;
    GameObject* targets[2] = {&to.collider->gameObject(), nullptr};
    if (to.body && Alive(to.body, to.bodyHandle) && &to.body->gameObject() != targets[0])
        targets[1] = &to.body->gameObject();
    // Taken before the first call, which may destroy the second target.
    Handle targetHandles[2] = {targets[0]->GetHandle(), targets[1] ? targets[1]->GetHandle() : Handle{}};
    // The components as they were before the calls; calls may add or destroy some.
    Handle few[16];
    std::vector<Handle> many;
    for (int t = 0; t < 2; ++t) {
        // The calls before may have destroyed the object.
        if (!Alive(targets[t], targetHandles[t]))
            continue;
        GameObject& go = *targets[t];
        if (skipDestroying && Destroying(go))
            continue;
        const size_t n = go.components().size();
        Handle* receivers = few;
        // Up to 16 components use the stack array; a 17th moves the whole list to the vector.
        if (n > std::size(few)) {
            many.resize(n);
            receivers = many.data();
        }
        for (size_t k = 0; k < n; ++k)
            receivers[k] = go.components()[k]->GetHandle();
        for (size_t k = 0; k < n; ++k) {
            Handle h = receivers[k];
            // Resolved just before its own call, so a component destroyed or disabled by an
            // earlier receiver is skipped.
            auto* comp = static_cast<Component*>(HandleTable::Get().Resolve(h));
            if (!comp || !comp->isActiveAndEnabled())
                continue;
            if (enter)
                comp->OnTriggerEnter(*other.collider);
            else
                comp->OnTriggerExit(*other.collider);
            // The next receiver would be handed a reference to this collider, so delivery stops
            // once it is gone.
            if (!Alive(other.collider, other.handle))
                return false;
        }
    }
    return true;
}

} // namespace sawfly

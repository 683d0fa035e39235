#pragma once
#include "platform/scene/Object.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace sawfly {

class Collider;
class GameObject;
class Rigidbody;

// The trigger contacts of one simulation: which collider pairs overlap, and the enter and
// exit calls when that changes. A side of a contact is a collider; its calls go to the
// components of the collider's object and of its rigid body's object (when that is another
// object), each receiving the other side's collider. Only active, enabled components are
// called. Calls may change the scene, the colliders included.
class TriggerContacts {
  public:
    struct Pair {
        Collider* a;
        Collider* b;
    };

    // The pairs that overlap after this step, in any order, repeats allowed. Ended contacts
    // get their exits first, then new ones their enters.
    void Update(std::vector<Pair>& overlapping);

    struct Side {
        Collider* collider = nullptr;
        Handle handle;
        Rigidbody* body = nullptr;
        Handle bodyHandle;
        bool told = false; // the enter was delivered to this side
    };
    struct Contact {
        std::uint64_t key = 0;
        Side a, b;
    };

    // Takes every contact of the collider out of the set, for `Exit` once the collider has
    // left the simulation.
    std::vector<Contact> Take(const Collider& c);
    // Delivers exits to the sides that heard the enter; an object being destroyed is not called.
    void Exit(const std::vector<Contact>& ended);
    // Forgets the collider's contacts without calls (teardown).
    void Drop(const Collider& c) { Take(c); }

    size_t size() const { return contacts_.size(); }
    bool Touching(const Collider& a, const Collider& b) const;
    bool Has(const Collider& c) const;

  private:
    static std::uint64_t KeyOf(const Collider& a, const Collider& b);
    Contact* Find(std::uint64_t key);
    static Side MakeSide(Collider* c);
    // Calls one side's components; false once the other collider is gone.
    static bool Deliver(const Side& to, const Side& other, bool enter, bool skipDestroying);

    std::vector<Contact> contacts_; // sorted by key
    struct Found {
        std::uint64_t key;
        Collider* a;
        Collider* b;
    };
    // Buffers of Update, kept between steps.
    std::vector<Found> found_;
    std::vector<Contact> next_;
    std::uint64_t entering_ = 0; // the contact whose enter is being delivered
    bool enteringEnded_ = false;
};

} // namespace sawfly

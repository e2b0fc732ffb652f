/*
 * Moves bodies between a list standing by and a height-sorted list of parked ones, judged against
 * one box around the reach of all dynamic bodies. Update first returns the parked bodies inside
 * that box, then tests those standing by, the just returned ones among them. UnparkWithin and
 * Forget use the height order to search part of the parked list. The flags on PhysicsBody must
 * agree with the lists: parked() decides which entries DropReturned keeps, and standingBy() stops
 * a body from being listed twice.
 */
#include "platform/engine/physics/BodyParking.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace engine {
namespace {

bool Overlap(glm::vec3 minA, glm::vec3 maxA, glm::vec3 minB, glm::vec3 maxB) {
    // The comparisons are inclusive: boxes that only share a face count as meeting, so a body
    // right on the edge of the reach is brought back.
    return minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y &&
           minA.z <= maxB.z && minB.z <= maxA.z;
}

}  // namespace

void BodyParking::Reserve(std::size_t bodies) {
    parked_.reserve(bodies);
    standingBy_.reserve(bodies);
    unparking_.reserve(bodies);
}

void BodyParking::StandBy(PhysicsBody& body) {
    if (!body.standingBy()) {
        body.SetStandingBy(true);
        standingBy_.push_back(&body);
    }
}

BodyParking::Reach BodyParking::FindReach(std::span<PhysicsBody* const> watched, float seconds) {
    Reach reach;
    for (const PhysicsBody* body : watched) {
        if (!body->inWorld() || body->parked() || !body->isDynamic()) {
            continue;
        }
        glm::vec3 low;
        glm::vec3 high;
        body->WorldBounds(low, high);
        const float travel =
            glm::length(bulletmath::ToGlm(body->bullet().getLinearVelocity())) * seconds;
        // At 10 m/s and a step of 0.02 s, travel is 0.2 m and the margin 5 + 2 * 0.2 = 5.4 m on
        // each side.
        const glm::vec3 margin(kParkingMargin + 2.0f * travel);
        // The first dynamic body sets the box outright; merging it with the default zeros would
        // stretch the reach to the world origin.
        reach.min = reach.any ? glm::min(reach.min, low - margin) : low - margin;
        reach.max = reach.any ? glm::max(reach.max, high + margin) : high + margin;
        reach.any = true;
    }
    return reach;
}

void BodyParking::Update(std::span<PhysicsBody* const> watched, float seconds) {
    const Reach reach = FindReach(watched, seconds);
    if (reach.any) {
        UnparkWithin(reach.min, reach.max);
    }
    std::erase_if(standingBy_, [&](PhysicsBody* body) {
        if (body->watched() || !body->inWorld() || body->parked() || body->isDynamic()) {
            body->SetStandingBy(false);
            return true;
        }
        glm::vec3 low;
        glm::vec3 high;
        body->WorldBounds(low, high);
        if (reach.any && Overlap(low, high, reach.min, reach.max)) {
            return false;
        }
        body->SetStandingBy(false);
        // A body too tall to park still leaves the list, and is not tested again until another
        // StandBy.
        if (high.y - low.y <= kMaxParkedHeight) {
            Park(*body, low, high);
        }
        return true;
    });
}

bool BodyParking::MayStartParked(const PhysicsBody& body, const Reach& reach) const {
    if (body.isDynamic()) {
        return false;
    }
    glm::vec3 low;
    glm::vec3 high;
    body.WorldBounds(low, high);
    return high.y - low.y <= kMaxParkedHeight &&
           !(reach.any && Overlap(low, high, reach.min, reach.max));
}

// The body must already be marked parked, as PhysicsBody::Rebuild does for Entry::Parked;
// otherwise the next DropReturned discards its entry.
void BodyParking::AdoptParked(PhysicsBody& body) {
    glm::vec3 low;
    glm::vec3 high;
    body.WorldBounds(low, high);
    File(body, low, high);
}

void BodyParking::Park(PhysicsBody& body, glm::vec3 min, glm::vec3 max) {
    body.Park();
    File(body, min, max);
}

void BodyParking::File(PhysicsBody& body, glm::vec3 min, glm::vec3 max) {
    // A tower is built bottom first, so a new body's place is nearly always the end.
    if (parked_.empty() || parked_.back().minY <= min.y) {
        parked_.push_back(ParkedBody{min.y, min, max, &body});
        return;
    }
    const auto place = std::upper_bound(parked_.begin(), parked_.end(), min.y,
                                        [](float y, const ParkedBody& p) { return y < p.minY; });
    parked_.insert(place, ParkedBody{min.y, min, max, &body});
}

void BodyParking::UnparkWithin(glm::vec3 min, glm::vec3 max) {
    if (parked_.empty()) {
        return;
    }
    // An entry is at most kMaxParkedHeight tall, so one that starts lower than this ends below the
    // box. For a box from y = 20 to 30, the walk covers minY from 12 to 30.
    const auto first = std::lower_bound(parked_.begin(), parked_.end(), min.y - kMaxParkedHeight,
                                        [](const ParkedBody& p, float y) { return p.minY < y; });
    for (auto it = first; it != parked_.end() && it->minY <= max.y; ++it) {
        if (it->body != nullptr && Overlap(it->min, it->max, min, max)) {
            unparking_.push_back(it->body);
        }
    }
    if (unparking_.empty()) {
        return;
    }
    // The list runs by height, so the bodies are collected first and put in order of creation
    // before the first one enters Bullet's world.
    std::sort(unparking_.begin(), unparking_.end(), [](const PhysicsBody* a, const PhysicsBody* b) {
        return a->sequence() < b->sequence();
    });
    for (PhysicsBody* body : unparking_) {
        body->Unpark();
        StandBy(*body);
    }
    unparking_.clear();
    // Has to follow the Unpark calls, which clear the flag that marks an entry as still parked.
    DropReturned();
}

void BodyParking::DropReturned() {
    std::erase_if(parked_,
                  [](const ParkedBody& p) { return p.body == nullptr || !p.body->parked(); });
    gaps_ = 0;
}

void BodyParking::Forget(PhysicsBody& body) {
    if (body.parked()) {
        // A parked body has not moved since it was filed, so its entry is among those of its
        // height: found there, not by a walk of the whole list.
        glm::vec3 low;
        glm::vec3 high;
        body.WorldBounds(low, high);
        const auto first =
            std::lower_bound(parked_.begin(), parked_.end(), low.y,
                             [](const ParkedBody& p, float y) { return p.minY < y; });
        auto entry = std::find_if(first, parked_.end(), [&](const ParkedBody& p) {
            return p.body == &body || p.minY > low.y;
        });
        if (entry == parked_.end() || entry->body != &body) {
            // The search by height can end on another body's entry or find none; the whole list is
            // then searched for this body.
            entry = std::find_if(parked_.begin(), parked_.end(),
                                 [&](const ParkedBody& p) { return p.body == &body; });
        }
        if (entry != parked_.end()) {
            // Left as a gap, so that a tower taken down from its foot does not move the
            // whole list for every bar; the gaps go once they are half of it.
            entry->body = nullptr;
            // With 10 entries the fifth gap stays, as 10 > 10 fails; the sixth gives 12 > 10 and
            // compacts the list.
            if (++gaps_ * 2 > parked_.size()) {
                DropReturned();
            }
        }
    }
    if (body.standingBy()) {
        std::erase(standingBy_, &body);
        body.SetStandingBy(false);
    }
}

}  // namespace engine

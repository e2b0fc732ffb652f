/*
 * Takes still bodies out of Bullet's world and brings them back, by how near a dynamic body could
 * come. Update builds one box around the reach of the dynamic bodies, brings back the parked
 * bodies that meet it, then parks those standing by outside it. A body brought back stands by
 * again, so it can park anew once the reach has moved on. The parked list stays sorted by lower
 * edge, which the search in UnparkWithin relies on.
 */
#include "platform/engine/physics/BodyParking.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/physics/BulletMath.h"
#include "platform/engine/physics/PhysicsBody.h"

namespace engine {
namespace {

// Boxes that only touch count as overlapping.
bool Overlap(glm::vec3 minA, glm::vec3 maxA, glm::vec3 minB, glm::vec3 maxB) {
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

// Gives a single box, so bodies lying between two distant dynamic ones are within reach too. With
// no dynamic body in the world it returns false and leaves min and max alone.
bool BodyParking::FindReach(std::span<PhysicsBody* const> watched, float seconds, glm::vec3& min,
                            glm::vec3& max) {
    bool any = false;
    for (const PhysicsBody* body : watched) {
        if (!body->inWorld() || !body->isDynamic()) {
            continue;
        }
        glm::vec3 low;
        glm::vec3 high;
        body->WorldBounds(low, high);
        const float travel =
            glm::length(bulletmath::ToGlm(body->bullet().getLinearVelocity())) * seconds;
        // At 60 m/s and a step of 1/60 s the travel is 1 m, so the box grows by 5 + 2 = 7 m on
        // each side.
        const glm::vec3 margin(kParkingMargin + 2.0f * travel);
        // The first body sets the box instead of joining the caller's values, which would stretch
        // it to the origin.
        min = any ? glm::min(min, low - margin) : low - margin;
        max = any ? glm::max(max, high + margin) : high + margin;
        any = true;
    }
    return any;
}

void BodyParking::Update(std::span<PhysicsBody* const> watched, float seconds) {
    glm::vec3 min(0.0f);
    glm::vec3 max(0.0f);
    const bool reach = FindReach(watched, seconds, min, max);
    if (reach) {
        // Must run before the sweep below, not within it, because it appends to standingBy_.
        UnparkWithin(min, max);
    }
    std::erase_if(standingBy_, [&](PhysicsBody* body) {
        if (body->watched() || !body->inWorld() || body->parked() || body->isDynamic()) {
            body->SetStandingBy(false);
            return true;
        }
        glm::vec3 low;
        glm::vec3 high;
        body->WorldBounds(low, high);
        if (reach && Overlap(low, high, min, max)) {
            return false;
        }
        body->SetStandingBy(false);
        // A taller body leaves the list unparked; parking it would break the height limit that
        // UnparkWithin's search counts on.
        if (high.y - low.y <= kMaxParkedHeight) {
            Park(*body, low, high);
        }
        return true;
    });
}

void BodyParking::Park(PhysicsBody& body, glm::vec3 min, glm::vec3 max) {
    body.Park();
    const auto place = std::upper_bound(parked_.begin(), parked_.end(), min.y,
                                        [](float y, const ParkedBody& p) { return y < p.minY; });
    parked_.insert(place, ParkedBody{min.y, min, max, &body});
}

void BodyParking::UnparkWithin(glm::vec3 min, glm::vec3 max) {
    if (parked_.empty()) {
        return;
    }
    // A parked body is at most 8 m tall, so one whose lower edge is further than that below the
    // box cannot touch it. For a box from y 10 to 12, only lower edges from 2 to 12 are looked at.
    const auto first = std::lower_bound(parked_.begin(), parked_.end(), min.y - kMaxParkedHeight,
                                        [](const ParkedBody& p, float y) { return p.minY < y; });
    for (auto it = first; it != parked_.end() && it->minY <= max.y; ++it) {
        if (Overlap(it->min, it->max, min, max)) {
            unparking_.push_back(it->body);
        }
    }
    if (unparking_.empty()) {
        return;
    }
    // The search found them by height; sorting by sequence restores the order in which they were
    // made before they re-enter the world.
    std::sort(unparking_.begin(), unparking_.end(), [](const PhysicsBody* a, const PhysicsBody* b) {
        return a->sequence() < b->sequence();
    });
    for (PhysicsBody* body : unparking_) {
        body->Unpark();
        StandBy(*body);
    }
    unparking_.clear();
    DropReturned();
}

void BodyParking::DropReturned() {
    std::erase_if(parked_, [](const ParkedBody& p) { return !p.body->parked(); });
}

void BodyParking::Forget(PhysicsBody& body) {
    if (body.parked()) {
        std::erase_if(parked_, [&](const ParkedBody& p) { return p.body == &body; });
    }
    if (body.standingBy()) {
        std::erase(standingBy_, &body);
        body.SetStandingBy(false);
    }
}

}  // namespace engine

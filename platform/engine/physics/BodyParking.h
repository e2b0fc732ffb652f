#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class PhysicsBody;

// The quiet bodies of a PhysicsWorld kept out of Bullet's world, whose every step walks all
// the bodies it holds. A body found quiet (see PhysicsBody), not dynamic and no taller than
// kMaxParkedHeight stands by; it parks while it is outside the reach of every dynamic body:
// their bounds grown by kParkingMargin and by twice the distance their speed covers in a
// step. It comes back before a step in which a dynamic body reaches it, for a ray that may
// meet it, and (through the world) before it is moved, rebuilt or changed. Only non-dynamic
// bodies park, and those never touch one another, so a step finds the contacts it would
// have found with every body in Bullet's world. Bodies come back in the order they were
// made, as they first entered.
//
// Every list holds a body at most once and is reserved for all of them (Reserve), so
// parking never allocates in a step.
class BodyParking {
  public:
    // Metres: far more than any body of this game moves in a step, on top of its speed.
    static constexpr float kParkingMargin = 5.0f;
    // Metres: a taller body (the ground) never parks, which bounds the search for the parked
    // bodies a dynamic body comes near.
    static constexpr float kMaxParkedHeight = 8.0f;

    void Reserve(std::size_t bodies);
    std::size_t parkedCount() const noexcept { return parked_.size(); }

    // A quiet body in Bullet's world that may park in a later step.
    void StandBy(PhysicsBody& body);
    // Before a step, with the world's watched bodies (all the dynamic ones among them):
    // brings back the parked bodies within reach and parks the bodies standing by outside it.
    void Update(std::span<PhysicsBody* const> watched, float seconds);
    // Brings back the parked bodies whose bounds meet the box (world metres).
    void UnparkWithin(glm::vec3 min, glm::vec3 max);
    // Drops the entries of bodies that came back on their own (PhysicsBody::Unpark or a
    // rebuild).
    void DropReturned();
    // The body is going: it leaves every list.
    void Forget(PhysicsBody& body);

  private:
    struct ParkedBody {
        float minY;  // metres; the list is kept in this order
        glm::vec3 min;
        glm::vec3 max;
        PhysicsBody* body;
    };

    static bool FindReach(std::span<PhysicsBody* const> watched, float seconds, glm::vec3& min,
                          glm::vec3& max);
    void Park(PhysicsBody& body, glm::vec3 min, glm::vec3 max);

    std::vector<ParkedBody> parked_;
    std::vector<PhysicsBody*> standingBy_;
    std::vector<PhysicsBody*> unparking_;  // scratch of UnparkWithin
};

}  // namespace engine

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
// made, as they first entered. A body built out of every dynamic body's reach starts parked
// (MayStartParked): a tall tower's bars never enter Bullet's world until something comes near.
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

    // Where the dynamic bodies may be within a step: their bounds grown by the margins.
    struct Reach {
        bool any = false;  // no dynamic body: nothing reaches anything
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    void Reserve(std::size_t bodies);
    static Reach FindReach(std::span<PhysicsBody* const> watched, float seconds);
    std::size_t parkedCount() const noexcept { return parked_.size() - gaps_; }

    // A quiet body in Bullet's world that may park in a later step.
    void StandBy(PhysicsBody& body);
    // Before a step, with the world's watched bodies (all the dynamic ones among them):
    // brings back the parked bodies within reach and parks the bodies standing by outside it.
    void Update(std::span<PhysicsBody* const> watched, float seconds);
    // A body just built, counted in the world but not yet in Bullet's (PhysicsBody::Entry),
    // that no dynamic body can reach (a bar of a tall tower, far above the character): false
    // when it is within `reach` or too tall to park, and then it must enter Bullet's world.
    bool MayStartParked(const PhysicsBody& body, const Reach& reach) const;
    // Files a body that started parked (MayStartParked) with the parked ones.
    void AdoptParked(PhysicsBody& body);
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

    void Park(PhysicsBody& body, glm::vec3 min, glm::vec3 max);
    void File(PhysicsBody& body, glm::vec3 min, glm::vec3 max);

    // Entries of bodies forgotten (destroyed) keep their place with no body until they
    // are dropped (DropReturned): gaps_ of them.
    std::vector<ParkedBody> parked_;
    std::size_t gaps_ = 0;
    std::vector<PhysicsBody*> standingBy_;
    std::vector<PhysicsBody*> unparking_;  // scratch of UnparkWithin
};

}  // namespace engine

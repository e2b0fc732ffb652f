#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace Kestrow::Pelloran::UI {

// A one-off shower of paper pieces thrown up and out from one point of the screen, falling
// back under gravity while they flutter and fade: the celebration of a new best. The pieces
// are made once by the screen's layout and only moved here, so a burst allocates nothing.
// Paths come from each piece's place in the list, not from the game's random numbers: the
// seeded bot's runs must not depend on whether a card celebrated.
//
// Runs on real time: the card it decorates comes up between runs, whatever the game clock
// was left at.
class ConfettiBurst : public engine::Component {
  public:
    struct Piece {
        engine::Ref<engine::ui::RectTransform> rect;
        engine::Ref<engine::ui::Image> image;
        glm::vec4 colour{1.0f};
    };

    // Reference pixels and seconds.
    static constexpr float kDefaultLifetime = 1.6f;
    static constexpr float kDefaultGravity = 2200.0f;
    static constexpr float kDefaultSlowSpeed = 650.0f;
    static constexpr float kDefaultFastSpeed = 1250.0f;
    // Degrees either side of straight up that the pieces spread over.
    static constexpr float kDefaultSpread = 75.0f;

    // Designer fields.
    std::vector<Piece> pieces;
    // Where the pieces start, in their parent's reference pixels.
    glm::vec2 origin{0.0f};
    float lifetime = kDefaultLifetime;
    float gravity = kDefaultGravity;
    float slowSpeed = kDefaultSlowSpeed;
    float fastSpeed = kDefaultFastSpeed;
    float spread = kDefaultSpread;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Starts the shower again from the origin after `delay` seconds (the card's arrival, say);
    // a shower under way starts over.
    void Play(float delay = 0.0f);
    // Hides every piece at once.
    void Stop();
    bool isPlaying() const noexcept { return playing_; }

    // Where piece `index` of `count` is `seconds` into a burst from `origin`, and how wide
    // it shows (1 flat to the screen, 0 edge on): its path, for the layout's tests too.
    glm::vec2 PositionAt(int index, int count, float seconds) const;
    static float FlutterAt(int index, float seconds);

  private:
    glm::vec2 LaunchVelocity(int index, int count) const;
    void Place(float seconds);
    void ShowPieces(bool shown);

    // Seconds into the shower; below zero while it waits to start.
    float elapsed_ = 0.0f;
    bool playing_ = false;
    bool piecesShown_ = false;
};

}  // namespace Kestrow::Pelloran::UI

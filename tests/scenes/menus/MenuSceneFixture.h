#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/input/ScriptedInput.h"
#include "scenes/menus/GameMenus.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace Kestrow::Pelloran::Scenes::Menus {

// The real game scene (which builds its menus), headless, in a fresh data folder, played frame by
// frame; taps go through the scripted pointer and the UI's event system as a finger's would.
class MenuSceneFixture : public testsupport::EngineFixture {
  protected:
    // Seconds for every entrance to have played out (the front screen opens after 1 s).
    static constexpr double kSettleSeconds = 1.6;

    // Builds the scene and lets its entrances play out.
    void SetUp() override;
    void TearDown() override;
    // Runs before the scene is built (a renderer to install, say).
    virtual void BeforeLoad() {}

    // The parts of the menus the tests reach, found in the scene by name and component.
    GameMenus& menus() { return menus_; }
    engine::ScriptedInput& input() { return *input_; }

    // Plays frames of 1/60 s for `seconds`.
    void Play(double seconds);
    // The first UI element (an object with a RectTransform) of that name anywhere in the
    // scene, shown or not: the scene's managers may share a name with a control.
    static engine::GameObject* FindAnywhere(std::string_view name);
    // Every object under `root` (itself included), shown or not, depth first.
    static std::vector<engine::GameObject*> Descendants(engine::GameObject& root);
    // A finger down and up on the centre of the named element, as drawn now; false when
    // there is no such element or it is not shown.
    bool Tap(std::string_view name);

    // The language the scene is built in (the game's tables are loaded); English when empty.
    std::string language;

  private:
    static GameMenus FindMenus();

    GameMenus menus_;
    engine::ScriptedInput* input_ = nullptr;
};

}  // namespace Kestrow::Pelloran::Scenes::Menus

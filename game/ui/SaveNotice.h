#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/store/StoreHealth.h"

namespace engine {
class GameObject;
}

namespace localization {
class Localize;
}

namespace Kestrow::Pelloran::UI {

// A short line on the main menu when the player's progress could not be kept this session
// (a full disk, a read-only folder) or came back from a backup or damaged files. It shows the
// most serious thing that happened and stays for the session: what failed to save is gone
// even if later writes work. Hidden while all is well.
//
// Wiring: on an object that stays active with the menu; `content` is what shows (a pill with
// its text), `label` translates the text.
class SaveNotice : public engine::Component {
  public:
    // Real seconds between two looks at the stores' health: a disk can fill during a run.
    static constexpr float kCheckInterval = 0.5f;

    engine::Ref<engine::GameObject> content;
    engine::Ref<localization::Localize> label;

    void OnEnable() override;
    void LateUpdate() override;

    // The term the menu shows for the worst of the session's problems; none when there were
    // none.
    static std::optional<std::string_view> TermFor(bool notSaving, bool startedAfresh,
                                                   bool recovered, bool restored);

  private:
    void Refresh();

    float nextCheck_ = 0.0f;
    std::string_view shown_;
};

}  // namespace Kestrow::Pelloran::UI

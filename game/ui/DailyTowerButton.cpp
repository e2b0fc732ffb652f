/*
 * Fills two labels of a menu entry and starts the daily tower on a press. Refresh writes both
 * labels from what DailyTower reports at that moment and keeps no copy, so they are only as fresh
 * as its last call. Start, OnEnable and the menu event each lead to it, while Press does not
 * depend on it.
 */
#include "game/ui/DailyTowerButton.h"

#include <string>

#include "framework/events/GameEventNames.h"
#include "framework/events/NotifyEvent.h"
#include "framework/utility/TimeUtility.h"
#include "game/gameplay/DailyTower.h"
#include "game/ui/MainMenu.h"
#include "platform/engine/ui/Text.h"

namespace Kestrow::Pelloran::UI {
namespace {

namespace Names = Framework::Events::EventNames;
using Framework::Events::EventSubscription;
using Framework::Events::NotifyEvent;
using Gameplay::DailyTower;

// The star the score card puts beside the best.
constexpr std::string_view kBestSign = "★ ";

}  // namespace

void DailyTowerButton::Start() {
    // The event covers a menu that opens without this object being enabled again, which OnEnable
    // alone would miss.
    menuOpened_ = EventSubscription::Subscribe(
        Names::OnMenuOpened, NotifyEvent::Bind<&DailyTowerButton::OnMenuOpened>(*this));
    Refresh();
}

void DailyTowerButton::OnEnable() {
    Refresh();
}

void DailyTowerButton::OnMenuOpened(const void* /*sender*/,
                                    const Framework::Events::GameEventArgs& /*args*/) {
    Refresh();
}

void DailyTowerButton::Refresh() {
    if (engine::ui::Text* date = dateText.get()) {
        // The ISO date reads the same in every language the game speaks.
        date->SetText(Framework::Utility::TimeUtility::DateText(DailyTower::TowerDate()));
    }
    // Each label is checked separately, so either can be left unset. A best of 12 reads "★ 12".
    if (engine::ui::Text* best = bestText.get()) {
        best->SetText(std::string(kBestSign) + std::to_string(DailyTower::TodayBest()));
    }
}

void DailyTowerButton::Press() {
    DailyTower* tower = DailyTower::instance.get();
    // Checked before the menu closes: with no tower to start, closing it would leave the player
    // with neither a menu nor a run.
    if (tower == nullptr) {
        return;
    }
    if (MainMenu* menu = MainMenu::instance.get()) {
        menu->Close();
    }
    tower->Play();
}

}  // namespace Kestrow::Pelloran::UI

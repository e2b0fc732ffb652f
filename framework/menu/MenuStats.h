#pragma once

#include <string_view>

namespace Kestrow::Framework::Stats {
class Stat;
}  // namespace Kestrow::Framework::Stats

namespace Kestrow::Framework::Menu {

// How the menus read the statistics they show. Neither call creates a stat manager: a scene
// without one shows zeros.
struct MenuStats {
    // The stat's value as an int; 0 when there is no manager or no such stat, and 0 with a
    // log line when the stat holds something that is not a number.
    static int ReadInt(std::string_view statName);
    // The stat, or nullptr when there is no manager or no such stat.
    static Stats::Stat* Find(std::string_view statName);
};

}  // namespace Kestrow::Framework::Menu

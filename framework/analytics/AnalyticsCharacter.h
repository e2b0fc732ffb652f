#pragma once

#include <string_view>

namespace Kestrow::Framework::Analytics {

// What analytics needs of a character just unlocked, filled in by the character catalogue
// (a module above the framework) from its item, its category and its manager's counts.
// The views last as long as the call.
struct AnalyticsCharacter {
    // The character's Name, sent as the item id of its purchase.
    std::string_view name;
    // What the unlock took from the balance: the character's price when bought, the unlock
    // machine's when drawn, 0 when a reward or a statistic unlocked it. Only currency that
    // was spent is reported, so the resource events keep adding up to the balance.
    int amountSpend = 0;
    // The localisation term of its category; its translation, without spaces, names the
    // category in the design event.
    std::string_view categoryTerm;
    // Where it stands in its category, and how many characters are unlocked now.
    int positionInCategory = 0;
    int unlockedCount = 0;
    // A category the unlock machine draws from is not named in the design events.
    bool categoryInUnlockMachine = false;
};

}  // namespace Kestrow::Framework::Analytics

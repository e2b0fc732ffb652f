#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/economy/PriceItem.h"

namespace engine {
class DesignerAsset;
}  // namespace engine

namespace Kestrow::Pelloran::Economy {

// The designer's price lists (assets/economy/prices.json), each a PriceItem:
//
//     {"priceLists": [{"CollectionName": "RevivePrice",
//                      "PriceCollection": [{"id": "Revive", "price": 50}]}]}
//
// Prices are what the player pays, so a damaged file must never make something free: a
// price that cannot be read is logged with its file and field and left out, and every price
// the game asks for that the file does not give keeps the game's own (Defaults), so a
// missing or broken file still sells at the usual prices.
class PriceCatalog {
  public:
    // The lists the game asks, and the ids in them.
    static constexpr std::string_view kRevivePrice = "RevivePrice";
    static constexpr std::string_view kRevive = "Revive";
    static constexpr std::string_view kChallengeSkipPrice = "ChallengeSkipPrice";
    static constexpr std::string_view kSkipChallengePrice = "SkipChallengePrice";
    static constexpr std::string_view kSkipChallengePriceIncrease = "SkipChallengePriceIncrease";
    static constexpr std::string_view kCharacterUnlockPrice = "CharacterUnlockPrice";
    static constexpr std::string_view kStartPrice = "StartPrice";
    static constexpr std::string_view kIncreasePrice = "IncreasePrice";
    static constexpr std::string_view kMaxPrice = "MaxPrice";

    // The most anything costs: the currency pill shows six digits.
    static constexpr int kMaxPriceValue = 999999;

    // Throws engine::AssetError naming the file when it is missing or has no list of lists.
    static PriceCatalog Load(std::string_view relativePath);
    static PriceCatalog FromAsset(const engine::DesignerAsset& asset);
    // As Load, a file that cannot be read logged, and any price the game asks for that the
    // file does not give taken from Defaults.
    static PriceCatalog LoadOrDefaults(std::string_view relativePath);
    // The game's own prices, the same as the shipped file's.
    static PriceCatalog Defaults();

    // The price of `id` in the first list named `collection` that has it; 0 when none does.
    int GetPrice(std::string_view id, std::string_view collection) const;

    std::vector<std::shared_ptr<const PriceItem>> lists;

  private:
    // Adds what `defaults` has and this catalog lacks, logging each.
    void FillFrom(const PriceCatalog& defaults, std::string_view origin);
    bool Has(std::string_view id, std::string_view collection) const;
};

}  // namespace Kestrow::Pelloran::Economy

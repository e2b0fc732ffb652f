/*
 * Builds price lists from a designer asset and tops them up with built-in prices. LoadOrDefaults
 * is the tolerant path: Load and FromAsset read the file through ReadList, then FillFrom appends
 * what Defaults has and the file did not give. An AssetError is caught at the level it spoils, be
 * it one price, one list or the whole file. Lookups walk the lists in order, so what the file gave
 * is found before what was appended.
 */
#include "game/economy/PriceCatalog.h"

#include <string>

#include "platform/engine/DesignerAsset.h"
#include "platform/engine/Log.h"

namespace Kestrow::Pelloran::Economy {
namespace {

constexpr engine::Range<int> kPrices{0, PriceCatalog::kMaxPriceValue};

// The shipped prices (assets/economy/prices.json explains them); kept here as well so that a
// broken file never gives anything away.
constexpr int kDefaultRevive = 25;
constexpr int kDefaultSkip = 20;
constexpr int kDefaultSkipIncrease = 10;
constexpr int kDefaultStart = 115;
constexpr int kDefaultIncrease = 50;
constexpr int kDefaultMax = 400;

// Tells a missing id from one priced at 0, which PriceItem::GetPrice answers alike.
bool HasId(const PriceItem& list, std::string_view id) {
    for (const PriceObject& price : list.PriceCollection) {
        if (price.id == id) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<const PriceItem> ReadList(const engine::DesignerAsset& entry) {
    auto list = std::make_shared<PriceItem>();
    // Read outside the inner try: an AssetError here reaches FromAsset and costs the whole list,
    // not one price.
    list->CollectionName = entry.Get<std::string>("CollectionName");
    for (const engine::DesignerAsset& price : entry.Objects("PriceCollection")) {
        // One try for each price, so a bad entry is dropped alone and the list keeps the others.
        try {
            PriceObject object;
            object.id = price.Get<std::string>("id");
            object.price = price.GetInRange<int>("price", kPrices);
            if (HasId(*list, object.id)) {
                price.Fail("id", "a second price for '" + object.id + "'");
            }
            list->PriceCollection.push_back(std::move(object));
        } catch (const engine::AssetError& error) {
            engine::Log::Warning("Price left out: {}", error.what());
        }
    }
    return list;
}

std::shared_ptr<const PriceItem> List(std::string_view name,
                                      std::initializer_list<PriceObject> prices) {
    auto list = std::make_shared<PriceItem>();
    list->CollectionName = std::string(name);
    list->PriceCollection = prices;
    return list;
}

}  // namespace

PriceCatalog PriceCatalog::Load(std::string_view relativePath) {
    return FromAsset(engine::DesignerAsset::Load(relativePath));
}

PriceCatalog PriceCatalog::FromAsset(const engine::DesignerAsset& asset) {
    PriceCatalog catalog;
    // Asking for "priceLists" is outside the try, so an AssetError from it goes to the caller;
    // LoadOrDefaults turns it into a log line.
    for (const engine::DesignerAsset& entry : asset.Objects("priceLists")) {
        try {
            catalog.lists.push_back(ReadList(entry));
        } catch (const engine::AssetError& error) {
            engine::Log::Warning("Price list left out: {}", error.what());
        }
    }
    return catalog;
}

PriceCatalog PriceCatalog::LoadOrDefaults(std::string_view relativePath) {
    PriceCatalog catalog;
    try {
        catalog = Load(relativePath);
    } catch (const engine::AssetError& error) {
        engine::Log::Error("Prices keep the game's own: {}", error.what());
    }
    // Runs whether or not Load succeeded. After a throw the catalog is still empty, so all the
    // defaults are added, each with its own warning.
    catalog.FillFrom(Defaults(), relativePath);
    return catalog;
}

PriceCatalog PriceCatalog::Defaults() {
    PriceCatalog catalog;
    catalog.lists = {
        List(kRevivePrice, {{std::string(kRevive), kDefaultRevive}}),
        List(kChallengeSkipPrice,
             {{std::string(kSkipChallengePrice), kDefaultSkip},
              {std::string(kSkipChallengePriceIncrease), kDefaultSkipIncrease}}),
        List(kCharacterUnlockPrice, {{std::string(kStartPrice), kDefaultStart},
                                     {std::string(kIncreasePrice), kDefaultIncrease},
                                     {std::string(kMaxPrice), kDefaultMax}}),
    };
    return catalog;
}

int PriceCatalog::GetPrice(std::string_view id, std::string_view collection) const {
    for (const std::shared_ptr<const PriceItem>& list : lists) {
        if (list->CollectionName != collection) {
            continue;
        }
        // A matching name alone does not end the search, because FillFrom can leave two lists with
        // one name. If the file's "ChallengeSkipPrice" gives only "SkipChallengePrice", the
        // increase is found in the appended list as 10. Testing the id first also lets a listed
        // price of 0 count as an answer.
        if (HasId(*list, id)) {
            return list->GetPrice(id);
        }
    }
    return 0;
}

bool PriceCatalog::Has(std::string_view id, std::string_view collection) const {
    for (const std::shared_ptr<const PriceItem>& list : lists) {
        if (list->CollectionName == collection && HasId(*list, id)) {
            return true;
        }
    }
    return false;
}

void PriceCatalog::FillFrom(const PriceCatalog& defaults, std::string_view origin) {
    for (const std::shared_ptr<const PriceItem>& list : defaults.lists) {
        // The lists are held as const, so missing prices go into a new list of the same name
        // instead of into the file's own.
        auto missing = std::make_shared<PriceItem>();
        missing->CollectionName = list->CollectionName;
        for (const PriceObject& price : list->PriceCollection) {
            if (!Has(price.id, list->CollectionName)) {
                engine::Log::Warning("{}: no price '{}' in '{}'; the game's own {} stands", origin,
                                     price.id, list->CollectionName, price.price);
                missing->PriceCollection.push_back(price);
            }
        }
        // A list the file covers in full leaves nothing to append.
        if (!missing->PriceCollection.empty()) {
            lists.push_back(std::move(missing));
        }
    }
}

}  // namespace Kestrow::Pelloran::Economy

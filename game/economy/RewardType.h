#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrow::Pelloran::Economy {

class Reward;

// A kind of reward: how its value is edited and shown, and what granting it does. A Reward
// names its kind by text; the kinds themselves are the subclasses listed in the registry
// (RewardType.cpp), found by that name.
class RewardType {
  public:
    enum TypeFlags : std::uint32_t {
        Null = 0,
        UsesSpecialEditor = 1,
        AllowRanges = 2,
        AllowRandom = 4,
        IsBoolean = 8,
        ShowAsEnum = 16,
        ShowAsTime = 32,
        ShowNothing = 64,
    };

    RewardType() = default;
    explicit RewardType(std::string name) : rewardType(std::move(name)) {}
    RewardType(const RewardType&) = default;
    RewardType& operator=(const RewardType&) = default;
    virtual ~RewardType() = default;

    // The kind's name; "N/A" for a bare base.
    virtual std::string_view GetRewardType() const { return "N/A"; }
    virtual TypeFlags Flags() const { return Null; }
    virtual bool IsTranslatable() const { return isTranslatable; }
    virtual void IsTranslatable(bool value) { isTranslatable = value; }
    // The kind's own work once the grant was announced. `value` is the one value drawn for
    // this grant, so what the kind gives is what the bus and the player were told.
    virtual void GrantReward(const Reward& reward, int value) const;
    // The entry names of an enumerated kind.
    virtual std::vector<std::string> EnumString() const { return {}; }
    // A designer-tool hook; nothing at run time.
    virtual void SpecialEditor(std::string_view input);
    virtual bool IsRewardAvailable(const Reward& reward) const;
    // Whether the kind named `name` is translatable; false when no kind has that name.
    virtual bool GetIsTranslatable(std::string_view name) const;

    // The registry. Every lookup works on a fresh instance of each kind.
    static const std::vector<std::string>& GetRewardTypes();
    static std::unique_ptr<RewardType> GetTypeFromName(std::string_view name);
    static std::unique_ptr<RewardType> GetRewardTypeFromName(std::string_view name);
    static TypeFlags GetFlags(std::string_view typeString);

    // Caches the named kind's flags (and, for an enumerated kind, its entries) once.
    void SetFlags();

    const std::string& RewardTypeString() const { return rewardType; }
    void RewardTypeString(std::string value) { rewardType = std::move(value); }
    int RewardTypeInt() const { return rewardInt; }
    void RewardTypeInt(int value) { rewardInt = value; }

    // Designer fields, in the asset's order.
    std::string rewardType;
    int rewardInt = 0;
    TypeFlags flag = Null;
    std::vector<std::string> enumString;
    bool isTranslatable = false;
};

}  // namespace Kestrow::Pelloran::Economy

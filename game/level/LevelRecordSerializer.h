#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace Kestrow::Pelloran::Level {

class Level;

// The save-file package's record of a Level: its order (a list of texts) and then its timing
// records (a list of PlatformValues records), under "Order" and "PlatformValues".
class LevelRecordSerializer {
  public:
    static constexpr std::string_view kOrder = "Order";
    static constexpr std::string_view kPlatformValues = "PlatformValues";

    static nlohmann::json Write(const Level& level);
    // A new Level with both lists read in the same order; nlohmann::json::exception on a
    // field it cannot read (the package then logs and answers its default).
    static Level Read(const nlohmann::json& json);
};

}  // namespace Kestrow::Pelloran::Level

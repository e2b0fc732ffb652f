#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/savefile/Codec.h"

namespace savefile {

// What one batch did to the save file, key by key: the last value written (its type
// name and column) or its deletion. It travels as text in the preference store's
// BatchJournal, so that a batch cut off after the preferences committed can be
// finished in the save file at the next start.
class BatchChanges {
  public:
    struct Written {
        std::string type;
        Column column;
        bool operator==(const Written&) const = default;
    };

    void Write(std::string_view key, std::string_view type, const Column& column);
    void Delete(std::string_view key);
    bool Empty() const { return changes.empty(); }
    void Clear() { changes.clear(); }

    // Each key with its value, or none for a deletion, in key order.
    const std::map<std::string, std::optional<Written>, std::less<>>& Changes() const {
        return changes;
    }

    // None when a key or text is not UTF-8 (which the store never writes).
    std::optional<std::string> Encode() const;
    // None when the text is not an encoding of changes.
    static std::optional<BatchChanges> Decode(std::string_view text);

  private:
    std::map<std::string, std::optional<Written>, std::less<>> changes;
};

}  // namespace savefile

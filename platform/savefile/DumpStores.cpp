/*
 * Gathers the preferences and the save file into one JSON object with a member for each, "prefs"
 * and "save", holding one object per key. Each entry carries a type name beside its value, so that
 * values alike in JSON can be told apart, and array and record types are split into kind and
 * element or record name.
 */
#include "platform/savefile/DumpStores.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "platform/engine/store/Prefs.h"
#include "platform/savefile/Codec.h"
#include "platform/savefile/SaveFile.h"

namespace savefile {
namespace {

constexpr std::string_view kArrayPrefix = "array:";
constexpr std::string_view kRecordPrefix = "record:";

nlohmann::json DumpPreference(const engine::PreferenceValue& value) {
    return std::visit(
        [](const auto& held) -> nlohmann::json {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, int>) {
                // Each inner pair starts with a string, which is what makes the library build an
                // object here and not an array.
                return {{"type", "int"}, {"value", held}};
            } else if constexpr (std::is_same_v<Held, float>) {
                return {{"type", "float"},
                        {"value", detail::RealToJson(static_cast<double>(held))}};
            } else {
                return {{"type", "text"}, {"value", held}};
            }
        },
        value);
}

// "array:int" gives type "array" and elementType "int"; a type with neither prefix is passed on
// whole.
nlohmann::json DumpSaveEntry(const SaveEntry& entry) {
    const std::string_view type = entry.type;
    if (type.starts_with(kArrayPrefix)) {
        return {{"type", "array"},
                {"elementType", std::string(type.substr(kArrayPrefix.size()))},
                {"value", entry.value}};
    }
    if (type.starts_with(kRecordPrefix)) {
        return {{"type", "record"},
                {"recordType", std::string(type.substr(kRecordPrefix.size()))},
                {"value", entry.value}};
    }
    return {{"type", entry.type}, {"value", entry.value}};
}

}  // namespace

nlohmann::json DumpStores() {
    // Made an object at once, since a default JSON value with no entries added would be dumped as
    // null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const engine::PreferenceEntry& entry : engine::Prefs::Entries()) {
        prefs[entry.key] = DumpPreference(entry.value);
    }
    nlohmann::json save = nlohmann::json::object();
    for (const SaveEntry& entry : SaveFile::Entries()) {
        save[entry.key] = DumpSaveEntry(entry);
    }
    return {{"prefs", std::move(prefs)}, {"save", std::move(save)}};
}

}  // namespace savefile

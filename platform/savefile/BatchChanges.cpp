/*
 * Collects the last change made to each key and turns the set into JSON text and back. The text is
 * an array with one array per key: [key] for a deletion, [key, type, column] for a write, the
 * column being a tagged array of its own. Decoding is all or nothing: one item of the wrong shape
 * refuses the whole text, so a caller never gets part of a batch.
 */
#include "platform/savefile/BatchChanges.h"

#include <cstdlib>
#include <type_traits>
#include <variant>

#include <fmt/format.h>

namespace savefile {
namespace {

// A column as a JSON array tagged with its storage class. Reals are written in
// hexadecimal, which reads back bit for bit (and keeps NaN and the infinities).
constexpr std::string_view kNullTag = "n";
constexpr std::string_view kIntegerTag = "i";
constexpr std::string_view kRealTag = "r";
constexpr std::string_view kTextTag = "t";

nlohmann::json EncodeColumn(const Column& column) {
    return std::visit(
        [](const auto& held) -> nlohmann::json {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>) {
                return nlohmann::json::array({kNullTag});
            } else if constexpr (std::is_same_v<Held, std::int64_t>) {
                return nlohmann::json::array({kIntegerTag, held});
            } else if constexpr (std::is_same_v<Held, double>) {
                // JSON has no NaN or infinity, so the number travels as a string: 0.5 becomes
                // "0x1p-1".
                return nlohmann::json::array({kRealTag, fmt::format("{:a}", held)});
            } else {
                return nlohmann::json::array({kTextTag, held});
            }
        },
        column);
}

std::optional<Column> DecodeColumn(const nlohmann::json& json) {
    if (!json.is_array() || json.empty() || !json[0].is_string()) {
        return std::nullopt;
    }
    const std::string& tag = json[0].get_ref<const std::string&>();
    // A null tag with a value beside it fails here, passes the size test and matches no later
    // case, so it is refused.
    if (tag == kNullTag && json.size() == 1) {
        return Column{};
    }
    if (json.size() != 2) {
        return std::nullopt;
    }
    // Also true for the unsigned numbers the parser makes of non-negative integers.
    if (tag == kIntegerTag && json[1].is_number_integer()) {
        return Column{json[1].get<std::int64_t>()};
    }
    if (tag == kRealTag && json[1].is_string()) {
        const std::string& text = json[1].get_ref<const std::string&>();
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // The whole string must be a number: an empty one leaves end at the start, and "0x1p-1z"
        // stops at the z.
        if (end == text.c_str() || *end != '\0') {
            return std::nullopt;
        }
        return Column{value};
    }
    if (tag == kTextTag && json[1].is_string()) {
        return Column{json[1].get<std::string>()};
    }
    return std::nullopt;
}

}  // namespace

void BatchChanges::Write(std::string_view key, std::string_view type, const Column& column) {
    changes.insert_or_assign(std::string(key), Written{std::string(type), column});
}

// Keeps the key with an empty value instead of erasing it, so that the deletion itself is encoded;
// it replaces an earlier write of the key.
void BatchChanges::Delete(std::string_view key) {
    changes.insert_or_assign(std::string(key), std::nullopt);
}

std::optional<std::string> BatchChanges::Encode() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [key, written] : changes) {
        if (written) {
            list.push_back({key, written->type, EncodeColumn(written->column)});
        } else {
            list.push_back({key});
        }
    }
    // dump throws on a string that is not UTF-8; building the list does not check. An empty batch
    // gives "[]", which decodes to an empty batch.
    try {
        return list.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<BatchChanges> BatchChanges::Decode(std::string_view text) {
    // With exceptions off, malformed text gives a discarded value, which is not an array.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        return std::nullopt;
    }
    BatchChanges decoded;
    for (const nlohmann::json& change : list) {
        if (!change.is_array() || change.empty() || !change[0].is_string()) {
            return std::nullopt;
        }
        const std::string& key = change[0].get_ref<const std::string&>();
        if (change.size() == 1) {
            decoded.Delete(key);
            continue;
        }
        if (change.size() != 3 || !change[1].is_string()) {
            return std::nullopt;
        }
        std::optional<Column> column = DecodeColumn(change[2]);
        if (!column) {
            return std::nullopt;
        }
        decoded.Write(key, change[1].get_ref<const std::string&>(), *column);
    }
    return decoded;
}

}  // namespace savefile

/*
 * Reads a JSON object from the asset folder and hands out its fields, turning what does not fit
 * into an AssetError that says where. Load parses the text and FromJson admits only objects, so
 * the lookups in Has and At can rely on having one. Object and Objects wrap nested values in new
 * assets whose origin grows with the path, and Where builds the error prefix from it. The folder
 * is the only changeable state shared between assets, and a mutex guards it.
 */
#include "platform/engine/DesignerAsset.h"

#include <array>
#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

namespace engine {
namespace {

#ifdef PELLORAN_ASSET_DIR
const std::filesystem::path kDefaultFolder = PELLORAN_ASSET_DIR;
#else
const std::filesystem::path kDefaultFolder = "assets";
#endif

// Room for any float's shortest text ("-1.17549435e-38" and a margin).
constexpr std::size_t kFloatTextLength = 32;

std::mutex folderMutex;
std::filesystem::path folder = kDefaultFolder;

// Words for error messages, chosen by stored type and not by value: 3.0 in a file is kept as a
// float and reads as "a number with a fraction".
std::string KindOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "true or false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number with a fraction";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

}  // namespace

// Affects later loads only; an asset already loaded keeps its own copy of the data.
void DesignerAsset::SetFolder(std::filesystem::path newFolder) {
    std::scoped_lock lock(folderMutex);
    folder = std::move(newFolder);
}

// Returns a copy, since a reference would be read after the lock is released.
std::filesystem::path DesignerAsset::Folder() {
    std::scoped_lock lock(folderMutex);
    return folder;
}

DesignerAsset DesignerAsset::Load(std::string_view relativePath) {
    const std::filesystem::path path = Folder() / relativePath;
    const std::string origin(relativePath);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw AssetError(origin + ": cannot open " + path.string());
    }
    std::ostringstream text;
    text << file.rdbuf();
    // The last argument turns parse exceptions off; a malformed text, an empty file included,
    // comes back as a discarded value.
    nlohmann::json value = nlohmann::json::parse(text.str(), nullptr, false);
    if (value.is_discarded()) {
        throw AssetError(origin + ": not valid JSON");
    }
    return FromJson(std::move(value), origin);
}

DesignerAsset DesignerAsset::FromJson(nlohmann::json value, std::string origin) {
    if (!value.is_object()) {
        throw AssetError(origin + ": expected an object, found " + KindOf(value));
    }
    return DesignerAsset(std::move(value), std::move(origin));
}

// A field that holds null counts as present, so reading it as a number with a fallback is an error
// and does not give the fallback.
bool DesignerAsset::Has(std::string_view field) const {
    return value_.find(field) != value_.end();
}

// The reference points into value_ and lasts no longer than this asset.
const nlohmann::json& DesignerAsset::At(std::string_view field) const {
    const auto found = value_.find(field);
    if (found == value_.end()) {
        Fail(field, "missing");
    }
    return *found;
}

// The nested object is copied, so the result may outlive this asset. Its origin becomes, for
// example, "player.json: perfectStages", which then starts its own errors.
DesignerAsset DesignerAsset::Object(std::string_view field) const {
    const nlohmann::json& value = At(field);
    Expect(value.is_object(), value, Where(field), "an object");
    return DesignerAsset(value, origin_ + ": " + std::string(field));
}

std::vector<DesignerAsset> DesignerAsset::Objects(std::string_view field) const {
    const nlohmann::json& list = At(field);
    Expect(list.is_array(), list, Where(field), "a list");
    std::vector<DesignerAsset> elements;
    elements.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
        Expect(list[i].is_object(), list[i], Where(where), "an object");
        // The constructor is private, so emplace_back could not call it from inside the vector;
        // the element is built here and moved in.
        elements.push_back(DesignerAsset(list[i], origin_ + ": " + where));
    }
    return elements;
}

std::string DesignerAsset::Where(std::string_view field) const {
    return origin_ + ": field '" + std::string(field) + "'";
}

void DesignerAsset::Fail(std::string_view field, std::string_view problem) const {
    throw AssetError(Where(field) + ": " + std::string(problem));
}

std::string DesignerAsset::FloatText(float bound) {
    // The shortest text that reads back as the bound: "0.1", not "0.10000000149011612".
    std::array<char, kFloatTextLength> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), bound);
    // to_chars writes no terminating zero, so the string is cut at `end`.
    return error == std::errc{} ? std::string(text.data(), end) : std::string("?");
}

void DesignerAsset::FailRange(const std::string& where, const nlohmann::json& value,
                              const std::string& min, const std::string& max) {
    throw AssetError(where + ": must be from " + min + " to " + max + ", found " + value.dump());
}

void DesignerAsset::Expect(bool ok, const nlohmann::json& value, const std::string& where,
                           std::string_view expected) {
    if (!ok) {
        throw AssetError(where + ": expected " + std::string(expected) + ", found " +
                         KindOf(value));
    }
}

}  // namespace engine

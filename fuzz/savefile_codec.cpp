// The save file's codec: every stored type read from every kind of column value the file can
// hold, the dump of it, and the promise that whatever reads back writes back the same.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/savefile/Codec.h"

namespace {

using savefile::Codec;
using savefile::Column;
using savefile::DateTime;
using savefile::Value;

constexpr std::size_t kMaxTypeNameBytes = 32;

// Two columns hold the same value; a NaN is the same NaN whatever its payload bits.
bool SameColumn(const Column& a, const Column& b) {
    const double* x = std::get_if<double>(&a);
    const double* y = std::get_if<double>(&b);
    if (x != nullptr && y != nullptr) {
        return (std::isnan(*x) && std::isnan(*y)) ||
               std::bit_cast<std::uint64_t>(*x) == std::bit_cast<std::uint64_t>(*y);
    }
    return a == b;
}

Column ReadColumn(fuzz::FuzzInput& input) {
    switch (input.Choice(4)) {
        case 0:
            return std::monostate{};
        case 1:
            return input.Int64();
        case 2:
            return input.Double();
        default:
            return std::string(input.Rest());
    }
}

// What a read gives is written, read and written again: both writes are one column.
template <typename T>
void RoundTrip(const Column& column) {
    const std::optional<T> value = Codec<T>::FromColumn(column);
    if (!value) {
        return;
    }
    const std::optional<Column> written = Codec<T>::ToColumn(*value);
    FUZZ_CHECK(written.has_value());
    const std::optional<T> reread = Codec<T>::FromColumn(*written);
    FUZZ_CHECK(reread.has_value());
    const std::optional<Column> rewritten = Codec<T>::ToColumn(*reread);
    FUZZ_CHECK(rewritten.has_value() && SameColumn(*written, *rewritten));
    savefile::ColumnToJson(Codec<T>::TypeName(), *written);
}

using Reader = void (*)(const Column&);

template <typename T>
constexpr std::pair<Reader, std::string (*)()> Entry() {
    return {&RoundTrip<T>, &Codec<T>::TypeName};
}

constexpr std::array kTypes = {
    Entry<bool>(),
    Entry<std::int32_t>(),
    Entry<float>(),
    Entry<double>(),
    Entry<DateTime>(),
    Entry<std::string>(),
    Entry<std::vector<bool>>(),
    Entry<std::vector<std::int32_t>>(),
    Entry<std::vector<float>>(),
    Entry<std::vector<double>>(),
    Entry<std::vector<DateTime>>(),
    Entry<std::vector<std::string>>(),
    Entry<std::vector<std::vector<std::int32_t>>>(),
    Entry<std::vector<std::vector<std::string>>>(),
};

// Boxed values keep their own type inside the JSON of an array.
void BoxedValues(const Column& column) {
    const std::optional<nlohmann::json> json = savefile::detail::ParseColumn(column);
    if (!json || !json->is_array()) {
        return;
    }
    for (const nlohmann::json& element : *json) {
        const std::optional<Value> value = Codec<Value>::FromJson(element);
        if (value) {
            const std::optional<Value> reread =
                Codec<Value>::FromJson(Codec<Value>::ToJson(*value));
            FUZZ_CHECK(reread.has_value() && reread->index() == value->index());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorkspace::Folder();
    fuzz::FuzzInput input(data, size);
    const std::size_t choice = input.Choice(kTypes.size() + 2);
    // The dump takes any type name the file holds, not only the ones this build writes.
    const std::string freeTypeName =
        choice == kTypes.size() + 1 ? input.Text(kMaxTypeNameBytes) : std::string();
    const Column column = ReadColumn(input);
    if (choice < kTypes.size()) {
        kTypes[choice].first(column);
        savefile::ColumnToJson(kTypes[choice].second(), column);
    } else if (choice == kTypes.size()) {
        BoxedValues(column);
    } else {
        savefile::ColumnToJson(freeTypeName, column);
    }
    return 0;
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"

namespace fuzz {

// A row as a store's table keeps it (key, type, value), with the value in any of SQLite's
// storage classes: what another build, a tool or a damaged disk could have left in the file.
struct StoreRow {
    enum class Storage { Integer, Real, Text, Blob, Null };

    std::string key;
    std::string type;
    Storage storage = Storage::Null;
    std::int64_t integer = 0;
    double real = 0.0;
    std::string bytes;
};

// Puts rows straight into a store's file, past the store's own writing, so that its reading
// of rows meets every combination of type name and stored value.
class StoreRows {
  public:
    StoreRows() = delete;

    // Up to `maxRows` rows. The type is mostly one of `knownTypes` and sometimes any text; the
    // last row's text value takes the rest of the input, so it can be long.
    static std::vector<StoreRow> Read(FuzzInput& input,
                                      std::span<const std::string_view> knownTypes,
                                      std::size_t maxRows);
    // Replaces every row of `table` in the SQLite file `file` by `rows` (a key given twice
    // keeps its last row).
    static void Plant(const std::filesystem::path& file, std::string_view table,
                      const std::vector<StoreRow>& rows);
};

}  // namespace fuzz

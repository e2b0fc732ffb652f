#pragma once

#include <span>
#include <string_view>

#include "tools/sfxgen/Clip.h"

namespace sfxgen {

// A clip the game reads, by its file stem, and the recipe that makes it.
struct CatalogEntry {
    std::string_view name;
    Clip (*make)();
};

// Every clip the game ships, in a fixed order.
std::span<const CatalogEntry> Catalog();

}  // namespace sfxgen

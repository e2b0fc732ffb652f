#pragma once

#include <string>
#include <utility>

#include "framework/saving/SaveObjectType.h"

namespace Kestrow::Framework::Saving {

// One declared save key and the kind of value its owner keeps under it.
struct SaveKeyPair {
    SaveKeyPair(std::string keyIdentifier, SaveObjectType keyType)
        : identifier(std::move(keyIdentifier)), type(keyType) {}

    std::string identifier;
    SaveObjectType type;
};

}  // namespace Kestrow::Framework::Saving

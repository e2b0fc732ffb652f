/*
 * Locates and reads test fixtures, and swaps the designer asset folder for the length of a scope.
 */
#include "tests/support/ScopedAssetFolder.h"

#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/DesignerAsset.h"

namespace testsupport {

std::filesystem::path FixturePath(std::string_view relative) {
    return std::filesystem::path(PELLORAN_TEST_FIXTURES) / relative;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot open " << file;
        return nullptr;
    }
    // With exceptions turned off by the last argument, a syntax error yields a discarded value.
    nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
    if (value.is_discarded()) {
        ADD_FAILURE() << file << " is not JSON";
        return nullptr;
    }
    return value;
}

// The old folder is saved before the new one is set, so nested scopes must end in reverse order.
ScopedAssetFolder::ScopedAssetFolder(const std::filesystem::path& folder)
    : previous_(engine::DesignerAsset::Folder()) {
    engine::DesignerAsset::SetFolder(folder);
}

ScopedAssetFolder::~ScopedAssetFolder() {
    engine::DesignerAsset::SetFolder(previous_);
}

}  // namespace testsupport

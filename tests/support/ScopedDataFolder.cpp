/*
 * Gives a test its own temporary data folder, with helpers to list, read and write files. The
 * constructor remembers the current path before replacing it, and the destructor resets both
 * stores and restores that path before deleting the folder.
 */
#include "tests/support/ScopedDataFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/engine/store/DataPath.h"
#include "platform/engine/store/Prefs.h"
#include "platform/savefile/SaveFile.h"

namespace testsupport {

ScopedDataFolder::ScopedDataFolder() : previous(engine::DataPath::Get()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pelloran-test-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so afterwards `pattern` holds the path of the new
    // folder.
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    }
    folder = pattern;
    engine::Prefs::ResetForTests();
    savefile::SaveFile::ResetForTests();
    engine::DataPath::Set(folder);
}

ScopedDataFolder::~ScopedDataFolder() {
    engine::Prefs::ResetForTests();
    savefile::SaveFile::ResetForTests();
    engine::DataPath::Set(previous);
    std::error_code error;
    // The error_code overload reports a failed removal without throwing from the destructor.
    std::filesystem::remove_all(folder, error);
}

std::vector<std::string> ScopedDataFolder::Names(const std::filesystem::path& sub) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder / sub, error)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order, so sorting keeps comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // Existing content is replaced, and binary mode keeps line endings unchanged.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport

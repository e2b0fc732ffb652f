/*
 * Picks the asset, sound and icon folders by comparing the program's folder with a layout fixed at
 * compile time. Locate tries the paths that Installed works out, then the build's own. Only the
 * assets folder is tested, so a missing sound or icon folder is not reported here.
 */
#include "app/GameFolders.h"

#include <system_error>

#include <SDL.h>

namespace Kestrow::Pelloran::App {
namespace {

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    // With the error_code overload a missing or unreadable path gives false instead of an
    // exception.
    return std::filesystem::is_directory(path, error);
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // Compares the folders on disk, not their spelling, so a trailing slash or a link still
    // matches; a missing folder gives false.
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

GameFolders::Layout GameFolders::BuiltIn() {
    return Layout{PELLORAN_DATA_FROM_BIN,   PELLORAN_ICONS_FROM_BIN,  PELLORAN_BUILD_BIN_DIR,
                  PELLORAN_BUILD_ASSET_DIR, PELLORAN_BUILD_SOUND_DIR, PELLORAN_BUILD_ICON_DIR};
}

std::optional<std::filesystem::path> GameFolders::ProgramFolder() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) {
        return std::nullopt;
    }
    // Copied before SDL_free, as the caller owns SDL's string.
    std::filesystem::path folder(base);
    SDL_free(base);
    return folder;
}

GameFolders GameFolders::Installed(const std::filesystem::path& programFolder,
                                   const Layout& layout) {
    // For example, /usr/bin/ with ../share/x gives /usr/share/x; this works on the text alone, so
    // nothing need exist.
    const std::filesystem::path data = (programFolder / layout.dataFromProgram).lexically_normal();
    return GameFolders{data / kAssetFolderName, data / kSoundFolderName,
                       (programFolder / layout.iconsFromProgram).lexically_normal()};
}

std::optional<GameFolders> GameFolders::Locate(const std::filesystem::path& programFolder,
                                               const Layout& layout, std::string& error) {
    GameFolders installed = Installed(programFolder, layout);
    if (IsFolder(installed.assets)) {
        return installed;
    }
    const bool built = SameFolder(programFolder, layout.buildProgramFolder);
    if (built && IsFolder(layout.buildAssets)) {
        return GameFolders{layout.buildAssets, layout.buildSounds, layout.buildIcons};
    }
    const std::filesystem::path expected = built ? layout.buildAssets : installed.assets;
    error = "cannot find the game's assets: there is no folder '" + expected.string() +
            "'; install the game again, or pass --asset-dir DIR";
    return std::nullopt;
}

}  // namespace Kestrow::Pelloran::App

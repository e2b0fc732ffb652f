#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Kestrow::Pelloran::App {

// Where this copy of the game keeps what it only reads: the designer data, the synthesised
// clips and the icon theme its icons are in (the folder holding hicolor/).
//
// An installed game finds them beside its program, at the same relative place under any
// install prefix (bin/pelloran reads share/pelloran/assets). The build's own program reads
// the source tree's assets and the build tree's clips and icons, so a change to a designer
// file shows at the next start without installing. A program elsewhere (copied out of the
// build, or installed without its data) finds nothing rather than quietly reading a source
// tree it does not belong to.
struct GameFolders {
    std::filesystem::path assets;
    std::filesystem::path sounds;
    std::filesystem::path icons;

    // The two places a game may run from, as this build laid them out.
    struct Layout {
        // From the program's folder to the installed game's data and to the icon themes.
        std::filesystem::path dataFromProgram;
        std::filesystem::path iconsFromProgram;
        // The folder the build writes the program to, and the folders its program reads.
        std::filesystem::path buildProgramFolder;
        std::filesystem::path buildAssets;
        std::filesystem::path buildSounds;
        std::filesystem::path buildIcons;
    };

    static constexpr const char* kAssetFolderName = "assets";
    static constexpr const char* kSoundFolderName = "sounds";

    // The layout this program was built with.
    static Layout BuiltIn();
    // The folder of the running program, as the system reports it (links resolved); none
    // when it cannot tell.
    static std::optional<std::filesystem::path> ProgramFolder();
    // Where a program in `programFolder` finds an installed game's folders, whether or not
    // they are there.
    static GameFolders Installed(const std::filesystem::path& programFolder, const Layout& layout);
    // The folders of a program in `programFolder`: the installed tree beside it when its
    // assets are there, else the build's when it is the build's program; none otherwise, with
    // the sentence to print in `error` (the folder looked in, and what to do).
    static std::optional<GameFolders> Locate(const std::filesystem::path& programFolder,
                                             const Layout& layout, std::string& error);
};

}  // namespace Kestrow::Pelloran::App

// Writes every clip of the game's sound catalog as a WAV file into the folder given on the
// command line. Run by the build; the same program always writes the same bytes.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "tools/sfxgen/Catalog.h"
#include "tools/sfxgen/WavEncoder.h"

namespace {

// Written beside the target and renamed over it, so an interrupted build never leaves a
// truncated clip that looks up to date.
bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argc > 0 ? argv[0] : "pelloran_sfxgen");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    // Clips share nothing, so each is made on its own thread; the bytes do not depend on the
    // order they finish in.
    std::vector<std::future<bool>> written;
    for (const sfxgen::CatalogEntry& entry : sfxgen::Catalog()) {
        written.push_back(std::async(std::launch::async, [&folder, &entry] {
            const std::filesystem::path path = folder / (std::string(entry.name) + ".wav");
            return WriteFile(path, sfxgen::EncodeWav(entry.make()));
        }));
    }
    int status = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!written[i].get()) {
            std::fprintf(stderr, "sfxgen: cannot write %s.wav in %s\n",
                         std::string(sfxgen::Catalog()[i].name).c_str(), folder.c_str());
            status = 1;
        }
    }
    return status;
}

# Every dependency comes from Debian's packages (scripts/setup installs them).
find_package(SDL2 2.26 REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(fmt 9 REQUIRED CONFIG)
find_package(spdlog 1.10 REQUIRED CONFIG)
find_package(CLI11 2.1 REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenAL REQUIRED)
# Bullet's own CMake config file is broken on Debian (relative paths); pkg-config is sound.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# Debian's libstb already holds the implementations: never define the *_IMPLEMENTATION macros.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Header only, with neither a pkg-config file nor a config file.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)

if(PELLORAN_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(PELLORAN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

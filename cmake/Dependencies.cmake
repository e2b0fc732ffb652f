# Every dependency comes from Debian's packages (scripts/setup installs them).
find_package(SDL2 2.26 REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(fmt 9 REQUIRED CONFIG)
find_package(spdlog 1.10 REQUIRED CONFIG)
find_package(CLI11 2.1 REQUIRED CONFIG)
find_package(glm REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
# Bullet's own CMake config file is broken on Debian (relative paths); pkg-config is sound.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

if(PELLORAN_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(PELLORAN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

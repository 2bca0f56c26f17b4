# Every dependency comes from Debian's packages (see scripts/setup.sh).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FRIBIDI REQUIRED IMPORTED_TARGET fribidi)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
find_package(pugixml REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

# Chipmunk ships no pkg-config file on Debian.
find_path(CHIPMUNK_INCLUDE_DIR chipmunk/chipmunk.h REQUIRED)
find_library(CHIPMUNK_LIBRARY chipmunk REQUIRED)
add_library(quizway_chipmunk INTERFACE)
target_include_directories(quizway_chipmunk SYSTEM INTERFACE ${CHIPMUNK_INCLUDE_DIR})
target_link_libraries(quizway_chipmunk INTERFACE ${CHIPMUNK_LIBRARY})

# What the engine wraps. Linked PRIVATE: no layer above the engine sees these
# headers (pugixml is here for the benchmarks' raw side only).
# SDL2_mixer is not among them: the engine loads it when sound is opened
# (its headers are SDL2's folder).
set(QUIZWAY_PLATFORM_LIBS
  PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF
  PkgConfig::FRIBIDI PkgConfig::SQLITE3 nlohmann_json::nlohmann_json quizway_chipmunk)

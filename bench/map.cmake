# The world map: building it, and whole frames while it scrolls on the
# software and OpenGL back-ends against SDL drawing the same draw list.
add_executable(bench_map ${CMAKE_CURRENT_LIST_DIR}/MapSceneBench.cpp)
target_link_libraries(bench_map PRIVATE quizway_screens benchmark::benchmark PkgConfig::SDL2)
target_compile_definitions(bench_map PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
quizway_target_defaults(bench_map)
add_dependencies(bench_map quizway_assets)

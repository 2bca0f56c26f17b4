# Start-up: the work before the loading screen's first frame, the frame times
# of a headless run from the loading screen to the map, and the game against
# a plain SDL program that loads the same images (MinimalStart.cpp).
add_executable(bench_minimal_start ${CMAKE_CURRENT_LIST_DIR}/MinimalStart.cpp)
target_link_libraries(bench_minimal_start PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
quizway_target_defaults(bench_minimal_start)
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp)
target_link_libraries(bench_startup PRIVATE quizway_app)
target_compile_definitions(bench_startup PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}"
                                                 QUIZWAY_GAME_BINARY="$<TARGET_FILE:quizway>"
                                                 QUIZWAY_MINIMAL_BINARY="$<TARGET_FILE:bench_minimal_start>")
quizway_target_defaults(bench_startup)
add_dependencies(bench_startup bench_minimal_start quizway)

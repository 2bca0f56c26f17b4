# Start-up: the work before the loading screen's first frame, and the frame
# times of a headless run from the loading screen to the map.
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp)
target_link_libraries(bench_startup PRIVATE quizway_app)
target_compile_definitions(bench_startup PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}"
                                                 QUIZWAY_GAME_BINARY="$<TARGET_FILE:quizway>")
quizway_target_defaults(bench_startup)

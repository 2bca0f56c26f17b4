# A headless bot run drawing every frame against one drawing only what is
# captured: simulated against wall-clock time (HeadlessRunBench.cpp).
add_executable(bench_headless_run ${CMAKE_CURRENT_LIST_DIR}/HeadlessRunBench.cpp)
target_compile_definitions(bench_headless_run PRIVATE QUIZWAY_GAME_BINARY="$<TARGET_FILE:quizway>")
quizway_target_defaults(bench_headless_run)
add_dependencies(bench_headless_run quizway)

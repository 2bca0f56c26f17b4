# The game screen's statement frames: the engine's own cost, and whole frames
# on the software and OpenGL back-ends against SDL drawing the same list.
add_executable(bench_game_scene ${CMAKE_CURRENT_LIST_DIR}/GameSceneBench.cpp)
target_link_libraries(bench_game_scene PRIVATE quizway_screens benchmark::benchmark PkgConfig::SDL2)
target_compile_definitions(bench_game_scene PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
quizway_target_defaults(bench_game_scene)
add_dependencies(bench_game_scene quizway_assets)

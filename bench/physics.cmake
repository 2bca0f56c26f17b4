# Level kit physics: 500 dynamic bodies on the physics showcase's ground; the
# kit's own work per frame against Chipmunk's step, and the step against
# Chipmunk stepping the same space without the kit.
add_executable(bench_levelkit_physics ${CMAKE_CURRENT_LIST_DIR}/LevelKitPhysicsBench.cpp)
target_link_libraries(bench_levelkit_physics PRIVATE quizway_levelkit benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(bench_levelkit_physics PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
quizway_target_defaults(bench_levelkit_physics)

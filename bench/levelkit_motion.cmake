# The level kit's work per frame for a level in motion (200 animated nodes, a
# camera, a 30-bone skeleton), as a share of the 16.7 ms frame budget.
add_executable(bench_levelkit_motion ${CMAKE_CURRENT_LIST_DIR}/LevelKitMotionBench.cpp)
target_link_libraries(bench_levelkit_motion PRIVATE quizway_levelkit benchmark::benchmark)
quizway_target_defaults(bench_levelkit_motion)

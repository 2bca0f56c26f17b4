# Level kit: building a 1,000-node level scene, the shipped map level and a
# ten-sprite screen from their files, against pugixml's raw parse of the same file.
add_executable(bench_levelkit ${CMAKE_CURRENT_LIST_DIR}/LevelKitBench.cpp)
target_link_libraries(bench_levelkit PRIVATE quizway_levelkit benchmark::benchmark benchmark::benchmark_main
  pugixml::pugixml)
target_compile_definitions(bench_levelkit PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
quizway_target_defaults(bench_levelkit)

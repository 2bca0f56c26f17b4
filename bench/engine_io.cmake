# Engine I/O benchmarks: the property-list reader against pugixml's raw parse,
# and the settings store's write and read costs.
add_executable(bench_engine_io
  ${CMAKE_CURRENT_LIST_DIR}/PropertyListBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SettingsStoreBench.cpp)
target_link_libraries(bench_engine_io PRIVATE quizway_engine benchmark::benchmark benchmark::benchmark_main
  pugixml::pugixml)
quizway_target_defaults(bench_engine_io)

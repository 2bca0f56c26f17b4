# Label rasters: the map's level titles made again, as on each visit, drawn
# afresh against taken from the raster cache; time and allocator traffic.
add_executable(bench_label ${CMAKE_CURRENT_LIST_DIR}/LabelBench.cpp)
target_link_libraries(bench_label PRIVATE quizway_engine benchmark::benchmark PkgConfig::SDL2)
quizway_target_defaults(bench_label)

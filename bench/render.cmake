# Drawing: the engine's own cost per frame and whole frames on the software
# and OpenGL back-ends, each against SDL drawing the same sprites directly.
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(bench_render PRIVATE quizway_engine benchmark::benchmark)
quizway_target_defaults(bench_render)

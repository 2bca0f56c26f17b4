# Drawing: the engine's own cost per frame and whole frames on the software
# and OpenGL back-ends (a synthetic scene and the shipped map level), each
# against a plain SDL program replaying the same draw list (RawReplay.h).
add_executable(bench_render ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(bench_render PRIVATE quizway_levelkit quizway_engine benchmark::benchmark
  PkgConfig::SDL2)
target_compile_definitions(bench_render PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
quizway_target_defaults(bench_render)

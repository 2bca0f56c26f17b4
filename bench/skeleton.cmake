# Posing and drawing one character per frame, against the 16.7 ms frame budget.
add_executable(bench_skeleton "${CMAKE_CURRENT_SOURCE_DIR}/SkeletonBench.cpp")
target_link_libraries(bench_skeleton PRIVATE quizway_skeleton benchmark::benchmark)
target_compile_definitions(bench_skeleton PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
quizway_target_defaults(bench_skeleton)
add_dependencies(bench_skeleton quizway_assets)

# A character of meshes and IK constraints, posed and drawn, and its memory per instance.
add_executable(bench_skeleton_mesh "${CMAKE_CURRENT_SOURCE_DIR}/SkeletonMeshBench.cpp")
target_link_libraries(bench_skeleton_mesh PRIVATE quizway_skeleton benchmark::benchmark)
target_compile_definitions(bench_skeleton_mesh PRIVATE QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
quizway_target_defaults(bench_skeleton_mesh)
add_dependencies(bench_skeleton_mesh quizway_assets)

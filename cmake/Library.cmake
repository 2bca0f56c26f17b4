# quizway_library(NAME DEPS ...): one static library per folder of src/, built from
# every .cpp in it, so adding a file needs no CMake edit. Headers are included as
# "engine/Node.h", "levelkit/LHScene.h", and so on.
function(quizway_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp")
  if(sources)
    add_library(quizway_${name} STATIC ${sources})
    target_include_directories(quizway_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(quizway_${name} PUBLIC ${ARG_DEPS})
    quizway_target_defaults(quizway_${name})
  else()
    add_library(quizway_${name} INTERFACE)
    target_include_directories(quizway_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(quizway_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quizway_tests(NAME DEPS ...): one GoogleTest executable per folder of tests/.
function(quizway_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${name} ${sources} "${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp")
  target_include_directories(tests_${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
  target_link_libraries(tests_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(tests_${name} PRIVATE
    QUIZWAY_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
  quizway_target_defaults(tests_${name})
  add_dependencies(tests_${name} quizway_assets)
  gtest_discover_tests(tests_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()

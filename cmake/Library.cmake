# quizway_library(NAME DEPS ... PRIVATE_DEPS ...): one static library per folder of
# src/, built from every .cpp in it, so adding a file needs no CMake edit. Headers
# are included as "engine/Node.h", "levelkit/LHScene.h", and so on. DEPS are the
# layers below (scripts/check-layers keeps them to the layer table); PRIVATE_DEPS
# the third-party libraries this layer wraps, whose headers its users cannot see.
function(quizway_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${name}/*.cpp")
  if(sources)
    add_library(quizway_${name} STATIC ${sources})
    target_include_directories(quizway_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(quizway_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    quizway_target_defaults(quizway_${name})
  else()
    add_library(quizway_${name} INTERFACE)
    target_include_directories(quizway_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(quizway_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# quizway_linked_layers(OUT TARGET...): the folders of src/ that the targets
# link, directly or through one another ("engine", "data", ...).
function(quizway_linked_layers out)
  set(layers "")
  set(seen "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue target)
    if(NOT target MATCHES "^quizway_([a-z_]+)$" OR target IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${target})
    if(EXISTS "${CMAKE_SOURCE_DIR}/src/${CMAKE_MATCH_1}")
      list(APPEND layers ${CMAKE_MATCH_1})
    endif()
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(${out} ${layers} PARENT_SCOPE)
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
  # The headless fixture resets the singletons of every layer this program links.
  quizway_linked_layers(layers ${ARG_DEPS})
  foreach(layer IN LISTS layers)
    string(TOUPPER "${layer}" layer)
    target_compile_definitions(tests_${name} PRIVATE QUIZWAY_TESTS_LINK_${layer}=1)
  endforeach()
  target_compile_definitions(tests_${name} PRIVATE
    QUIZWAY_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    QUIZWAY_ASSETS_DIR="${QUIZWAY_ASSETS_DIR}")
  quizway_target_defaults(tests_${name})
  add_dependencies(tests_${name} quizway_assets)
  gtest_discover_tests(tests_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()

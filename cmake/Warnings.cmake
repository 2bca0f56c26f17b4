# One place for warnings and sanitizers, applied to every target of ours.
option(QUIZWAY_FUZZ "Build fuzz targets with libFuzzer (clang only)" OFF)

function(quizway_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Wimplicit-fallthrough -Wsuggest-override)
  # -Wnull-dereference is left out: at -O2 GCC 12 reports paths the optimiser
  # invents (false alarms in tests of plain lookups); UBSan catches real ones.
  if(QUIZWAY_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # A fuzz build gives every library coverage and the sanitizers: the parsers
  # live there, and libFuzzer is blind to code without the coverage hooks.
  if(QUIZWAY_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(QUIZWAY_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

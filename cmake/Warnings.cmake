# One place for warnings and sanitizers, applied to every target of ours.
function(quizway_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Wimplicit-fallthrough -Wsuggest-override)
  # -Wnull-dereference is left out: at -O2 GCC 12 reports paths the optimiser
  # invents (false alarms in tests of plain lookups); UBSan catches real ones.
  if(QUIZWAY_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QUIZWAY_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

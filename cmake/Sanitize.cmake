# AddressSanitizer and UndefinedBehaviorSanitizer on every target of ours (scripts/test-sanitize.sh
# turns it on). The flags go on the whole tree, compile and link alike, so the game binary the
# scenario tests spawn is instrumented the same as the test programs themselves. Any undefined
# behaviour stops the program (no recovery), so a report cannot scroll by inside a passing test.
option(VX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VX_SANITIZE)
  set(VX_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_compile_options(${VX_SANITIZE_FLAGS})
  add_link_options(${VX_SANITIZE_FLAGS})
  # GCC 12's flow analysis sees through the instrumentation badly and reports uninitialised
  # members inside libstdc++'s <regex> and <functional>. The normal build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  # Release's -O3 inlines away the frames a report needs; Debug is too slow for the scenario
  # tests, which play minutes of game. -O1 -g keeps both the stacks and the pace.
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    message(STATUS "VX_SANITIZE: building Release as -O1 -g for readable reports")
    add_compile_options(-O1 -g)
  endif()
endif()

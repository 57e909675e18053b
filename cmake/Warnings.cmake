# One place for compiler warnings: every target of ours calls vx_warnings(target).
function(vx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wformat=2)
  # GCC 12 at -O2 and above reports std::string concatenation as overlapping memcpy (GCC bug
  # 105329) and null dereferences behind checked handles; both are false alarms here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

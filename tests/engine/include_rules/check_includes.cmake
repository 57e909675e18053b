# The include rules of the tree, checked on every test run:
#   1. game/ and content/ use the engine's public headers only: nothing under an engine module's
#      internal/ folder (those are the engine's own, free to change without telling the game);
#   2. engine/ includes nothing of game/, content/ or app/ (the engine knows nothing of the game);
#   3. game/runner/ and game/track/ include no page or dialog of game/core/ (they reach the pages
#      through the global record), except the named exceptions below.
# Usage: cmake -DROOT=<source tree> -P check_includes.cmake. Prints one line per broken rule
# (file:line: what it includes, and why not) and fails when there is one.
if(NOT ROOT)
  message(FATAL_ERROR "check_includes: give -DROOT=<source tree>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# Where runner or track has to reach a page or dialog directly, and why.
set(page_exceptions
  # A crash opens the save-me dialog and tells the main page the run has stopped.
  "game/runner/hero_collisions.cpp -> game/core/page_main_game.h"
  "game/runner/hero_collisions.cpp -> game/core/message_save_me.h"
  # The bonus road hides and shows the chaser the main page made, and switches the music on the
  # main page's player.
  "game/runner/hero_bonus_road.cpp -> game/core/page_main_game.h")

set(page_pattern "^game/core/(page_[^/]*|message_[^/]*|deactive_message_box)\\.h$")
set(violations "")

function(check_tree folder)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${ROOT}/${file}" lines)
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      set(why "")
      if(file MATCHES "^(game|content)/" AND included MATCHES "^engine/.*/internal/")
        set(why "an engine internal header, use the module's public header")
      elseif(file MATCHES "^engine/" AND included MATCHES "^(game|content|app)/")
        set(why "the engine includes nothing of the game")
      elseif(file MATCHES "^game/(runner|track)/" AND included MATCHES "${page_pattern}")
        list(FIND page_exceptions "${file} -> ${included}" known)
        if(known EQUAL -1)
          set(why "a page or dialog of game/core, go through the global record (game/core/modules.h) or name the exception in ${CMAKE_CURRENT_LIST_FILE}")
        endif()
      endif()
      if(why)
        list(APPEND violations "${file}:${n}: includes \"${included}\": ${why}")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

foreach(folder game content engine)
  if(IS_DIRECTORY "${ROOT}/${folder}")
    check_tree(${folder})
  endif()
endforeach()

if(violations)
  foreach(v IN LISTS violations)
    message("${v}")
  endforeach()
  list(LENGTH violations count)
  message(FATAL_ERROR "check_includes: ${count} include(s) break the tree's rules")
endif()
message("check_includes: every include keeps the tree's rules")

# Checks the #include lines of one subsystem's sources against the layer order (cmake/Vespra.cmake).
# An include is read by its whole path: "sky/x.h" is of sky, and so is "state/sky.h".
# -DLIST=<file> sets SUBSYSTEM, ALLOWED (the subsystems it may include: itself and what its DEPS
# reach), ALL_SUBSYSTEMS and FILES; -DSTAMP=<file> is touched when every include is allowed.
include(${LIST})
set(errors 0)
foreach(f IN LISTS FILES)
  if(NOT EXISTS "${f}")
    continue()
  endif()
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/([A-Za-z0-9_]+)[^\"]*\"")
      # A state/ header named after a subsystem holds that subsystem's own records: it counts as an
      # include of the subsystem. The other state/ headers (settings, mapview, constants, ...) are
      # shared by every layer.
      set(sub ${CMAKE_MATCH_1})
      if(sub STREQUAL "state")
        list(FIND ALL_SUBSYSTEMS ${CMAKE_MATCH_2} named)
        if(named GREATER -1)
          set(sub ${CMAKE_MATCH_2})
        endif()
      endif()
      list(FIND ALL_SUBSYSTEMS ${sub} known)
      list(FIND ALLOWED ${sub} ok)
      if(known GREATER -1 AND ok EQUAL -1)
        message("${f}: ${line}\n  src/${SUBSYSTEM} may include only ${ALLOWED} (and their state/ headers): ${sub} is not below it in the layer order")
        math(EXPR errors "${errors} + 1")
      endif()
    elseif(NOT SUBSYSTEM STREQUAL "platform" AND line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*|png\\.h|termios\\.h|sys/ioctl\\.h|curl/[^>]*)>")
      message("${f}: ${line}\n  only src/platform includes a header of the platform")
      math(EXPR errors "${errors} + 1")
    endif()
  endforeach()
endforeach()
if(errors GREATER 0)
  message(FATAL_ERROR "${errors} include(s) across the layer order in src/${SUBSYSTEM}")
endif()
file(TOUCH "${STAMP}")

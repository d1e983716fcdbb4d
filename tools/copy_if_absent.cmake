# Copies SOURCE to TARGET only when TARGET is not there: the game folder's settings.ini belongs to the
# player (the launcher rewrites it) and a build must never put the first one back over it.
if(NOT EXISTS "${TARGET}" AND NOT IS_SYMLINK "${TARGET}")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()

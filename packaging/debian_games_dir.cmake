# Run by CPack on the staged files of the Debian package: Debian keeps the
# programs of games in /usr/games, so the launcher moves there (its link to
# ../lib/nibblestar/nibblestar holds from either folder).
set(staged ${CPACK_TEMPORARY_DIRECTORY}/usr)
if(EXISTS ${staged}/bin/nibblestar OR IS_SYMLINK ${staged}/bin/nibblestar)
  file(MAKE_DIRECTORY ${staged}/games)
  file(RENAME ${staged}/bin/nibblestar ${staged}/games/nibblestar)
  file(GLOB left ${staged}/bin/*)
  if(NOT left)
    file(REMOVE_RECURSE ${staged}/bin)
  endif()
endif()

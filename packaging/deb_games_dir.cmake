# Run by CPack on the staged install before it makes the packages: moves the programs from bin/ to
# games/ of the "game" component, where Debian keeps a game's programs.
set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/game${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/bin/pushers")
  message(FATAL_ERROR "the staged install has no ${usr}/bin/pushers")
endif()
file(RENAME "${usr}/bin" "${usr}/games")

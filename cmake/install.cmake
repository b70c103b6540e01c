# Install layout of a Linux game, as Debian's games have it: the program in games/, its scenes,
# prefabs and settings in share/games/bananabrawl, where the program looks for them next to
# itself (../share/games/bananabrawl).
include(GNUInstallDirs)

set(BB_INSTALL_GAMEDIR "games" CACHE STRING "Folder, under the prefix, of the game's program")
set(BB_INSTALL_DATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/bananabrawl" CACHE STRING
    "Folder, under the prefix, of the game's scenes, prefabs and settings")

install(TARGETS bananabrawl RUNTIME DESTINATION ${BB_INSTALL_GAMEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${BB_INSTALL_DATADIR})

# Install layout of a Linux game, as Debian's games have it: the program in games/, its scenes,
# prefabs and settings in share/games/bananabrawl, where the program looks for them next to
# itself (../share/games/bananabrawl).
include(GNUInstallDirs)

set(BB_INSTALL_GAMEDIR "games" CACHE STRING "Folder, under the prefix, of the game's program")
set(BB_INSTALL_DATADIR "${CMAKE_INSTALL_DATAROOTDIR}/games/bananabrawl" CACHE STRING
    "Folder, under the prefix, of the game's scenes, prefabs and settings")

install(TARGETS bananabrawl RUNTIME DESTINATION ${BB_INSTALL_GAMEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${BB_INSTALL_DATADIR})

# What a desktop needs to list and launch the game, all named by one reverse-DNS id: the menu
# entry, the software centres' entry (AppStream), the icons in the hicolor theme and the manual
# page in section 6, the games'. The icons are drawn by scripts/draw-icons and committed.
set(BB_APP_ID "io.github.bananabrawl.BananaBrawl")
set(BB_DIST ${PROJECT_SOURCE_DIR}/dist)
install(FILES ${BB_DIST}/${BB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${BB_DIST}/${BB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(DIRECTORY ${BB_DIST}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${BB_DIST}/bananabrawl.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

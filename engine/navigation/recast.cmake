# Recast (navigation mesh bake), Detour (mesh queries) and DetourCrowd (agents) from Debian's
# librecast-dev, which ships no CMake package: found by header and library name.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
target_include_directories(bb_engine SYSTEM PRIVATE ${RECAST_INCLUDE_DIR})
# DetourCrowd needs Detour, so it comes first on the link line.
target_link_libraries(bb_engine PRIVATE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

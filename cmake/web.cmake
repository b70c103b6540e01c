# The web build's program: bananabrawl.js (the loader) and bananabrawl.wasm, with the game data
# packaged in bananabrawl.data, which the loader fetches and mounts before main() runs. The page
# around it is ours (web/index.html, copied by scripts/web).
#
# In the program's file system: /assets is the source tree's assets/ (scenes, prefabs, models,
# sounds, textures, the shipped settings.toml), /fonts the game's font from Debian's
# fonts-dejavu-core, which a page cannot look up through fontconfig.
set(BB_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
  "The font file packaged with the web build (fonts-dejavu-core)")
if(NOT EXISTS "${BB_WEB_FONT}")
  message(FATAL_ERROR "${BB_WEB_FONT} is missing: scripts/install-deps installs fonts-dejavu-core")
endif()
target_link_options(bananabrawl PRIVATE
  # A page, not node: the loader leaves out what only a shell would need.
  -sENVIRONMENT=web
  # The scenes are built in memory as they load; the heap grows rather than failing a load.
  -sALLOW_MEMORY_GROWTH=1
  # main() returns once the frame loop is handed to the browser; the game lives on.
  -sEXIT_RUNTIME=0
  # On the page's Module: ccall, for the page to call the game's bb_query with a text and read
  # a text back (web/index.html), and the file system, for a look at the data folder (the
  # browser tests read the store's file there).
  -sEXPORTED_RUNTIME_METHODS=ccall,FS
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${BB_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf"
  # Saved progress: the data folder /data is IDBFS, filled from the page's IndexedDB before
  # main() and copied back after each commit of the preference store.
  -lidbfs.js
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/persistent_store.js")
# A change of the data or of the page's scripts makes the program again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET bananabrawl APPEND PROPERTY LINK_DEPENDS ${web_assets} ${BB_WEB_FONT}
  ${PROJECT_SOURCE_DIR}/web/persistent_store.js)
# The page's main() reads the session's settings, whose header names nlohmann's JSON; on the
# desktop that header is found in /usr/include, here only through its target.
target_link_libraries(bananabrawl PRIVATE nlohmann_json::nlohmann_json)

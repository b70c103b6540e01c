# The libraries of the web build, found in the prefix that scripts/web-deps fills (static
# libraries compiled for emscripten from Debian's source packages, and links to the installed
# header-only -dev packages). Each gets the name the desktop build's find_package or
# pkg_check_modules gives it, so the targets below link the same names in both builds.
#
# There is no pkg-config for emscripten here and no fontconfig on a page: the font is a file
# among the packaged assets.
set(BB_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where scripts/web-deps put the libraries built for emscripten")
if(NOT EXISTS "${BB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries for emscripten in ${BB_WEB_PREFIX}: run scripts/web-deps first")
endif()
set(web_include "${BB_WEB_PREFIX}/include")
set(web_lib "${BB_WEB_PREFIX}/lib")
# The Recast finder (engine/navigation/recast.cmake) looks in the prefix too.
list(APPEND CMAKE_FIND_ROOT_PATH "${BB_WEB_PREFIX}")

# What emscripten's older standard library lacks, for every target (web/include).
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/web/include")

# One imported target: `libraries` are file names in the prefix's lib/, `includes` folders below
# its include/ (the prefix's include/ itself is always there).
function(bb_web_library name)
  cmake_parse_arguments(arg "" "" "LIBRARIES;INCLUDES;DEFINITIONS;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(includes "${web_include}")
  foreach(dir ${arg_INCLUDES})
    list(APPEND includes "${web_include}/${dir}")
  endforeach()
  set(libraries)
  foreach(library ${arg_LIBRARIES})
    if(NOT EXISTS "${web_lib}/${library}")
      message(FATAL_ERROR "${web_lib}/${library} is missing: run scripts/web-deps")
    endif()
    list(APPEND libraries "${web_lib}/${library}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libraries}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINITIONS}"
    INTERFACE_LINK_OPTIONS "${arg_LINK_OPTIONS}")
endfunction()

find_package(Threads REQUIRED)
bb_web_library(SQLite::SQLite3 LIBRARIES libsqlite3.a)
# spdlog and fmt header-only: the desktop links Debian's compiled copies.
bb_web_library(spdlog::spdlog DEFINITIONS FMT_HEADER_ONLY=1)
bb_web_library(nlohmann_json::nlohmann_json)
bb_web_library(CLI11::CLI11)
bb_web_library(date::date)
bb_web_library(glm::glm)
# SDL's audio and input code calls two of emscripten's JavaScript helpers, which emscripten's
# own SDL port asks for: the audio context resumed by the first tap or key (browsers refuse
# sound before one), and calls through function pointers. Their names begin with "$", which
# no shell quoting survives on the way through CMake and Ninja: they are read from a file.
bb_web_library(PkgConfig::SDL2 LIBRARIES libSDL2.a INCLUDES SDL2
  LINK_OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl-js-helpers.txt")
bb_web_library(PkgConfig::SDL2_MIXER LIBRARIES libSDL2_mixer.a INCLUDES SDL2)
# WebGL 2 is OpenGL ES 3.0 for the engine's purposes.
bb_web_library(PkgConfig::GLES LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
bb_web_library(PkgConfig::STB LIBRARIES libstb.a INCLUDES stb)
bb_web_library(PkgConfig::IMGUI LIBRARIES libimgui.a INCLUDES imgui stb)
bb_web_library(PkgConfig::TOMLPP DEFINITIONS TOML_HEADER_ONLY=1)
bb_web_library(PkgConfig::BULLET LIBRARIES libBulletSoftBody.a libBulletDynamics.a libBulletCollision.a
  libLinearMath.a INCLUDES bullet)
bb_web_library(TinyGLTF::TinyGLTF LIBRARIES libtinygltf.a libstb.a INCLUDES stb)

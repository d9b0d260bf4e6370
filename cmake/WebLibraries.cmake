# The libraries of the browser and node builds, compiled by tools/web/build-deps.sh into one prefix, under
# the target names the desktop build gets from pkg-config and CMake packages.
set(FLICKBALL_WEB_DEPS "" CACHE PATH "Prefix of the libraries compiled for the web")
if(NOT EXISTS "${FLICKBALL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in '${FLICKBALL_WEB_DEPS}': build them with `make web`")
endif()
# Exceptions in wasm itself: JavaScript exceptions route every call that may throw through JavaScript and
# make the game several times slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Every target links the renderer, the node ones too, and it speaks WebGL 2.
add_link_options(-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# EM_ASM's JavaScript names its arguments $0, $1…; the coroutine library is the experimental one (see
# tools/web/compat).
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)

set(web_include "${FLICKBALL_WEB_DEPS}/include")
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/tools/web/compat)
set(web_lib "${FLICKBALL_WEB_DEPS}/lib")

function(web_library target)
  cmake_parse_arguments(arg "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE ${web_include} ${arg_INCLUDE})
  target_link_libraries(${target} INTERFACE ${arg_LIBS})
  target_compile_definitions(${target} INTERFACE ${arg_DEFINES})
endfunction()

web_library(PkgConfig::BULLET INCLUDE ${web_include}/bullet LIBS ${web_lib}/libbullet.a)
web_library(PkgConfig::SDL2 INCLUDE ${web_include}/SDL2 LIBS ${web_lib}/libSDL2.a)
web_library(PkgConfig::SQLITE3 LIBS ${web_lib}/libsqlite3.a)
web_library(PkgConfig::IMGUI INCLUDE ${web_include}/imgui ${web_include}/stb
  LIBS ${web_lib}/libimgui.a ${web_lib}/libstb.a DEFINES IMGUI_IMPL_OPENGL_ES3)
web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
web_library(nlohmann_json::nlohmann_json)
web_library(CLI11::CLI11)
web_library(glm::glm)
web_library(GTest::gtest LIBS ${web_lib}/libgtest.a)
web_library(GTest::gmock LIBS ${web_lib}/libgtest.a)
web_library(GTest::gtest_main LIBS ${web_lib}/libgtest_main.a)

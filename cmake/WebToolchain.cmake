# Toolchain of the `web` preset: emscripten's own, pointed at the web libraries' prefix that
# scripts/web-setup builds (PUFFBALL_WEB_PREFIX when set, else the script says where it is).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT PUFFBALL_WEB_PREFIX)
  if(DEFINED ENV{PUFFBALL_WEB_PREFIX} AND NOT "$ENV{PUFFBALL_WEB_PREFIX}" STREQUAL "")
    set(prefix "$ENV{PUFFBALL_WEB_PREFIX}")
  else()
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../scripts/web-setup --prefix
      OUTPUT_VARIABLE prefix ERROR_VARIABLE why RESULT_VARIABLE failed
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(failed)
      message(FATAL_ERROR "${why}")
    endif()
  endif()
  set(PUFFBALL_WEB_PREFIX "${prefix}" CACHE PATH "The web libraries' prefix (scripts/web-setup)")
endif()

# Packages are looked for only below the prefix (and emscripten's sysroot, which the toolchain
# adds); pkg-config reads only the prefix's .pc files, never the machine's native ones.
list(APPEND CMAKE_FIND_ROOT_PATH "${PUFFBALL_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${PUFFBALL_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs run under node, without its own fetch (emscripten's output would take it for
# the browser's).
find_program(PUFFBALL_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PUFFBALL_NODE};--no-experimental-fetch" CACHE STRING
  "How test programs run" FORCE)


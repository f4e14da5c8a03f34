# The browser build's settings, for the `web` preset (emscripten's toolchain, see
# cmake/WebToolchain.cmake). Included from the top CMakeLists.txt after the project.

# wasm-ld knows --whole-archive; CMake's Emscripten platform does not say so.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Exceptions are caught only when compiling and linking both ask for them. Routines hand over
# to each other with tail calls (symmetric transfer), which wasm has as its tail-call feature;
# clang 14 also makes plain sibling calls into wasm tail calls, and those free the caller's
# stack copy of a by-value argument before the callee reads it, so only the coroutine ones stay.
# libc++ 13 keeps coroutines under <experimental/coroutine> (engine/core/Coroutine.h), and says
# so once per file.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls
  -Wno-deprecated-experimental-coroutine)
# WebGL 2 as OpenGL ES 3.0 for every program that links the renderer (mapped buffers need
# FULL_ES3).
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)

# The game runs on one thread; no -pthread, which would ask for shared wasm memory.
add_library(Threads::Threads INTERFACE IMPORTED)
# No epoxy on the web: GL ES 3.0 comes from emscripten's own headers (engine/render/Gl.h).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
# emscripten's OpenAL plays through Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
target_link_options(PkgConfig::OPENAL INTERFACE -lopenal)

# Dear ImGui's core and its SDL2 and OpenGL ES 3 backends, built into the prefix.
add_library(imgui STATIC IMPORTED)
set_target_properties(imgui PROPERTIES IMPORTED_LOCATION ${PUFFBALL_WEB_PREFIX}/lib/libimgui.a
  INTERFACE_INCLUDE_DIRECTORIES
  "${PUFFBALL_WEB_PREFIX}/include/imgui;${PUFFBALL_WEB_PREFIX}/include/imgui/backends")
add_library(imgui_backends STATIC IMPORTED)
set_target_properties(imgui_backends PROPERTIES
  IMPORTED_LOCATION ${PUFFBALL_WEB_PREFIX}/lib/libimgui_backends.a
  INTERFACE_LINK_LIBRARIES imgui)
# stb is headers only: the engine compiles the implementations (engine/render/Stb.web.cpp).
add_library(stb INTERFACE IMPORTED)
set_target_properties(stb PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${PUFFBALL_WEB_PREFIX}/include/stb)

# emcc links with its own wasm-ld.
set(PUFFBALL_LLD OFF CACHE BOOL "" FORCE)
# Google Benchmark is native only.
set(PUFFBALL_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# The game's page: `target`.html with its .js, .wasm and .data (the content, and the UI's fonts
# cut down to the characters the text shows, at the paths the desktop reads them from), drawn
# in web/index.html. WebGL 2 as OpenGL ES 3.0; the saved data on IndexedDB (IDBFS).
function(puffball_web_page target)
  set(fonts_dir ${CMAKE_BINARY_DIR}/web-fonts)
  set(faces DejaVuSans DejaVuSans-Bold)
  list(TRANSFORM faces APPEND .ttf OUTPUT_VARIABLE font_files)
  list(TRANSFORM font_files PREPEND ${fonts_dir}/)
  find_program(PUFFBALL_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_custom_command(OUTPUT ${font_files}
    COMMAND ${PUFFBALL_SYSTEM_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web_fonts.py
      --font-dir /usr/share/fonts/truetype/dejavu --out ${fonts_dir} ${faces}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/web_fonts.py ${PROJECT_SOURCE_DIR}/engine/ui/Font.cpp
    COMMENT "Fonts for the page" VERBATIM)
  add_custom_target(${target}_fonts DEPENDS ${font_files})
  add_dependencies(${target} ${target}_fonts)

  set(shell ${PROJECT_SOURCE_DIR}/web/index.html)
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
  set_target_properties(${target} PROPERTIES SUFFIX .html)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${shell} ${asset_files} ${font_files})
  # emscripten 3.1.6 fails calling its HTML minifier when optimising: the page stays as written.
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS
    "SHELL:--shell-file ${shell}"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts_dir}@/usr/share/fonts/truetype/dejavu")
endfunction()

# Shared build settings for the project's own targets.

# Warnings are errors in our code only; library headers come in as system includes.
function(puffball_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wno-missing-field-initializers>)
endfunction()

# Test programs: their own sources are test drivers, not the code under test, which the layers
# build with the product's settings. Light optimisation halves their compile time; in the
# browser build, linking with -O1 skips the wasm optimiser's half a minute per program.
function(puffball_test_settings target)
  if(EMSCRIPTEN)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-Og>)
  endif()
endfunction()

# Google Test's header takes longer to compile than most test files' own code: each test
# program compiles it once, with the standard headers most tests use, as a precompiled header.
# Only library headers go in, so a change to our own headers rebuilds no more than before.
function(puffball_test_headers target)
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <algorithm> <cmath> <cstdint> <filesystem> <functional> <memory>
    <optional> <string> <string_view> <utility> <vector>)
endfunction()

# Browser variants: `Name.web.cpp` is built instead of `Name.cpp` by the web preset (or on its
# own where there is no `Name.cpp`), and only there.
function(puffball_platform_variants list_var)
  set(sources ${${list_var}})
  set(variants ${sources})
  list(FILTER variants INCLUDE REGEX "\\.web\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "\\.web\\.cpp$")
  if(EMSCRIPTEN)
    foreach(variant IN LISTS variants)
      string(REGEX REPLACE "\\.web\\.cpp$" ".cpp" replaced "${variant}")
      list(REMOVE_ITEM sources "${replaced}")
    endforeach()
    list(APPEND sources ${variants})
  endif()
  set(${list_var} ${sources} PARENT_SCOPE)
endfunction()

# A layer library built from every source below its folder, but for those matching the
# optional EXCLUDE regular expression. Layers register their types with static registrars, so
# executables link them whole (see puffball_link_layers).
function(puffball_layer target dir)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "EXCLUDE" "")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/_.*")
  if(layer_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${layer_EXCLUDE}")
  endif()
  puffball_platform_variants(sources)
  if(NOT sources)
    # A layer with no code yet still links.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  puffball_warnings(${target})
  if(EMSCRIPTEN)
    # The standard and formatting headers most sources include, compiled once per layer. Only
    # in the browser build: GCC's inlining sees differently through a precompiled header and
    # warns falsely (array bounds) in the native one.
    target_precompile_headers(${target} PRIVATE
      <algorithm> <cmath> <cstdint> <filesystem> <functional> <memory> <optional> <string>
      <string_view> <utility> <vector> <fmt/format.h>)
  endif()
endfunction()

# Links layers whole, so that every static registrar is kept. Every link to a layer goes
# through here, since a library may not be linked both whole and plain.
function(puffball_link_layers target scope)
  foreach(layer IN LISTS ARGN)
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endfunction()

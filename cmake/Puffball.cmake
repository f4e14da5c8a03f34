# Shared build settings for the project's own targets.

# Warnings are errors in our code only; library headers come in as system includes.
function(puffball_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>)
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
  if(NOT sources)
    # A layer with no code yet still links.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  puffball_warnings(${target})
endfunction()

# Links layers whole, so that every static registrar is kept. Every link to a layer goes
# through here, since a library may not be linked both whole and plain.
function(puffball_link_layers target scope)
  foreach(layer IN LISTS ARGN)
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
  endforeach()
endfunction()

# Script mode: writes the built-in Version asset as a C++ source that embeds it.
#   cmake -DSOURCE_DIR=… -DOUTPUT=… -DMAJOR=… -DMINOR=… -DBUILD=… -P WriteVersionAsset.cmake
# Branch and commit come from git, "local" and "unknown" outside a checkout; the build job's
# number from the environment's BUILD_NUMBER (0 when unset or not a number). The file is
# rewritten only when its text changes, so an unchanged version rebuilds nothing.

set(branch "local")
set(commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --abbrev-ref HEAD
    OUTPUT_VARIABLE git_branch RESULT_VARIABLE branch_result
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short HEAD
    OUTPUT_VARIABLE git_commit RESULT_VARIABLE commit_result
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(branch_result EQUAL 0 AND NOT git_branch STREQUAL "")
    set(branch "${git_branch}")
  endif()
  if(commit_result EQUAL 0 AND NOT git_commit STREQUAL "")
    set(commit "${git_commit}")
  endif()
endif()

set(build_number 0)
if(DEFINED ENV{BUILD_NUMBER} AND "$ENV{BUILD_NUMBER}" MATCHES "^[0-9]+$")
  # Bounded to what the asset's int field holds.
  string(LENGTH "$ENV{BUILD_NUMBER}" digits)
  if(digits LESS 10)
    set(build_number "$ENV{BUILD_NUMBER}")
  endif()
endif()

# JSON string escapes for the two texts (git refs may hold quotes and backslashes).
foreach(var branch commit)
  string(REPLACE "\\" "\\\\" ${var} "${${var}}")
  string(REPLACE "\"" "\\\"" ${var} "${${var}}")
endforeach()

set(json "{\"type\": \"VersionData\", \"VersionMajor\": ${MAJOR}, \"VersionMinor\": ${MINOR}, \"VersionBuild\": ${BUILD}, \"CloudBuildNumber\": ${build_number}, \"Branch\": \"${branch}\", \"CommitId\": \"${commit}\"}")
set(text "// Written by cmake/WriteVersionAsset.cmake at build time.
#include \"engine/assets/BuiltIn.h\"

namespace {
const bool versionEmbedded = engine::BuiltIn::Embed(\"Version\", R\"puffball_version(${json})puffball_version\");
}  // namespace
")

file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

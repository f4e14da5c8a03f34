# The built-in Version asset, embedded in `target` from the project's version, git and the
# build job's number. Regenerated at every build (the commit moves without a re-configure).
function(puffball_version_asset target)
  set(output ${CMAKE_BINARY_DIR}/generated/VersionAsset.cpp)
  add_custom_target(${target}_version
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DOUTPUT=${output}
      -DMAJOR=${PROJECT_VERSION_MAJOR}
      -DMINOR=${PROJECT_VERSION_MINOR}
      -DBUILD=${PROJECT_VERSION_PATCH}
      -P ${PROJECT_SOURCE_DIR}/cmake/WriteVersionAsset.cmake
    BYPRODUCTS ${output}
    COMMENT "Version asset"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
  add_dependencies(${target} ${target}_version)
endfunction()

# Links with lld where it is installed: relinking after a one-file change takes a fraction of
# the default linker's time. Without it (or with PUFFBALL_LLD off) the default linker is used.
option(PUFFBALL_LLD "Link with lld where it is installed" ON)

if(PUFFBALL_LLD)
  # Searched again at every configure until found, so installing lld later is picked up, and
  # forgotten once it is gone, so removing it leaves a build that still links.
  if(PUFFBALL_LLD_PROGRAM AND NOT EXISTS "${PUFFBALL_LLD_PROGRAM}")
    unset(PUFFBALL_LLD_PROGRAM CACHE)
    unset(PUFFBALL_LLD_WORKS CACHE)
  endif()
  find_program(PUFFBALL_LLD_PROGRAM NAMES ld.lld)
  if(PUFFBALL_LLD_PROGRAM)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld PUFFBALL_LLD_WORKS)
  endif()
endif()

if(PUFFBALL_LLD AND PUFFBALL_LLD_PROGRAM AND PUFFBALL_LLD_WORKS)
  add_link_options(-fuse-ld=lld)
  message(STATUS "Linker: lld (${PUFFBALL_LLD_PROGRAM})")
else()
  message(STATUS "Linker: the compiler's default")
endif()

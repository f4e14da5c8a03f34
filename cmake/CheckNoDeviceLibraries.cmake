# Script mode: fails when a program links a device library (window, OpenGL, sound card, debug
# GUI), as `ldd` lists its dynamic dependencies.
#   cmake "-DPROGRAMS=a;b" -P CheckNoDeviceLibraries.cmake
set(device_libraries "libSDL2|libepoxy|libGL|libEGL|libGLX|libOpenGL|libopenal|libimgui|libX11|libwayland")

find_program(LDD ldd REQUIRED)
set(failed FALSE)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${LDD} ${program} OUTPUT_VARIABLE listing RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "ldd ${program} failed: ${error}")
    set(failed TRUE)
    continue()
  endif()
  string(REGEX MATCHALL "[^\n]*(${device_libraries})[^\n]*" found "${listing}")
  if(found)
    string(REPLACE ";" "\n" found "${found}")
    message(SEND_ERROR "${program} links device libraries:\n${found}")
    set(failed TRUE)
  else()
    message(STATUS "${program}: no device library")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "a headless program links the device layer's libraries")
endif()

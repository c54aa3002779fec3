# SPDX-License-Identifier: Apache-2.0
# The header-only libraries, the same on every system. A cross build uses the
# build machine's copy through a folder that holds only that library (the
# build machine's other headers must not be seen); a native build takes the
# package's CMake configuration, or the header where it has none.
#   korvanel_header_library(TARGET PACKAGE HEADER SUBDIR): HEADER as included
#   (CLI/CLI.hpp), SUBDIR its first folder (CLI).
#   A further argument: the folder under the include directory that holds
#   HEADER (eigen3 for Eigen/Dense).
function(korvanel_header_library target package header subdir)
  set(suffix ${ARGN})
  if(TARGET ${target})
    return()
  endif()
  if(CMAKE_CROSSCOMPILING)
    find_path(${package}_HOST_DIR ${header} PATH_SUFFIXES ${suffix} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${package})
    file(CREATE_LINK ${${package}_HOST_DIR}/${subdir} ${CMAKE_CURRENT_BINARY_DIR}/${package}/${subdir} SYMBOLIC)
    set(directory ${CMAKE_CURRENT_BINARY_DIR}/${package})
  else()
    find_package(${package} CONFIG QUIET)
    if(TARGET ${target})
      return()
    endif()
    find_path(${package}_INCLUDE_DIR ${header} PATH_SUFFIXES ${suffix} REQUIRED)
    set(directory ${${package}_INCLUDE_DIR})
  endif()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${directory})
endfunction()


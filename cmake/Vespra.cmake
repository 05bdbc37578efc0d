# Build conventions shared by every subsystem.
#
# src/<sub>/CMakeLists.txt calls vsp_add_subsystem(<sub> DEPS <other subsystems>): a static library
# vsp_<sub> from every .cpp in src/<sub>/ (main.cpp excepted). Dependencies between subsystems may be
# cyclic; CMake repeats static libraries on the link line for that.
# tests/<sub>/CMakeLists.txt calls vsp_add_tests(<sub> DEPS <subsystems>): one GoogleTest executable
# test_<sub> from every .cpp in tests/<sub>/, registered with ctest.

set(VSP_SUBSYSTEMS state platform astro sgp tracks sky graphics menu land intro config driver)

add_library(vsp_common INTERFACE)
target_include_directories(vsp_common INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(vsp_common INTERFACE
  VESPRA_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
  VESPRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_library(vsp_all INTERFACE)

function(vsp_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(vsp_${name} STATIC ${srcs})
    target_link_libraries(vsp_${name} PUBLIC vsp_common)
    foreach(dep IN LISTS ARG_DEPS)
      target_link_libraries(vsp_${name} PUBLIC vsp_${dep})
    endforeach()
    if(ARG_LIBS)
      target_link_libraries(vsp_${name} PUBLIC ${ARG_LIBS})
    endif()
  else()
    add_library(vsp_${name} INTERFACE)
    target_link_libraries(vsp_${name} INTERFACE vsp_common)
  endif()
  target_link_libraries(vsp_all INTERFACE vsp_${name})
endfunction()

function(vsp_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE vsp_common GTest::gtest_main Threads::Threads)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(test_${name} PRIVATE vsp_${dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(test_${name} PRIVATE ${ARG_LIBS})
  endif()
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

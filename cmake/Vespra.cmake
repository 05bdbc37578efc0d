# Build conventions shared by every subsystem.
#
# src/<sub>/CMakeLists.txt calls vsp_add_subsystem(<sub> DEPS <other subsystems>): a static library
# vsp_<sub> from every .cpp in src/<sub>/ (main.cpp excepted).
# tests/<sub>/CMakeLists.txt calls vsp_add_tests(<sub> DEPS <subsystems>): one GoogleTest executable
# test_<sub> from every .cpp in tests/<sub>/, registered with ctest.
#
# The subsystems are layered, lowest first; a layer of several subsystems lists its peers in order.
# A subsystem uses only subsystems before it in this order: DEPS naming a later one is a configure
# error, and an #include "<sub>/..." of a subsystem outside its DEPS (direct or through them) fails
# the build (cmake/CheckLayers.cmake runs before each library is compiled). So no cycle can form.
# Nothing above platform includes a header of SDL, libpng, libcurl or the terminal.
set(VSP_LAYERS
  "state platform"
  "astro sgp"
  "update"
  "graphics"
  "sky"
  "tracks land intro"
  "config menu"
  "driver")

set(VSP_SUBSYSTEMS)
set(_vsp_layer 0)
foreach(_layer IN LISTS VSP_LAYERS)
  math(EXPR _vsp_layer "${_vsp_layer} + 1")
  string(REPLACE " " ";" _peers "${_layer}")
  foreach(_sub IN LISTS _peers)
    list(LENGTH VSP_SUBSYSTEMS _rank)
    set(VSP_RANK_${_sub} ${_rank})
    set(VSP_LAYER_${_sub} ${_vsp_layer})
    list(APPEND VSP_SUBSYSTEMS ${_sub})
  endforeach()
endforeach()

add_library(vsp_common INTERFACE)
target_include_directories(vsp_common INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_compile_definitions(vsp_common INTERFACE VESPRA_VERSION="${PROJECT_VERSION}")

# Tests and benchmarks read their fixtures from the source tree. The program's own code never sees
# these paths: it finds its data from its executable (src/platform/datapath.h).
add_library(vsp_source_paths INTERFACE)
target_compile_definitions(vsp_source_paths INTERFACE
  VESPRA_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
  VESPRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

add_library(vsp_all INTERFACE)
add_custom_target(vsp_all_layers ALL)

# Refuses a DEPS entry that is not below name in the layer order.
function(vsp_check_deps name)
  if(NOT DEFINED VSP_RANK_${name})
    message(FATAL_ERROR "subsystem ${name} is in no layer of VSP_LAYERS (cmake/Vespra.cmake)")
  endif()
  foreach(dep IN LISTS ARGN)
    if(NOT DEFINED VSP_RANK_${dep})
      message(FATAL_ERROR "vsp_${name}: DEPS names ${dep}, which is in no layer of VSP_LAYERS")
    endif()
    if(NOT VSP_RANK_${dep} LESS VSP_RANK_${name})
      if(VSP_LAYER_${dep} EQUAL VSP_LAYER_${name})
        set(why "a peer listed after it in its layer")
      else()
        set(why "in layer ${VSP_LAYER_${dep}}, above ${name}'s layer ${VSP_LAYER_${name}}")
      endif()
      message(FATAL_ERROR "vsp_${name} may not depend on ${dep}: ${dep} is ${why} (cmake/Vespra.cmake)")
    endif()
  endforeach()
endfunction()

function(vsp_add_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  vsp_check_deps(${name} ${ARG_DEPS})
  # What name may include: itself and everything its DEPS reach.
  set(reach ${name})
  foreach(dep IN LISTS ARG_DEPS)
    get_property(dep_reach GLOBAL PROPERTY VSP_REACH_${dep})
    list(APPEND reach ${dep_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY VSP_REACH_${name} ${reach})

  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  file(GLOB checked CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp ${CMAKE_SOURCE_DIR}/src/${name}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(vsp_${name} STATIC ${srcs})
    # The subsystem writes the records that name it among their writers (state/writers.h).
    target_compile_definitions(vsp_${name} PRIVATE VSP_WRITER="${name}")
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

  # The include check runs in the build, before the library's sources compile.
  set(dir ${CMAKE_BINARY_DIR}/layercheck)
  file(WRITE ${dir}/${name}.cmake
    "set(SUBSYSTEM ${name})\nset(ALLOWED ${reach})\nset(ALL_SUBSYSTEMS ${VSP_SUBSYSTEMS})\n"
    "set(FILES \"${checked}\")\n")
  add_custom_command(OUTPUT ${dir}/${name}.stamp
    COMMAND ${CMAKE_COMMAND} -DLIST=${dir}/${name}.cmake -DSTAMP=${dir}/${name}.stamp
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${checked} ${dir}/${name}.cmake ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking the includes of src/${name} against the layer order")
  add_custom_target(vsp_${name}_layers DEPENDS ${dir}/${name}.stamp)
  if(srcs)
    add_dependencies(vsp_${name} vsp_${name}_layers)
  else()
    add_dependencies(vsp_all_layers vsp_${name}_layers)
  endif()
endfunction()

function(vsp_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/common/test_main.cpp)
  target_include_directories(test_${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  target_compile_definitions(test_${name} PRIVATE VSP_WRITER="all")
  target_link_libraries(test_${name} PRIVATE vsp_common vsp_source_paths GTest::gtest Threads::Threads)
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

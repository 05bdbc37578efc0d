# Shows that the writers' check of the shared records holds (src/state/writers.h): the source
# tests/state/compile/nonowner_write.cpp writes TRACKTIME, a record of "config menu driver". Compiled as
# src/config it must compile; compiled as src/sky it must fail, saying the record is read-only there
# (gcc: "assignment ... in read-only object"; clang: "function 'writable_here<false, ...>' returns a const
# value").
# -DCXX=<compiler> -DSRC=<source folder>; run by ctest as RecordWriters.ANonOwnerWriteFailsToCompile.
set(source ${SRC}/tests/state/compile/nonowner_write.cpp)
foreach(writer config sky)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SRC}/src "-DVESPRA_VERSION=\"0\"" "-DVSP_WRITER=\"${writer}\"" ${source}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(writer STREQUAL "config" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "a write from a writer of TRACKTIME does not compile:\n${out}")
  endif()
  if(writer STREQUAL "sky")
    if(rc EQUAL 0)
      message(FATAL_ERROR "a write to TRACKTIME from src/sky compiled")
    endif()
    if(NOT out MATCHES "read-only|const value")
      message(FATAL_ERROR "a write to TRACKTIME from src/sky failed, but not as a write to a read-only record:\n${out}")
    endif()
  endif()
endforeach()

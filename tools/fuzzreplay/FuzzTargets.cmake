# quillon_fuzz_target(<name> SOURCES <files> LIBRARIES <libraries> CORPUS <seed maker> [OPTIONS <libFuzzer flags>])
#
# One fuzz target, the same way for every subsystem: in every build its
# entry linked with the replay main (<name>_replay) and two tests, one that
# writes the seeds with the seed maker (<name>_seeds) and one that replays
# them (<name>_replay); with QUILLON_FUZZ (clang, sanitizers on) the
# libFuzzer program <name> itself. Every target is listed with its seed maker
# and its flags in fuzz/targets.txt of the build, which scripts/fuzz walks.
option(QUILLON_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(QUILLON_FUZZ AND (NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT QUILLON_SANITIZE))
  message(FATAL_ERROR "QUILLON_FUZZ needs clang (libFuzzer) and QUILLON_SANITIZE (the code under test instrumented)")
endif()

function(quillon_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "CORPUS" "SOURCES;LIBRARIES;OPTIONS")
  set(seeds ${CMAKE_BINARY_DIR}/fuzz/${name}-seeds)
  add_test(NAME ${name}_seeds COMMAND ${FUZZ_CORPUS} ${seeds})
  set_tests_properties(${name}_seeds PROPERTIES FIXTURES_SETUP ${name}_seeds)

  add_executable(${name}_replay ${FUZZ_SOURCES})
  target_link_libraries(${name}_replay PRIVATE ${FUZZ_LIBRARIES} fuzz_replay_main)
  add_test(NAME ${name}_replay COMMAND ${name}_replay ${seeds})
  set_tests_properties(${name}_replay PROPERTIES FIXTURES_REQUIRED ${name}_seeds)

  list(JOIN FUZZ_OPTIONS " " options)
  set_property(GLOBAL APPEND PROPERTY QUILLON_FUZZ_TARGETS "${name} ${FUZZ_CORPUS} ${options}")

  if(QUILLON_FUZZ)
    add_executable(${name} ${FUZZ_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${FUZZ_LIBRARIES})
  endif()
endfunction()

# Written once every folder has named its targets.
function(quillon_write_fuzz_targets)
  get_property(targets GLOBAL PROPERTY QUILLON_FUZZ_TARGETS)
  list(JOIN targets "\n" lines)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillon_write_fuzz_targets)

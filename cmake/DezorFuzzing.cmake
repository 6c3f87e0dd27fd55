# The fuzz build (preset "fuzz", clang): the core and the simulated platform
# instrumented for libFuzzer's coverage and checked by AddressSanitizer and
# UndefinedBehaviorSanitizer; each target in tests/fuzz links libFuzzer's main.
# Undefined behaviour stops the run, so libFuzzer keeps the input as a crash.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "DEZOR_FUZZ needs clang (libFuzzer); use the fuzz preset")
endif()

set(DEZOR_SANITIZERS address,undefined)
set(DEZOR_SANITIZER_OPTIONS -fno-sanitize-recover=all -fno-omit-frame-pointer)

# Coverage instrumentation and sanitizers on a library the targets link.
function(dezor_instrument_for_fuzzing target)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,${DEZOR_SANITIZERS}
                                           ${DEZOR_SANITIZER_OPTIONS})
endfunction()

# One libFuzzer program: tests/fuzz/<name>.cpp and any further sources. Its
# line in fuzz-targets.txt of the build folder ("name path max_len") tells
# `./dev fuzz` what to run and how long an input may be. Each is also a CTest
# test that fuzzes for FUZZ_SECONDS (10 unless set), as `./dev test` runs it.
enable_testing()
set(DEZOR_FUZZ_MANIFEST ${CMAKE_BINARY_DIR}/fuzz-targets.txt)
file(WRITE ${DEZOR_FUZZ_MANIFEST} "")
function(dezor_add_fuzz_target name)
  cmake_parse_arguments(F "" "MAX_LEN" "SOURCES;LIBS" ${ARGN})
  if(NOT F_MAX_LEN)
    message(FATAL_ERROR "dezor_add_fuzz_target(${name}): MAX_LEN is required")
  endif()
  add_executable(${name} ${name}.cpp ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,${DEZOR_SANITIZERS}
                                         ${DEZOR_SANITIZER_OPTIONS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,${DEZOR_SANITIZERS})
  target_link_libraries(${name} PRIVATE dezor_core dezor_platform_sim ${F_LIBS})
  # tests/ for the header-only fakes of tests/support.
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  dezor_target_defaults(${name})
  file(APPEND ${DEZOR_FUZZ_MANIFEST} "${name} ${CMAKE_CURRENT_BINARY_DIR}/${name} ${F_MAX_LEN}\n")
  add_test(NAME ${name}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/fuzz/run-fuzz-target.sh ${name} $<TARGET_FILE:${name}>
                   ${F_MAX_LEN} ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/test-results/${name}.xml)
  set_tests_properties(${name} PROPERTIES TIMEOUT 3600)
endfunction()

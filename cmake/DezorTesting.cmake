# Test executables: one CTest test per executable. Each run writes a GoogleTest
# XML report into test-results/, which `./dev test` sums into its summary line.
# Cross builds run the executables under Wine (CMAKE_CROSSCOMPILING_EMULATOR).
set(DEZOR_TEST_RESULTS ${CMAKE_BINARY_DIR}/test-results)
file(MAKE_DIRECTORY ${DEZOR_TEST_RESULTS})
if(WIN32)
  # The executables run under Wine, where drive Z: is the Linux root.
  set(DEZOR_TEST_REPORT_PREFIX "Z:${DEZOR_TEST_RESULTS}")
else()
  set(DEZOR_TEST_REPORT_PREFIX "${DEZOR_TEST_RESULTS}")
endif()

if(WIN32)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(Dezor::gtest_main ALIAS gtest_main)
  add_library(Dezor::gmock ALIAS gmock)
else()
  find_package(GTest REQUIRED)
  add_library(Dezor::gtest_main ALIAS GTest::gtest_main)
  add_library(Dezor::gmock ALIAS GTest::gmock)
endif()

function(dezor_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  # A test program without sources would be left out silently (a file(GLOB) that
  # found nothing, a mistyped variable): stop the configuration instead.
  if(NOT T_SOURCES)
    message(FATAL_ERROR "dezor_add_gtest(${name}): no source files")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Dezor::gmock Dezor::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  dezor_target_defaults(${name})
  # The test code itself is built without optimisation: it is most of what the
  # builds compile, and optimising it halves nothing but the build's speed. The
  # code under test keeps its preset's optimisation.
  target_compile_options(${name} PRIVATE -O0)
  add_test(NAME ${name} COMMAND ${name} --gtest_output=xml:${DEZOR_TEST_REPORT_PREFIX}/${name}.xml)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

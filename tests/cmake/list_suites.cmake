# Run as a script after a window-test executable is built: lists its test suites and
# writes CTEST_FILE, which registers one CTest test per suite, running that suite's
# tests in one process.
#   cmake -D TEST_EXECUTABLE=... -D CTEST_FILE=... -P list_suites.cmake
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${status}):\n${errors}")
endif()

set(content "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line is its name and a dot, unindented: "Creation." or
  # "Environment/CreationFailure.  # GetParam() = ..."; its tests' lines are indented.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")

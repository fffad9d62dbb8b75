# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for test executables. Every test gets a time limit so that nothing
# can hang the suite, and the path of the simulated terminal.

# What both kinds of test share: the executable, its registration, the time
# limit (120 s unless TIMEOUT says otherwise), the test's own ENVIRONMENT
# entries and the path of the simulated terminal. `framework` is linked first.
function(_quillon_add_test name framework)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${framework} ${ARG_LIBS})
  quillon_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(test_environment ${ARG_ENVIRONMENT} "QUILLON_TERMINAL=$<TARGET_FILE:quillon-terminal>")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${test_environment}"
    LABELS "${ARG_LABELS}")
endfunction()

# The environment every QtTest needs: no display, so windows go offscreen.
set(QUILLON_QT_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# quillon_add_qt_test(name ENVIRONMENT <entries> SOURCES ... LIBS ... [TIMEOUT s])
function(quillon_add_qt_test name)
  _quillon_add_test(${name} "Qt6::Test" ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
endfunction()

function(quillon_add_gtest name)
  _quillon_add_test(${name} "GTest::gtest;GTest::gtest_main" ${ARGN})
endfunction()

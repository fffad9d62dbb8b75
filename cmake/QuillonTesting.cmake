# Helpers for test executables. Every GUI test runs on the offscreen platform,
# and every test gets a time limit so that nothing can hang the suite.

# What both kinds of test share: the executable, its registration, the time
# limit (120 s unless TIMEOUT says otherwise) and the path of the simulated
# terminal. `framework` is linked first, `environment` comes before the path.
function(_quillon_add_test name framework environment)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${framework} ${ARG_LIBS})
  quillon_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(test_environment ${environment} "QUILLON_TERMINAL=$<TARGET_FILE:quillon-terminal>")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "${test_environment}"
    LABELS "${ARG_LABELS}")
endfunction()

function(quillon_add_qt_test name)
  _quillon_add_test(${name} "Qt6::Test" "QT_QPA_PLATFORM=offscreen" ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
endfunction()

function(quillon_add_gtest name)
  _quillon_add_test(${name} "GTest::gtest;GTest::gtest_main" "" ${ARGN})
endfunction()

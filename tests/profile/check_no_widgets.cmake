# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when PROGRAM needs the Qt GUI or Widgets libraries at run time, or
# when it does not run. Called as: cmake -DPROGRAM=<path> -P check_no_widgets.cmake
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE needed RESULT_VARIABLE ldd_status)
if(NOT ldd_status EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${PROGRAM}")
endif()
if(NOT needed MATCHES "libQt6Core")
  message(FATAL_ERROR "${PROGRAM} does not link QtCore; the check would prove nothing:\n${needed}")
endif()
foreach(library libQt6Gui libQt6Widgets)
  if(needed MATCHES "${library}")
    message(FATAL_ERROR "${PROGRAM} links ${library}:\n${needed}")
  endif()
endforeach()
execute_process(COMMAND ${PROGRAM} OUTPUT_VARIABLE said RESULT_VARIABLE run_status)
if(NOT run_status EQUAL 0 OR NOT said MATCHES "DialNumber can not be null")
  message(FATAL_ERROR "${PROGRAM} did not report the first failing check: ${said}")
endif()

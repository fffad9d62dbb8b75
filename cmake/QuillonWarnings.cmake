# SPDX-License-Identifier: GPL-3.0-or-later
# Shared compile settings for our own targets.

# CI turns this on (through ./test, from QUILLON_WARNINGS_AS_ERRORS=1), so a
# new warning of gcc or clang fails the run; a user's build stays lenient,
# as a newer compiler may warn where ours does not.
option(QUILLON_WARNINGS_AS_ERRORS "Treat every compiler warning as an error" OFF)

function(quillon_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # clang 19 reports libstdc++ 12's own use of the deprecated
  # std::get_temporary_buffer (inside std::stable_sort) as ours; the gcc
  # build still reports every deprecated call we make.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 19)
    target_compile_options(${target} PRIVATE -Wno-deprecated-declarations)
  endif()
  if(QUILLON_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

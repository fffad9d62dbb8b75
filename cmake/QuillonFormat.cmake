# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --build build --target format` lays the sources out as .clang-format
# says; the test format_check fails when a file differs from it, so the
# layout never drifts.
add_custom_target(format
  COMMAND ${PROJECT_SOURCE_DIR}/.ci/format
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "clang-format over the C and C++ sources"
  VERBATIM)

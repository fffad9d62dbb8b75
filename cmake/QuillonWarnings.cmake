# SPDX-License-Identifier: GPL-3.0-or-later
# Shared compile settings for our own targets.
function(quillon_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
endfunction()

/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The one import unit for the terminal communication library: its calls and
// their status codes come from the library's own header. Of the window's and
// quillon-cli's code only link/ includes it.

#include "libcommpro/commpro.h"

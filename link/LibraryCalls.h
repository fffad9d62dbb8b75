/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The app's import unit for the terminal communication library: the three
// calls and their status codes come from the library's own header.

#include "libcommpro/commpro.h"

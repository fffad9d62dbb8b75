/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Every key the modem apply can write, whatever the page holds.

#include <QStringList>

// The union of the keys of every option list the modem page can produce, in
// the list's order; a read-back of these sees all the apply could change.
const QStringList& modemOptionKeys();

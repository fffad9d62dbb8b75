/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// quillon-cli keys: the modem key table as the program knows it, for people
// (a table) and for tools such as the Ansible collection's checks (JSON).

#include <QByteArray>

namespace cli
{

// Every modem key, one JSON object each, in the table's order: key,
// parameter, kind, range, choices, items (a list's items, or what a choice's
// words stand for), secret, hidden, group, on_device, max_length.
QByteArray keysJson();

// The same as an aligned text table with a heading line.
QByteArray keysTable();

// Prints one of them; 0.
int runKeys(bool json);

} // namespace cli

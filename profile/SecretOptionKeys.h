/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Options whose values are secrets: never shown, never logged, stored only in
// protected form.

#include <QString>

// "ModemPassword", the WEP keys and the WPA passphrase.
bool isSecretOptionKey(const QString& key);

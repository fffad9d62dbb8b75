/* SPDX-License-Identifier: LGPL-2.1-or-later */
// Parsing of the texts a caller hands to KAVEL_INIT. Kept apart from the
// transports so the rules can be tested without dialling anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <termios.h>

namespace commpro
{

enum class TransportKind { Tcp, Serial };

// "comms.dll" or "rscomm.dll" in any ASCII case; anything else: nothing.
std::optional<TransportKind> transportForModule(std::string_view module);

// Dotted IPv4 text in host byte order. Blanks and tabs anywhere are dropped
// first, because masked address edits pad their groups with blanks; leading
// zeros are decimal, never octal.
std::optional<std::uint32_t> parseIpv4Address(std::string_view text);

// Port number n of "COMn" or "\\.\COMn" (letters in any case, n = 1..256,
// leading zeros allowed, nothing else).
std::optional<int> parseComPort(std::string_view text);

// COMMPRO_COMn from the environment when set and non-empty, else /dev/ttyS<n-1>.
std::string serialDevicePath(int port);

// The device a serial address names: an absolute path ("/dev/ttyUSB0") as
// given, "COMn" or "\\.\COMn" by serialDevicePath(); anything else: nothing.
std::optional<std::string> serialDeviceOf(std::string_view address);

// The English text of a status; nullptr for a status nobody gives.
const char* knownStatusText(int status);

// termios speed of a standard rate 1200..921600; other rates: nothing.
std::optional<speed_t> serialSpeed(std::int32_t baud);

} // namespace commpro

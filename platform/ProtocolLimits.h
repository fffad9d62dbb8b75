/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The link protocol's limits, spelled once: the rules that judge a value
// before any link opens (profile/) and the link that sends it (link/) read
// them here. The library's own header states the message size for its C
// callers; link/ checks at compile time that the two agree.

namespace platform
{

// One message of the link carries at most this many payload bytes, both a
// write ("Key=Value" and a zero byte) and the reply to a read ("Key", zero,
// "Value", zero).
inline constexpr int MaxOptionMessageBytes = 1024;

// Longest key a read request sends, as the read request has always allowed.
inline constexpr int MaxOptionKeyBytes = 198;

// A hidden option ("~...") may go out scrambled, as hex digits of its value
// after a key byte, and that text is limited to this many characters.
inline constexpr int MaxScrambledOptionText = 400;

} // namespace platform

/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Scrambling of hidden option values. A device whose "~OS" option is missing,
// empty or "NONE" expects values of hidden keys ("~...") as a chain of XORed
// bytes in hex: a key byte k, then each value byte XORed into the running byte.

#include "platform/Errors.h"
#include "platform/ProtocolLimits.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <random>

namespace quillon::link
{

// Longest scrambled option text we send. A longer one is refused, never cut:
// a cut value would be stored wrong without anyone noticing.
inline constexpr int MaxScrambledLength = platform::MaxScrambledOptionText;

// Raised when the scrambled form of an option would be over MaxScrambledLength
// characters. Its text names only the key: the value may be a password.
class OptionTooLongError : public platform::AppError
{
  public:
    explicit OptionTooLongError(const QString& key);
};

// Supplies the key bytes. It starts from a fixed seed and is never reseeded,
// so every run of the program draws the same sequence of key bytes.
class KeyByteGenerator
{
  public:
    static constexpr std::uint32_t DefaultSeed = 20070915u;
    // Stands in for a drawn 0, which would make the first hex pair "00".
    static constexpr std::uint8_t ZeroReplacement = 0x5A;

    explicit KeyByteGenerator(std::uint32_t seed = DefaultSeed) : engine_(seed) {}

    // A key byte in 1..254: a draw of 0..254, a 0 replaced by ZeroReplacement.
    std::uint8_t next();

    static std::uint8_t keyByteFromDraw(std::uint32_t draw);

  private:
    std::minstd_rand engine_;
};

// The generator the program draws its key bytes from, created on first use.
KeyByteGenerator& programKeyBytes();

// The scrambled form of one option string (bytes as sent on the wire). The key
// and the first "=" are kept; the value after it becomes hex digits. Without a
// "=" the string comes back unchanged and no key byte is used.
// Throws OptionTooLongError when the result would exceed MaxScrambledLength.
QByteArray ScrambleOption(const QByteArray& option, std::uint8_t keyByte);
// The same with the next key byte of programKeyBytes().
QByteArray ScrambleOption(const QByteArray& option);

} // namespace quillon::link

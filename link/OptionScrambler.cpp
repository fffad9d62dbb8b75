// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/OptionScrambler.h"

#include <mutex>

namespace quillon::link
{

namespace
{

constexpr char HexDigits[] = "0123456789ABCDEF";

// Long keys would make the error box unreadable; the start is enough to find it.
QString keyForMessage(const QByteArray& key)
{
    constexpr int Shown = 40;
    const QString text = QString::fromUtf8(key);
    return text.size() > Shown ? text.left(Shown) + QStringLiteral("...") : text;
}

void appendHex(QByteArray& out, std::uint8_t byte)
{
    out.append(HexDigits[byte >> 4]);
    out.append(HexDigits[byte & 0x0F]);
}

} // namespace

OptionTooLongError::OptionTooLongError(const QString& key)
    : platform::AppError(QStringLiteral("Option too long to send: %1").arg(key))
{
}

std::uint8_t KeyByteGenerator::keyByteFromDraw(std::uint32_t draw)
{
    const auto byte = static_cast<std::uint8_t>(draw % 255u);
    return byte == 0 ? ZeroReplacement : byte;
}

std::uint8_t KeyByteGenerator::next()
{
    // Plain modulo rather than a std distribution: the distributions' output is
    // not fixed by the standard, and the sequence must not change with the
    // toolchain. minstd's range makes the bias negligible.
    return keyByteFromDraw(static_cast<std::uint32_t>(engine_()));
}

KeyByteGenerator& programKeyBytes()
{
    static KeyByteGenerator generator;
    return generator;
}

namespace
{

// Workers of the fleet tool scramble at the same time; each draw takes the
// next byte of the one sequence, never the same byte twice.
std::uint8_t nextProgramKeyByte()
{
    static std::mutex drawing;
    const std::lock_guard lock(drawing);
    return programKeyBytes().next();
}

} // namespace

namespace
{

qsizetype scrambledLength(const QByteArray& option, qsizetype equalsAt)
{
    if (equalsAt < 0)
        return option.size();
    const qsizetype valueLength = option.size() - equalsAt - 1;
    return equalsAt + 1 + 2 + 2 * valueLength;
}

void refuseIfTooLong(const QByteArray& option, qsizetype equalsAt)
{
    if (scrambledLength(option, equalsAt) > MaxScrambledLength)
        throw OptionTooLongError(keyForMessage(equalsAt < 0 ? option : option.left(equalsAt)));
}

QByteArray scrambleChecked(const QByteArray& option, qsizetype equalsAt, std::uint8_t keyByte)
{
    QByteArray out = option.left(equalsAt + 1);
    out.reserve(scrambledLength(option, equalsAt));
    std::uint8_t running = keyByte;
    appendHex(out, running);
    for (qsizetype i = equalsAt + 1; i < option.size(); ++i) {
        running ^= static_cast<std::uint8_t>(option[i]);
        appendHex(out, running);
    }
    return out;
}

} // namespace

QByteArray ScrambleOption(const QByteArray& option, std::uint8_t keyByte)
{
    const qsizetype equalsAt = option.indexOf('=');
    refuseIfTooLong(option, equalsAt);
    if (equalsAt < 0)
        return option;
    return scrambleChecked(option, equalsAt, keyByte);
}

QByteArray ScrambleOption(const QByteArray& option)
{
    const qsizetype equalsAt = option.indexOf('=');
    refuseIfTooLong(option, equalsAt);
    if (equalsAt < 0)
        return option;
    // Drawn only once the option is known to be sendable, so a refused option
    // leaves the sequence where it was.
    return scrambleChecked(option, equalsAt, nextProgramKeyByte());
}

} // namespace quillon::link

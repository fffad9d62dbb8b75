// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/DiscoveryProbe.h"

#include "discovery/DiscoveryTargets.h"
#include "link/LibraryCalls.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <optional>

namespace quillon::link
{

namespace
{

constexpr int ReadBufferSize = 200;

struct Reading {
    bool answered = false;
    QString value; // empty also when the device has no such option
};

Reading readKey(std::int32_t handle, const QByteArray& key, int timeoutMs)
{
    char buffer[ReadBufferSize] = {};
    std::memcpy(buffer, key.constData(), size_t(key.size()));
    std::uint16_t word = COMMPRO_CMD_READ_OPTION;
    KAVEL_SENDCMD(handle, &word, buffer, ReadBufferSize, std::int32_t(key.size() + 1), timeoutMs);
    if (word == COMMPRO_STATUS_NO_SUCH_OPTION)
        return {true, QString()};
    if (word != COMMPRO_STATUS_OK)
        return {false, QString()};
    // The buffer was zero-filled, so the value always ends inside it.
    buffer[ReadBufferSize - 1] = '\0';
    const char* value = buffer + key.size() + 1;
    return {true, QString::fromUtf8(value, qsizetype(std::strlen(value)))};
}

ProbeState refusalState(bool reached, int error)
{
    if (reached)
        // A serial line always opens; only a reply tells that something is on it.
        return error == ETIMEDOUT ? ProbeState::Silent : ProbeState::NoSession;
    return error == ETIMEDOUT ? ProbeState::Silent : ProbeState::Refused;
}

// A TCP peer that took the connection is something, even when it is silent.
ProbeState tcpRefusalState(bool reached, int error)
{
    return reached ? ProbeState::NoSession : refusalState(false, error);
}

void readIdentity(std::int32_t handle, const ProbeLimits& limits, ProbeResult& result)
{
    result.state = ProbeState::NoAnswer;
    const Reading os = readKey(handle, QByteArrayLiteral("~OS"), limits.timeoutMs);
    if (!os.answered)
        return;
    const Reading modem = readKey(handle, limits.modemTypeKey, limits.timeoutMs);
    if (!modem.answered)
        return;
    const Reading apn = readKey(handle, limits.apnKey, limits.timeoutMs);
    if (!apn.answered)
        return;
    result = ProbeResult{ProbeState::Device, os.value, modem.value, apn.value, 0};
}

template <typename Open, typename StateOf>
ProbeResult probe(const Open& open, const StateOf& stateOfRefusal, const ProbeLimits& limits)
{
    QElapsedTimer clock;
    clock.start();
    ProbeResult result;
    const std::int32_t handle = open();
    if (handle == 0) {
        result.state = stateOfRefusal(KAVEL_LAST_OPEN_REACHED() != 0, KAVEL_LAST_OPEN_ERROR());
    } else {
        readIdentity(handle, limits, result);
        KAVEL_CLOSE(handle);
    }
    result.elapsedMs = clock.elapsed();
    return result;
}

} // namespace

QString probeStateText(ProbeState state)
{
    switch (state) {
    case ProbeState::Device:
        return QStringLiteral("device");
    case ProbeState::NoAnswer:
        return QStringLiteral("no answer");
    case ProbeState::NoSession:
        return QStringLiteral("no session");
    case ProbeState::Silent:
        return QStringLiteral("silent");
    case ProbeState::Refused:
        return QStringLiteral("refused");
    }
    return QStringLiteral("unknown");
}

ProbeResult probeTcpAddress(std::uint32_t address, std::uint16_t port, const ProbeLimits& limits)
{
    const QByteArray host = ipv4Text(address).toLatin1();
    return probe(
        [&] {
            return KAVEL_INIT_WITHIN(COMMPRO_MODULE_TCP, host.constData(), port, 0,
                                     limits.timeoutMs);
        },
        tcpRefusalState, limits);
}

ProbeResult probeSerialPort(const QString& portName, std::int32_t baud, const ProbeLimits& limits)
{
    const QByteArray name = QFile::encodeName(portName);
    return probe(
        [&] {
            return KAVEL_INIT_WITHIN(COMMPRO_MODULE_SERIAL, name.constData(), limits.deviceNumber,
                                     baud, limits.timeoutMs);
        },
        refusalState, limits);
}

} // namespace quillon::link

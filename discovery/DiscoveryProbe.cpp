// SPDX-License-Identifier: GPL-3.0-or-later
#include "discovery/DiscoveryProbe.h"

#include "discovery/DiscoveryTargets.h"
#include "link/ProbeCalls.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <cerrno>

namespace quillon::link
{

namespace
{

// A probe runs in one pass: open a link, classify a failed open, otherwise read three keys in turn
// and close. The two public entry points differ in how they open and in how they judge a failed
// open; the shared template does the rest. A zero handle means no session, so nothing is read or
// closed then.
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
    // Differs from the serial rule for one case: a connection taken and then timed out is
    // NoSession here, Silent there.
    return reached ? ProbeState::NoSession : refusalState(false, error);
}

void readIdentity(std::int32_t handle, const ProbeLimits& limits, ProbeResult& result)
{
    // Holds until all three reads answer. An early return leaves the strings empty, even when
    // "~OS" was already read.
    result.state = ProbeState::NoAnswer;
    const ProbeReading os = readProbeKey(handle, QByteArrayLiteral("~OS"), limits.timeoutMs);
    if (!os.answered)
        return;
    const ProbeReading modem = readProbeKey(handle, limits.modemTypeKey, limits.timeoutMs);
    if (!modem.answered)
        return;
    const ProbeReading apn = readProbeKey(handle, limits.apnKey, limits.timeoutMs);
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
    const ProbeOpen opened = open();
    if (opened.handle == 0) {
        result.state = stateOfRefusal(opened.reached, opened.error);
    } else {
        readIdentity(opened.handle, limits, result);
        closeProbe(opened.handle);
    }
    // Must come last: a full read replaces the whole result, with an elapsed time of 0. The time
    // includes closing the session.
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
    // The lambda borrows host by reference, which holds because probe calls it before returning.
    return probe([&] { return openTcpProbe(host, port, limits.timeoutMs); }, tcpRefusalState,
                 limits);
}

ProbeResult probeSerialPort(const QString& portName, std::int32_t baud, const ProbeLimits& limits)
{
    const QByteArray name = QFile::encodeName(portName);
    return probe([&] { return openSerialProbe(name, limits.deviceNumber, baud, limits.timeoutMs); },
                 refusalState, limits);
}

} // namespace quillon::link

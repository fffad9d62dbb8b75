/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Asks one address whether a device is there, and which: opens a link bounded
// by the caller's time-out, reads "~OS" and the two modem keys that tell the
// setup apart (modem type and APN; never a secret), and closes the session.
// Nothing else is sent: no disable, no write, no restart.
//
// The probe calls the library directly on the caller's thread, not through
// the link call runner: it is made for search workers, many at a time, each
// with its own link.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quillon::link
{

enum class ProbeState {
    Device,    // the session opened and the reads answered
    NoAnswer,  // the session opened, a read went unanswered
    NoSession, // the peer took the connection (or the line answered), no session opened
    Silent,    // nothing answered within the time-out
    Refused,   // the connection was refused, or the port could not be opened
};

// The word a report uses for a state: "device", "no answer", "no session",
// "silent", "refused".
QString probeStateText(ProbeState state);

struct ProbeResult {
    ProbeState state = ProbeState::Silent;
    QString os;        // the "~OS" words; empty when the device has none
    QString modemType; // the value of ProbeLimits::modemTypeKey
    QString apn;
    qint64 elapsedMs = 0;
};

struct ProbeLimits {
    int timeoutMs = 1000; // bounds the open, and each read
    std::uint16_t deviceNumber = 1;
    // The two keys read besides "~OS" (modem type and APN; never a secret),
    // as the caller's key table spells them.
    QByteArray modemTypeKey;
    QByteArray apnKey;
};

ProbeResult probeTcpAddress(std::uint32_t address, std::uint16_t port, const ProbeLimits& limits);

// portName: "COMn" or the device's path, as the library opens it.
ProbeResult probeSerialPort(const QString& portName, std::int32_t baud, const ProbeLimits& limits);

} // namespace quillon::link

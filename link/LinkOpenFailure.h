/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Why a link could not be opened, in the words a technician on site acts on:
// a refused connection needs the right port, a time-out the right address or
// a cable, a busy serial port the other program closed. The window and the
// CLI both say it beside their own failure texts.

#include "link/LinkAddress.h"

#include <QString>

namespace quillon::link
{

enum class OpenFailureCause {
    None,           // the link opened (or none was tried)
    Refused,        // nothing listens at that address and port
    NoRoute,        // the address cannot be reached from here
    TimedOut,       // the connection went unanswered
    NoAnswer,       // the connection was taken, but no session came back
    SessionRefused, // the device answered and refused the session
    LineLost,       // the line broke while the session opened
    NotPresent,     // the serial device does not exist
    NoPermission,   // not allowed to open the serial device
    Busy,           // another link or program holds the serial device
    NotSerial,      // the path names something that is not a serial line
    Invalid,        // the address, number or speed was not usable
    Other,          // any other system reason (in `text`)
};

struct LinkOpenFailure {
    OpenFailureCause cause = OpenFailureCause::None;
    int error = 0;   // the library's reason, an errno value
    QString address; // where the open went, as describeLinkAddress gives it
    QString text;    // the cause in a few words, e.g. "refused (nothing listens there)"

    // "can not reach 127.0.0.1 port 4370: refused (nothing listens there)"
    QString sentence() const;
    // The same in the user's language, for the window.
    QString translatedSentence() const;
};

// The cause of a library open failure: `error` as the library's last open
// error gave it, `reached` whether the transport was made before it failed.
LinkOpenFailure openFailureOf(int error, bool reached);

// "127.0.0.1 port 4370", or "\\.\COM1 (device 1, 57600 baud)".
QString describeLinkAddress(const LinkAddress& address);

// What the most recent OpenLink of this thread found; cause None after one
// that opened.
LinkOpenFailure lastLinkOpenFailure();

// Kept by OpenLink for the thread that called it (the library call itself
// may run on another).
void rememberLinkOpenFailure(const LinkOpenFailure& failure);

} // namespace quillon::link

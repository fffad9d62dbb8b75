/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The wireless page's values as plain data, so its rules (checks, option
// list) work without a window.

#include <QString>
#include <QStringList>
#include <array>

namespace profile
{

// What the option list is built from, read off the page (and IPconfig.ini)
// when "Set" is pressed. Texts are as the controls hold them, untrimmed.
struct WirelessFields {
    bool active = true;
    QString networkName;
    int modelIndex = 0; // 0 infrastructure, 1 ad-hoc, -1 none
    QString authentication;
    QString encryption;
    // The groups' own enabled flags, not what their parents make of them.
    bool wepGroupEnabled = false;
    bool wpaGroupEnabled = false;
    QString passphrase;
    int defaultKey = 0;              // checked key radio 1..4, 0 for none
    int keyFormat = 0;               // selected key format, -1 for none
    std::array<QString, 4> keyTexts; // the key edits
    std::array<QString, 4> keyTypes; // the type records of the keys
    // The page's own link group, as typed: TC/IP (address, port) or RS232.
    bool networkLink = true;
    QString linkAddress; // the masked edit's text, blanks included
    QString linkPort;
    QString linkDeviceId;
    QString linkComPort;
    QString linkBaudRate;
    // The problem entries "p<key>=<format>" recorded for the keys (made only
    // for a TC/IP link with the page active).
    QStringList keyProblems;
    // IPconfig.ini as LoadIpConfig returns it.
    QString ipChoice;
    QString ipAddress;
    QString subMask;
    QString gateway;
};

} // namespace profile

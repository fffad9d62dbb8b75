/* SPDX-License-Identifier: GPL-3.0-or-later */
// Modem pages for the tests of the page's logic without a window: one filled
// in as a user would for a GPRS modem, and its server group on top.
#pragma once

#include "profile/ModemFields.h"

namespace quillon::testing
{

// Every value valid, the server off (and, when it is turned on, given by address).
inline profile::ModemFields gprsModem()
{
    profile::ModemFields fields;
    fields.modemPosition = 0;
    fields.modemText = "GPRS";
    fields.connectPosition = 1;
    fields.apn = "internet";
    fields.redialInterval = "05";
    fields.redialCount = "3";
    fields.userName = "tech";
    fields.password = "pa=ss word";
    fields.dialNumber = "*99#";
    fields.addressType = true;
    return fields;
}

// The server on, by address or by DNS and URL; the selected address in the
// form the apply sends, so typed and sent agree.
inline profile::ModemFields withServer(profile::ModemFields fields, bool dnsType)
{
    fields.authServer = true;
    fields.keepPosition = 1;
    fields.autoUpLogTime = "60";
    fields.checkModePosition = 0;
    fields.requestInterval = "3";
    fields.timeOut = "10";
    fields.addressType = !dnsType;
    fields.dnsType = dnsType;
    fields.serverAddressTyped = "10.1.2.3";
    fields.dnsAddressTyped = "8.8.8.8";
    fields.normalisedServerAddress = dnsType ? "8.8.8.8" : "10.1.2.3";
    fields.url = "http://auth.example/?a=b&c=d";
    return fields;
}

} // namespace quillon::testing

/* SPDX-License-Identifier: GPL-3.0-or-later */
// What every profile the command-line tool accepts must do at the modem
// page's checks: pass, and then give an option list of the device's keys, or
// fail with one of the checks' own messages about the key it names. A
// profile that passed the reader but got past the checks some other way (or
// failed them with a message nobody wrote) would reach devices unchecked.
#pragma once

#include "cli/Profile.h"
#include "cli/ProfileFields.h"
#include "cli/ProfileKeys.h"
#include "common/AddressText.h"
#include "fuzz/fuzz_check.h"
#include "platform/Errors.h"
#include "profile/ModemChecks.h"
#include "profile/ModemOptions.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <utility>

namespace fuzz
{

// A check's fixed message and the key it is about.
inline bool isFixedCheckMessage(const QString& key, const QString& message)
{
    static const std::pair<const char*, const char*> messages[] = {
        {"ModemDialNumber", "DialNumber can not be null,you must input it,please!"},
        {"RedialTimeInterval", "RedialTimeInterval not be null,you must input it,please!"},
        {"RedialCount", "RedialCount can not be null,you must input it,please!"},
        {"RedialTimeInterval", "RedialTimeInterval is between 1 minute and 60 minute"},
        {"RedialCount", "RedialCount is between 10 and  1 "},
        {"AutoUPLogTime", "AutoUPLogTime can not be null,you must input it,please!"},
        {"AutoUPLogTime", "AutoUPLogTime must bigger than 0"},
        {"AuthServerIP", "not Set IPaddress!"},
        {"Auth_DNS", "DNSIP not null"},
        {"Auth_URL", "URL  not null"},
    };
    for (const auto& [expectedKey, text] : messages)
        if (key == QLatin1String(expectedKey) && message == QLatin1String(text))
            return true;
    return false;
}

// What the address rule says about the server's address.
inline bool isAddressMessage(const QString& key, const QString& message)
{
    if (key != QLatin1String("AuthServerIP") && key != QLatin1String("Auth_DNS"))
        return false;
    return message == common::EmptyAddressFieldText || message == common::BadAddressText ||
           message == platform::IpError().text() || message == platform::RangeError().text();
}

inline void checkModemCheckOutcome(const cli::Profile& profile)
{
    for (auto it = profile.cbegin(); it != profile.cend(); ++it)
        FUZZ_CHECK(cli::profileKeys().contains(it.key()));

    const cli::FieldsLoad checked = cli::checkedFields(profile);
    if (checked.fields) {
        FUZZ_CHECK(checked.error.isEmpty());
        FUZZ_CHECK(!profile::checkModemFields(*checked.fields));
        for (const QString& option : profile::buildModemOptionList(*checked.fields))
            FUZZ_CHECK(cli::deviceKeys().contains(option.section(QLatin1Char('='), 0, 0)));
        return;
    }
    // "KEY: message"; no key holds ": ", the message may (it can quote a value).
    const qsizetype separator = checked.error.indexOf(QLatin1String(": "));
    FUZZ_CHECK(separator > 0);
    const QString key = checked.error.first(separator);
    const QString message = checked.error.sliced(separator + 2);
    FUZZ_CHECK(cli::profileKeys().contains(key));
    // A value that is no number is quoted from the key the error names.
    const bool conversion = message == platform::ConversionError(profile.value(key)).text();
    if (!conversion && !isFixedCheckMessage(key, message) && !isAddressMessage(key, message))
        std::fprintf(stderr, "the checks said: %s\n", checked.error.toUtf8().constData());
    FUZZ_CHECK(conversion || isFixedCheckMessage(key, message) || isAddressMessage(key, message));
}

} // namespace fuzz

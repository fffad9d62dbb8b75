// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemChecks.h"

#include "common/AddressText.h"
#include "platform/Errors.h"
#include "platform/TextTrim.h"
#include "profile/ModemKeys.h"
#include <QCoreApplication>

using namespace common;

namespace profile
{

namespace
{

using platform::informationMessage;
using platform::plainMessage;
using Outcome = std::optional<ModemCheckFailure>;

// Leaves `key` empty, which tells these failures apart from the ones checkNumberRows makes. The
// defaults keep the focus where it is; only a number outside its range asks for its text to be
// selected.
Outcome failure(const platform::Message& message, ModemCheckField field = ModemCheckField::None,
                bool selectText = false)
{
    return ModemCheckFailure{message, field, selectText};
}

// What CheckIpEdit tells the user about a typed address, as a failure.
Outcome checkAddress(const QString& text, ModemCheckField field)
{
    // The first three failing outcomes take the user to the field the caller named. DotTooFar
    // passes none, so there the focus stays where it is.
    switch (checkAddressText(text).outcome) {
    case AddressOutcome::Valid:
        return std::nullopt;
    case AddressOutcome::EmptyField:
        return failure(plainMessage(emptyAddressFieldMessage()), field);
    case AddressOutcome::FieldTooLarge:
        return failure(plainMessage(badAddressMessage()), field);
    case AddressOutcome::BadField:
        return failure(platform::errorMessage(platform::IpError().text()), field);
    case AddressOutcome::DotTooFar:
        return failure(platform::errorMessage(platform::RangeError().text()));
    }
    // Reached only for an outcome the switch does not list, which then counts as passed.
    return std::nullopt;
}

Outcome checkServerAddress(const ModemFields& fields)
{
    // An empty edit is caught before the address rule sees it, so it gets the "Notice" warning and
    // not the plain message for an empty part of an address.
    if (fields.serverAddressTyped.isEmpty())
        return failure(platform::warningMessage(
                           QCoreApplication::translate("ModemChecks", "Notice"),
                           QCoreApplication::translate("ModemChecks", "not Set IPaddress!")),
                       ModemCheckField::ServerAddress);
    return checkAddress(fields.serverAddressTyped, ModemCheckField::ServerAddress);
}

// The address is judged before the URL, so with both wrong only the address is reported. The URL
// has to be non-empty; its form is not looked at.
Outcome checkDnsAndUrl(const ModemFields& fields)
{
    if (fields.dnsAddressTyped.isEmpty())
        return failure(plainMessage(QCoreApplication::translate("ModemChecks", "DNSIP not null")),
                       ModemCheckField::DnsAddress);
    // The condition holds when there is a failure: an engaged Outcome means the check failed, an
    // empty one that it passed.
    if (Outcome address = checkAddress(fields.dnsAddressTyped, ModemCheckField::DnsAddress))
        return address;
    if (fields.url.isEmpty())
        return failure(plainMessage(QCoreApplication::translate("ModemChecks", "URL  not null")),
                       ModemCheckField::Url);
    return std::nullopt;
}

// Called only with `authServer` set. The page's own rule for AutoUPLogTime comes first, then the
// other number rows of the group, then the address of the chosen kind.
Outcome checkServer(const ModemFields& fields)
{
    if (fields.autoUpLogTime.isEmpty())
        return failure(informationMessage(QCoreApplication::translate(
            "ModemChecks", "AutoUPLogTime can not be null,you must input it,please!")));
    // A text that is no number raises ConversionError here, which leaves every function up to
    // checkModemFields.
    if (outsideRange(modemKeyRow(ModemKey::AutoUpLogTime), fields.autoUpLogTime))
        return failure(plainMessage(QCoreApplication::translate(
                           "ModemChecks", "AutoUPLogTime must bigger than 0")),
                       ModemCheckField::AutoUpLogTime, true);
    // Runs after the page's own check, so AutoUPLogTime keeps its own wording and its focus;
    // having passed above, it cannot fail again here.
    if (Outcome number = checkNumberRows(fields, ModemKeyGroup::Server))
        return number;
    // The two kinds are tested separately: with both flags set the server address is checked first
    // and the DNS fields after it, with neither set no address is checked.
    if (fields.addressType)
        if (Outcome address = checkServerAddress(fields))
            return address;
    if (fields.dnsType)
        return checkDnsAndUrl(fields);
    return std::nullopt;
}

// All three tests for a missing text come before the range tests. With an interval out of range
// and an empty redial count, the user is told about the count first. Changing the order changes
// which message appears.
Outcome checkAll(const ModemFields& fields)
{
    // The dial number goes through isBlank, the two numbers below through isEmpty, so a number
    // field holding only blanks passes on to outsideRange.
    if (platform::isBlank(fields.dialNumber))
        return failure(informationMessage(QCoreApplication::translate(
            "ModemChecks", "DialNumber can not be null,you must input it,please!")));
    if (fields.redialInterval.isEmpty())
        return failure(informationMessage(QCoreApplication::translate(
            "ModemChecks", "RedialTimeInterval not be null,you must input it,please!")));
    if (fields.redialCount.isEmpty())
        return failure(informationMessage(QCoreApplication::translate(
            "ModemChecks", "RedialCount can not be null,you must input it,please!")));
    if (outsideRange(modemKeyRow(ModemKey::RedialInterval), fields.redialInterval))
        return failure(plainMessage(QCoreApplication::translate(
                           "ModemChecks", "RedialTimeInterval is between 1 minute and 60 minute")),
                       ModemCheckField::RedialInterval, true);
    if (outsideRange(modemKeyRow(ModemKey::RedialCount), fields.redialCount))
        return failure(plainMessage(QCoreApplication::translate(
                           "ModemChecks", "RedialCount is between 10 and  1 ")),
                       ModemCheckField::RedialCount, true);
    // Comes after the named checks, because a failure from here carries the row's key and no field
    // to move the focus to.
    if (Outcome number = checkNumberRows(fields, ModemKeyGroup::Modem))
        return number;
    // With the switch off nothing in the server group can stop the apply, whatever its fields
    // hold.
    if (fields.authServer)
        return checkServer(fields);
    return std::nullopt;
}

} // namespace

std::optional<ModemCheckFailure> checkNumberRows(const ModemFields& fields, ModemKeyGroup group,
                                                 const QList<ModemKeyRow>& rows)
{
    // The table's order decides which failure is reported, since the first one returns.
    for (const ModemKeyRow& row : rows) {
        // A row that may be empty is passed over completely, so its text is not held against the
        // range here even when filled in.
        if (row.kind != ModemKeyKind::Number || row.group != group || row.mayBeEmpty)
            continue;
        // `row.text` is a pointer to a member of ModemFields, so it must be set for every Number
        // row that gets this far.
        const QString& text = fields.*row.text;
        if (text.isEmpty())
            return ModemCheckFailure{
                informationMessage(
                    QCoreApplication::translate("ModemChecks",
                                                "%1 can not be null,you must input it,please!")
                        .arg(row.key)),
                ModemCheckField::None, false, row.key};
        if (outsideRange(row, text))
            return ModemCheckFailure{
                // The limits in the text come from the same row outsideRange judged by, so message
                // and rule cannot drift apart.
                plainMessage(QCoreApplication::translate("ModemChecks", "%1 is between %2 and %3")
                                 .arg(row.key)
                                 .arg(row.low)
                                 .arg(row.high)),
                ModemCheckField::None, false, row.key};
    }
    return std::nullopt;
}

std::optional<ModemCheckFailure> checkModemFields(const ModemFields& fields)
{
    // A number field that holds no number ends the checks where it is read.
    try {
        // Only ConversionError is turned into a failure; other exceptions go on to the caller.
        // Code that calls checkNumberRows directly has to catch ConversionError itself.
        return checkAll(fields);
    } catch (const platform::ConversionError& error) {
        // Only the message is set: the exception does not say which field was read, so the field
        // stays None and the key empty.
        return ModemCheckFailure{platform::errorMessage(error.text())};
    }
}

platform::Message unreadablePasswordWarning()
{
    // The title is looked up for translation, while the body is a fixed literal and stays English.
    return platform::warningMessage(
        QCoreApplication::translate("ModemChecks", "Notice"),
        QStringLiteral(
            "The saved modem password could not be read. Type it again before pressing Set."));
}

} // namespace profile

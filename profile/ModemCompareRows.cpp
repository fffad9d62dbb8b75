// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemCompareRows.h"

#include "profile/ModemKeys.h"
#include "profile/ModemOptions.h"
#include "profile/SecretKeys.h"

#include "common/AddressText.h"
#include "platform/Errors.h"
#include "platform/TextTrim.h"

using namespace common;

namespace profile
{

namespace
{

// A number field fails its check also when it holds no number.
bool numberOutside(ModemKey key, const QString& text)
{
    // checkModemFields lets this exception end all its checks. Here it becomes an ordinary
    // "fails", so one unreadable number does not keep the fields after it from being judged.
    try {
        return outsideRange(modemKeyRow(key), text);
    } catch (const platform::ConversionError&) {
        return true;
    }
}

bool badAddress(const QString& typed)
{
    // An empty address counts as bad without asking the address rule, matching the separate empty
    // tests of the apply's checks.
    return typed.isEmpty() || checkAddressText(typed).outcome != AddressOutcome::Valid;
}

// The keys whose field would stop "&Set" at its check. Each field is judged
// on its own: the apply stops at the first, but every failing one is worth
// showing.
QStringList keysFailingTheirCheck(const ModemFields& fields)
{
    // Must follow the same conditions as checkAll and checkServer; a check added there and not
    // here would show a value the apply refuses to send.
    QStringList failing;
    if (platform::isBlank(fields.dialNumber))
        failing << modemKeyText(ModemKey::DialNumber);
    if (numberOutside(ModemKey::RedialInterval, fields.redialInterval))
        failing << modemKeyText(ModemKey::RedialInterval);
    if (numberOutside(ModemKey::RedialCount, fields.redialCount))
        failing << modemKeyText(ModemKey::RedialCount);
    // Covers the rows checkNumberRows judges. The contains() test keeps a key that already failed
    // its named check from being listed twice.
    const auto addNumberRows = [&](ModemKeyGroup group) {
        for (const ModemKeyRow& row : modemKeyRows())
            if (row.kind == ModemKeyKind::Number && row.group == group && !row.mayBeEmpty &&
                !failing.contains(row.key) && numberOutside(row.id, fields.*row.text))
                failing << row.key;
    };
    addNumberRows(ModemKeyGroup::Modem);
    // The server fields are judged only with the switch on, as in the apply.
    if (!fields.authServer)
        return failing;
    if (numberOutside(ModemKey::AutoUpLogTime, fields.autoUpLogTime))
        failing << modemKeyText(ModemKey::AutoUpLogTime);
    addNumberRows(ModemKeyGroup::Server);
    if (fields.addressType && badAddress(fields.serverAddressTyped))
        failing << modemKeyText(ModemKey::ServerAddress);
    // Independent of the test above: with both kinds set, both addresses are judged.
    if (fields.dnsType) {
        if (badAddress(fields.dnsAddressTyped))
            failing << modemKeyText(ModemKey::DnsAddress);
        if (fields.url.isEmpty())
            failing << modemKeyText(ModemKey::Url);
    }
    return failing;
}

QString normalisedAddress(const QString& typed)
{
    const AddressReading reading = parseDottedAddress(typed);
    return reading.outcome == AddressOutcome::Valid ? formatAddress(reading.bytes) : QString();
}

QString shown(const std::optional<QString>& value)
{
    return value ? *value : NoValueText;
}

// A list position as the page shows it beside the device's number: "2 (GPRS)".
QString withMeaning(const QString& key, const QString& value)
{
    // A value that names no list item is shown as the bare text.
    const std::optional<QString> item = modemListItem(key, value);
    return item ? QStringLiteral("%1 (%2)").arg(value, *item) : value;
}

// A secret is never shown, but whether there is one is no secret: an empty
// value or none at all reads as no value.
QString shownSecret(bool present)
{
    return present ? HiddenValueText : NoValueText;
}

CompareState stateOf(const DeviceValue& device, const std::optional<QString>& onPage)
{
    // Has to come before the read() test, which is false for this status too and would report the
    // option as unreadable. So 2001 gives NotOnDevice, 2000 goes on to the comparison, and any
    // other status, such as 0, gives Unreadable.
    if (device.status == DeviceStatusNoSuchOption)
        return CompareState::NotOnDevice;
    if (!device.read())
        return CompareState::Unreadable;
    // Nothing on the page differs even from an empty device value. The texts are compared exactly,
    // so "01" and "1" differ.
    return onPage && *onPage == device.value ? CompareState::Same : CompareState::Differs;
}

} // namespace

QString compareStateWord(CompareState state)
{
    switch (state) {
    case CompareState::Same:
        return QStringLiteral("same");
    case CompareState::Differs:
        return QStringLiteral("differs");
    case CompareState::NotOnDevice:
        return QStringLiteral("not on device");
    case CompareState::Unreadable:
        return QStringLiteral("unreadable");
    }
    return {};
}

QHash<QString, std::optional<QString>> pageOptionValues(const ModemFields& fields)
{
    // Works on a copy, because the normal form is filled in here and the caller's fields stay as
    // they are.
    ModemFields sent = fields;
    // With `dnsType` set the DNS address is used, even if `addressType` is set as well.
    if (sent.authServer)
        sent.normalisedServerAddress =
            normalisedAddress(sent.dnsType ? sent.dnsAddressTyped : sent.serverAddressTyped);

    QHash<QString, std::optional<QString>> values;
    // Split at the first "=" only, so a value may hold more of them: "k=a=b" gives key "k" and
    // value "a=b".
    for (const QString& option : buildModemOptionList(sent))
        values.insert(option.section(QLatin1Char('='), 0, 0), option.section(QLatin1Char('='), 1));
    // The contains() test keeps the assignment from adding keys the option list does not have.
    for (const QString& key : keysFailingTheirCheck(fields))
        if (values.contains(key))
            values[key] = std::nullopt;
    return values;
}

QList<CompareRow> buildCompareRows(const DeviceValues& device, const ModemFields& page)
{
    // Worked out once for all rows. The rows follow the device's values, so a page key the device
    // list lacks gets no row.
    const auto onPage = pageOptionValues(page);
    QList<CompareRow> rows;
    for (const DeviceValue& value : device) {
        // A key missing from the hash yields an empty optional, the same as a field that failed
        // its check.
        const std::optional<QString> sent = onPage.value(value.key);
        CompareRow row;
        row.key = value.key;
        row.status = value.status;
        // Taken from the real values before any hiding, so two different passwords both show
        // "(hidden)" and still read as "differs".
        row.state = stateOf(value, sent);
        if (isSecretOptionKey(value.key)) {
            row.onDevice = shownSecret(value.read() && !value.value.isEmpty());
            row.onPage = shownSecret(sent && !sent->isEmpty());
        } else {
            // The value of a failed read has no meaning, so it is not shown.
            row.onDevice = value.read() ? withMeaning(value.key, value.value) : NoValueText;
            row.onPage = sent ? withMeaning(value.key, *sent) : shown(sent);
        }
        rows << row;
    }
    return rows;
}

} // namespace profile

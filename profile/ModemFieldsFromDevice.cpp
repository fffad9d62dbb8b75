// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemFieldsFromDevice.h"

#include "common/AddressText.h"
#include "profile/ModemKeys.h"

#include <QHash>
#include <functional>

using namespace common;

namespace profile
{

namespace
{

// Accepts ASCII digits only, where QChar::isDigit would also take digits of other scripts. An
// empty text passes, which digitsOrEmpty relies on and the other callers rule out first.
bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A list position as the device stores it: -1 (nothing selected) or an index
// of the list. Nothing for anything else.
std::optional<int> listPosition(const QString& value, const QStringList& items, int offset = 0)
{
    // Only the plain number the apply writes: no blanks, no plus sign.
    const QString magnitude = value.startsWith(QLatin1Char('-')) ? value.mid(1) : value;
    // Nine digits at most, so the largest magnitude is 999999999, which fits an int, and toInt
    // below cannot overflow.
    if (magnitude.isEmpty() || magnitude.size() > 9 || !allDigits(magnitude))
        return std::nullopt;
    // `offset` is the number the device uses for the first item. With offset 1, "1" is position 0,
    // "0" is -1 (nothing selected), and "-1" becomes -2 and is refused.
    const int position = value.toInt() - offset;
    // A list of three items accepts -1 to 2, so callers may index the list with any result that is
    // not negative.
    if (position < -1 || position >= items.size())
        return std::nullopt;
    return position;
}

// For fields that may be empty. Neither length nor range is looked at here; that is left to the
// page's checks.
std::optional<QString> digitsOrEmpty(const QString& value)
{
    if (!allDigits(value))
        return std::nullopt;
    return value;
}

std::optional<QString> digits(const QString& value)
{
    if (value.isEmpty())
        return std::nullopt;
    return digitsOrEmpty(value);
}

// Parsing only decides whether the text is accepted; the device's own spelling is returned, and
// takeServer works out the normal form later.
std::optional<QString> address(const QString& value)
{
    if (value.isEmpty() || parseDottedAddress(value).outcome != AddressOutcome::Valid)
        return std::nullopt;
    return value;
}

// Gives free text the same shape as the other converters, so it goes through take() too. It never
// refuses, so an empty text is a value.
std::optional<QString> anyText(const QString& value)
{
    return value;
}

bool meaningfulAddress(const std::optional<QString>& value)
{
    return value && *value != QLatin1String("0.0.0.0");
}

// Lays the device's values over a copy of the page. A field changes only when its key was read and
// converted; otherwise the page's value stays and, if the device answered at all, the key is noted
// in `kept_`. Made for a single run().
class Mapper
{
  public:
    Mapper(const ModemFields& page, const DeviceValues& device)
    {
        result_.fields = page;
        // A key given twice keeps its last value, since insert replaces the earlier one.
        for (const DeviceValue& value : device)
            values_.insert(value.key, value);
        order_ = device;
    }

    FieldsFromDevice run()
    {
        ModemFields& f = result_.fields;
        for (const ModemKeyRow& row : modemKeyRows())
            if (row.group == ModemKeyGroup::Modem)
                takeRow(row);
        // Handled here because takeRow ignores Switch rows, and because its value decides whether
        // the server group is read.
        const ModemKeyRow& serverSwitch = modemKeyRow(ModemKey::AuthServer);
        // Only "1" and "0" count. "0" gives an optional that holds false, which is different from
        // an empty one.
        const auto server = take(serverSwitch.key, [](const QString& v) {
            return v == QLatin1String("1") || v == QLatin1String("0")
                       ? std::optional<bool>(v == QLatin1String("1"))
                       : std::nullopt;
        });
        if (server)
            f.*serverSwitch.flag = *server;
        // Only a device that says "1" has its server group read. Otherwise those fields stay as on
        // the page, and their keys are not reported as kept.
        if (server && *server)
            takeServer();
        // Must come last: each take() before it may still add to `kept_`.
        result_.kept = orderedKept();
        return result_;
    }

  private:
    // The device's value for `key` converted by `convert`, or nothing (and the
    // key noted as kept when the device had something to say about it).
    template <typename Convert>
    auto take(const QString& key, Convert convert) -> decltype(convert(QString()))
    {
        const auto found = values_.constFind(key);
        // A key the device list does not hold is no finding, so it is not noted as kept.
        if (found == values_.constEnd())
            return std::nullopt;
        // Tested before read(), which is false for this status as well and would hide the more
        // exact reason.
        if (found->status == DeviceStatusNoSuchOption) {
            kept_.insert(key, KeptReason::NotOnDevice);
            return std::nullopt;
        }
        if (!found->read()) {
            kept_.insert(key, KeptReason::Unreadable);
            return std::nullopt;
        }
        auto converted = convert(found->value);
        // Asks whether there is a value, not what it is, so a switch read as "0" is not malformed.
        if (!converted)
            kept_.insert(key, KeptReason::Malformed);
        return converted;
    }

    // A row of a kind the field takes as it stands or as a list position;
    // addresses are taken by takeServer, which also settles the kind.
    void takeRow(const ModemKeyRow& row)
    {
        ModemFields& f = result_.fields;
        switch (row.kind) {
        case ModemKeyKind::ListPosition:
            if (const auto position = take(row.key, [&](const QString& v) {
                    return listPosition(v, row.choices, row.positionBase);
                })) {
                f.*row.position = *position;
                // The type's text has to follow its position, or the two would disagree. At -1 it
                // is cleared; any other position is within the list, as listPosition has checked.
                if (row.id == ModemKey::ModemType)
                    f.modemText = *position >= 0 ? row.choices.at(*position) : QString();
            }
            return;
        case ModemKeyKind::Number:
            takeText(row, row.mayBeEmpty ? digitsOrEmpty : digits);
            return;
        case ModemKeyKind::Text:
            // takeText stands first because it does the work: with the operands swapped, only the
            // password row would be taken. An empty password that was read counts as read.
            if (takeText(row, anyText) && row.id == ModemKey::Password)
                result_.passwordRead = true;
            return;
        case ModemKeyKind::Address:
        case ModemKeyKind::Switch:
        case ModemKeyKind::Choice:
            return;
        }
    }

    // Tells whether the device's text was taken; if not, the field is left alone.
    template <typename Convert> bool takeText(const ModemKeyRow& row, Convert convert)
    {
        const std::optional<QString> value = take(row.key, convert);
        if (value)
            result_.fields.*row.text = *value;
        return value.has_value();
    }

    void takeServer()
    {
        ModemFields& f = result_.fields;
        for (const ModemKeyRow& row : modemKeyRows())
            if (row.group == ModemKeyGroup::Server)
                takeRow(row);
        const ModemKeyRow& serverRow = modemKeyRow(ModemKey::ServerAddress);
        const ModemKeyRow& dnsRow = modemKeyRow(ModemKey::DnsAddress);
        // Both addresses are taken whichever kind ends up chosen, so both edits are filled and a
        // problem with either is noted.
        const auto serverAddress = take(serverRow.key, address);
        const auto dnsAddress = take(dnsRow.key, address);
        if (serverAddress)
            f.*serverRow.text = *serverAddress;
        if (dnsAddress)
            f.*dnsRow.text = *dnsAddress;

        const bool byAddress = meaningfulAddress(serverAddress);
        const bool byDns = meaningfulAddress(dnsAddress);
        if (byAddress != byDns) {
            f.addressType = byAddress;
            f.dnsType = byDns;
        }
        // The address the apply would send, from whichever kind is now chosen.
        const AddressReading sent =
            parseDottedAddress(f.dnsType ? f.dnsAddressTyped : f.serverAddressTyped);
        // Reads the fields after the kind is settled, so it may use the page's own address where
        // the device gave none. One that does not parse leaves the earlier normal form in place.
        if (sent.outcome == AddressOutcome::Valid)
            f.normalisedServerAddress = formatAddress(sent.bytes);
    }

    QList<KeptField> orderedKept() const
    {
        QList<KeptField> kept;
        // Walks the device's list because a QHash has no dependable order.
        for (const DeviceValue& value : order_)
            if (kept_.contains(value.key))
                kept << KeptField{value.key, kept_.value(value.key)};
        return kept;
    }

    FieldsFromDevice result_;
    QHash<QString, DeviceValue> values_;
    // Kept beside the hash only for its order, which the report of kept keys follows.
    DeviceValues order_;
    QHash<QString, KeptReason> kept_;
};

} // namespace

FieldsFromDevice modemFieldsFromValues(const ModemFields& page, const DeviceValues& device)
{
    // A new Mapper for each call, so no kept keys carry over from an earlier device.
    return Mapper(page, device).run();
}

QString keptReasonText(KeptReason reason)
{
    switch (reason) {
    case KeptReason::NotOnDevice:
        return QStringLiteral("not on device");
    case KeptReason::Unreadable:
        return QStringLiteral("unreadable");
    case KeptReason::Malformed:
        return QStringLiteral("not a valid value");
    }
    // Reached only by a value outside the enumerators; gives a null string.
    return {};
}

} // namespace profile

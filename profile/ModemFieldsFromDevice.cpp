// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemFieldsFromDevice.h"

#include "common/AddressText.h"

#include <QHash>
#include <functional>

namespace
{

// Accepts only the ASCII digits 0 to 9, without sign or blanks. An empty text passes, so callers
// that need a number must rule it out themselves.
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
    // At most nine digits are let through, so the largest magnitude is 999999999 and toInt cannot
    // overflow.
    if (magnitude.isEmpty() || magnitude.size() > 9 || !allDigits(magnitude))
        return std::nullopt;
    // The offset is taken off before the range test. For the modem type, with offset 2 and one
    // item, "2" gives position 0, "1" gives -1 for no selection, and "0" and "3" are refused.
    const int position = value.toInt() - offset;
    if (position < -1 || position >= items.size())
        return std::nullopt;
    return position;
}

// For the fields that the page may leave empty: the apply's checks do not look at them, so an
// empty device value is a legitimate one.
std::optional<QString> digitsOrEmpty(const QString& value)
{
    if (!allDigits(value))
        return std::nullopt;
    return value;
}

// For the fields whose check refuses an empty text. No range is applied: "99" is taken over as a
// redial count, and the page's check judges it later.
std::optional<QString> digits(const QString& value)
{
    if (value.isEmpty())
        return std::nullopt;
    return digitsOrEmpty(value);
}

// The text is only tested, not rewritten: the page shows the address as the device holds it, and
// the normalised form is derived separately in takeServer.
std::optional<QString> address(const QString& value)
{
    if (value.isEmpty() || parseDottedAddress(value).outcome != AddressOutcome::Valid)
        return std::nullopt;
    return value;
}

std::optional<QString> anyText(const QString& value)
{
    return value;
}

bool meaningfulAddress(const std::optional<QString>& value)
{
    return value && *value != QLatin1String("0.0.0.0");
}

// Works for a single conversion: the constructor starts from the page's fields, run overwrites
// those the device has a usable value for, and take records the reason for the others. A field
// that is not overwritten therefore keeps the page's value.
class Mapper
{
  public:
    Mapper(const ModemFields& page, const DeviceValues& device)
    {
        result_.fields = page;
        // The hash serves the lookup by key, while the list is kept beside it because the hash has
        // no order to report in. If a key came twice, the later value would win.
        for (const DeviceValue& value : device)
            values_.insert(value.key, value);
        order_ = device;
    }

    FieldsFromDevice run()
    {
        ModemFields& f = result_.fields;
        if (const auto position = take(QStringLiteral("~MODEM"), [](const QString& v) {
                return listPosition(v, modemTypeItems(), 2);
            })) {
            f.modemPosition = *position;
            // The text must follow the position, since the option list sends the APN only when
            // this text is "GPRS". Without a selection it becomes empty.
            f.modemText = *position >= 0 ? modemTypeItems().at(*position) : QString();
        }
        takeInto(QStringLiteral("ConnectMODEM"), f.connectPosition, yesNoItems());
        takeInto(QStringLiteral("APN"), f.apn, anyText);
        takeInto(QStringLiteral("RedialTimeInterval"), f.redialInterval, digits);
        takeInto(QStringLiteral("RedialCount"), f.redialCount, digits);
        takeInto(QStringLiteral("ModemUserName"), f.userName, anyText);
        // anyText accepts an empty value too, so an empty password that was read successfully
        // still counts as read.
        result_.passwordRead = takeInto(QStringLiteral("ModemPassword"), f.password, anyText);
        takeInto(QStringLiteral("ModemDialNumber"), f.dialNumber, anyText);

        const auto server = take(QStringLiteral("~AuthServer"), [](const QString& v) {
            return v == QLatin1String("1") || v == QLatin1String("0")
                       ? std::optional<bool>(v == QLatin1String("1"))
                       : std::nullopt;
        });
        if (server)
            f.authServer = *server;
        // Needs an explicit "1" from the device. If the option is missing, unreadable or
        // malformed, the page's server switch stays and none of the server's keys is looked at, so
        // none of them appears among the kept ones.
        if (server && *server)
            takeServer();
        result_.kept = orderedKept();
        return result_;
    }

  private:
    // The device's value for `key` converted by `convert`, or nothing (and the
    // key noted as kept when the device had something to say about it).
    template <typename Convert>
    auto take(const QString& key, Convert convert) -> decltype(convert(QString()))
    {
        // A key that was not asked for ends here without a note; the failures further down each
        // record a reason. The status is tested before read() so that an absent option is not
        // reported as unreadable.
        const auto found = values_.constFind(key);
        if (found == values_.constEnd())
            return std::nullopt;
        if (found->status == DeviceStatusNoSuchOption) {
            kept_.insert(key, KeptReason::NotOnDevice);
            return std::nullopt;
        }
        if (!found->read()) {
            kept_.insert(key, KeptReason::Unreadable);
            return std::nullopt;
        }
        auto converted = convert(found->value);
        if (!converted)
            kept_.insert(key, KeptReason::Malformed);
        return converted;
    }

    template <typename Convert> bool takeInto(const QString& key, QString& field, Convert convert)
    {
        const std::optional<QString> value = take(key, convert);
        if (value)
            field = *value;
        return value.has_value();
    }

    void takeInto(const QString& key, int& field, const QStringList& items)
    {
        if (const auto position =
                take(key, [&](const QString& v) { return listPosition(v, items); }))
            field = *position;
    }

    void takeServer()
    {
        ModemFields& f = result_.fields;
        takeInto(QStringLiteral("ModemKeepLive"), f.keepPosition, yesNoItems());
        takeInto(QStringLiteral("AutoUPLogTime"), f.autoUpLogTime, digits);
        takeInto(QStringLiteral("AuthServerCheckMode"), f.checkModePosition, checkModeItems());
        takeInto(QStringLiteral("AuthServerREQ"), f.requestInterval, digitsOrEmpty);
        takeInto(QStringLiteral("ASTimeOut"), f.timeOut, digitsOrEmpty);
        // Both addresses are held as optionals first, because the choice of kind below must rest
        // on what the device gave and not on what the page already had.
        const auto serverAddress = take(QStringLiteral("AuthServerIP"), address);
        const auto dnsAddress = take(QStringLiteral("Auth_DNS"), address);
        takeInto(QStringLiteral("Auth_URL"), f.url, anyText);
        if (serverAddress)
            f.serverAddressTyped = *serverAddress;
        if (dnsAddress)
            f.dnsAddressTyped = *dnsAddress;

        const bool byAddress = meaningfulAddress(serverAddress);
        const bool byDns = meaningfulAddress(dnsAddress);
        if (byAddress != byDns) {
            f.addressType = byAddress;
            f.dnsType = byDns;
        }
        // The address the apply would send, from whichever kind is now chosen.
        const AddressReading sent =
            parseDottedAddress(f.dnsType ? f.dnsAddressTyped : f.serverAddressTyped);
        // Runs after the kind is settled and reads the merged fields, so an address kept from the
        // page is normalised as well. If the chosen one does not parse, the earlier normalised
        // value stays.
        if (sent.outcome == AddressOutcome::Valid)
            f.normalisedServerAddress = formatAddress(sent.bytes);
    }

    // Walks the device's list instead of the hash, so the report has the same order on every run.
    QList<KeptField> orderedKept() const
    {
        QList<KeptField> kept;
        for (const DeviceValue& value : order_)
            if (kept_.contains(value.key))
                kept << KeptField{value.key, kept_.value(value.key)};
        return kept;
    }

    FieldsFromDevice result_;
    QHash<QString, DeviceValue> values_;
    DeviceValues order_;
    QHash<QString, KeptReason> kept_;
};

} // namespace

// The position in this list is what counts: the device's number is the index plus 2, so reordering
// the items would change the meaning of stored values.
const QStringList& modemTypeItems()
{
    static const QStringList Items = {QStringLiteral("GPRS")};
    return Items;
}

const QStringList& yesNoItems()
{
    static const QStringList Items = {QStringLiteral("N"), QStringLiteral("Y")};
    return Items;
}

const QStringList& checkModeItems()
{
    static const QStringList Items = {QStringLiteral("LAN"), QStringLiteral("GPRS")};
    return Items;
}

// Both arguments are left untouched; the mapper fills its own copy of the page's fields.
FieldsFromDevice modemFieldsFromValues(const ModemFields& page, const DeviceValues& device)
{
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
    return {};
}

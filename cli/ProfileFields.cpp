// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProfileFields.h"

#include "common/AddressText.h"
#include "platform/Errors.h"
#include "platform/IntConversion.h"
#include "profile/ModemChecks.h"
#include "profile/ModemOptions.h"
#include "profile/OptionValueRule.h"

#include <utility>

namespace cli
{

namespace
{

// The lists' items: a stored position outside them selects nothing.
constexpr int ModemTypeCount = 1; // "GPRS"
constexpr int YesNoCount = 2;     // "N", "Y"
constexpr int CheckModeCount = 2; // "LAN", "GPRS"

// Thrown with the key whose value stopped the restore.
struct KeyError {
    QString key;
    QString message;
};

int position(const Profile& profile, const QString& key, int designed, int count, int offset = 0)
{
    const QString stored = profile.value(key);
    if (stored.isEmpty())
        return designed;
    try {
        const qint64 index = qint64{platform::toInt(stored)} + offset;
        return index >= 0 && index < count ? static_cast<int>(index) : -1;
    } catch (const platform::AppError& error) {
        throw KeyError{key, error.text()};
    }
}

ModemFields restore(const Profile& profile)
{
    ModemFields fields;
    fields.modemPosition = position(profile, QStringLiteral("~MODEM"), 0, ModemTypeCount, -2);
    fields.modemText = fields.modemPosition == 0 ? QStringLiteral("GPRS") : QString();
    fields.connectPosition = position(profile, QStringLiteral("ConnectMODEM"), 1, YesNoCount);
    fields.apn = profile.value(QStringLiteral("APN"));
    fields.redialInterval = profile.value(QStringLiteral("RedialTimeInterval"));
    fields.redialCount = profile.value(QStringLiteral("RedialCount"));
    fields.userName = profile.value(QStringLiteral("ModemUserName"));
    fields.password = profile.value(QStringLiteral("ModemPassword"));
    fields.dialNumber = profile.value(QStringLiteral("ModemDialNumber"));
    fields.authServer = profile.value(QStringLiteral("~AuthServer")) == QLatin1String("1");
    // "IPType" is the designed choice; only "4" selects "DNSType".
    fields.dnsType =
        profile.value(QStringLiteral("RadioButtonAuthServerIPType")) == QLatin1String("4");
    fields.addressType = !fields.dnsType;
    if (!fields.authServer)
        return fields;
    fields.keepPosition = position(profile, QStringLiteral("ModemKeepLive"), 1, YesNoCount);
    fields.autoUpLogTime = profile.value(QStringLiteral("AutoUPLogTime"));
    fields.checkModePosition =
        position(profile, QStringLiteral("AuthServerCheckMode"), -1, CheckModeCount);
    fields.requestInterval = profile.value(QStringLiteral("AuthServerREQ"));
    fields.timeOut = profile.value(QStringLiteral("ASTimeOut"));
    fields.serverAddressTyped = profile.value(QStringLiteral("AuthServerIP"));
    fields.dnsAddressTyped = profile.value(QStringLiteral("Auth_DNS"));
    fields.url = profile.value(QStringLiteral("Auth_URL"));
    return fields;
}

bool noNumber(const QString& text)
{
    try {
        platform::toInt(text);
        return false;
    } catch (const platform::AppError&) {
        return true;
    }
}

// The profile key a failed check is about. The window only needs the field
// to focus, which some checks leave where it is; a profile names the key.
QString concernedKey(const ModemFields& fields, const ModemCheckFailure& failure)
{
    switch (failure.field) {
    case ModemField::RedialInterval:
        return QStringLiteral("RedialTimeInterval");
    case ModemField::RedialCount:
        return QStringLiteral("RedialCount");
    case ModemField::AutoUpLogTime:
        return QStringLiteral("AutoUPLogTime");
    case ModemField::ServerAddress:
        return QStringLiteral("AuthServerIP");
    case ModemField::DnsAddress:
        return QStringLiteral("Auth_DNS");
    case ModemField::Url:
        return QStringLiteral("Auth_URL");
    case ModemField::None:
        break;
    }
    // The checks that leave the focus alone, in the checks' order: the first
    // value that is empty, holds no number, or (for an address whose "." sits
    // too far out) cannot be read. Both redial values must be there before
    // either is read as a number, so an empty count comes before an interval
    // that is no number.
    if (failure.message.text.startsWith(QLatin1String("DialNumber")))
        return QStringLiteral("ModemDialNumber");
    const std::pair<QString, QString> redial[] = {
        {QStringLiteral("RedialTimeInterval"), fields.redialInterval},
        {QStringLiteral("RedialCount"), fields.redialCount}};
    for (const auto& [key, text] : redial)
        if (text.isEmpty())
            return key;
    for (const auto& [key, text] : redial)
        if (noNumber(text))
            return key;
    if (fields.autoUpLogTime.isEmpty() || noNumber(fields.autoUpLogTime))
        return QStringLiteral("AutoUPLogTime");
    return fields.addressType ? QStringLiteral("AuthServerIP") : QStringLiteral("Auth_DNS");
}

} // namespace

FieldsLoad checkedFields(const Profile& profile)
{
    ModemFields fields;
    try {
        fields = restore(profile);
    } catch (const KeyError& error) {
        return FieldsLoad{std::nullopt, QStringLiteral("%1: %2").arg(error.key, error.message)};
    }
    if (const std::optional<ModemCheckFailure> failure = checkModemFields(fields))
        return FieldsLoad{std::nullopt, QStringLiteral("%1: %2").arg(concernedKey(fields, *failure),
                                                                     failure->message.text)};
    // As "&Set" does once the checks have passed: the server's address in
    // plain form for the device.
    if (fields.authServer) {
        const QString& typed = fields.dnsType ? fields.dnsAddressTyped : fields.serverAddressTyped;
        fields.normalisedServerAddress = formatAddress(parseDottedAddress(typed).bytes);
    }
    return FieldsLoad{fields, QString()};
}

CheckedOptions checkedOptions(const Profile& profile)
{
    const FieldsLoad fields = checkedFields(profile);
    if (!fields.fields)
        return {std::nullopt, fields.error};
    QStringList options = buildModemOptionList(*fields.fields);
    if (const auto problem = optionListProblem(options))
        return {std::nullopt, problem->message};
    return {std::move(options), QString()};
}

} // namespace cli

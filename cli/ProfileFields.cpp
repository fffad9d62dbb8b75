#include "cli/ProfileFields.h"

#include "common/PubFunction.h"
#include "platform/Errors.h"
#include "platform/IntConversion.h"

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
    fields.dnsType = profile.value(QStringLiteral("RadioButtonAuthServerIPType")) == QLatin1String("4");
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

} // namespace

FieldsLoad checkedFields(const Profile& profile)
{
    ModemFields fields;
    try {
        fields = restore(profile);
    } catch (const KeyError& error) {
        return FieldsLoad{std::nullopt, QStringLiteral("%1: %2").arg(error.key, error.message)};
    }
    // checks: see below
    if (fields.authServer) {
        const QString& typed = fields.dnsType ? fields.dnsAddressTyped : fields.serverAddressTyped;
        fields.normalisedServerAddress = formatAddress(parseDottedAddress(typed).bytes);
    }
    return FieldsLoad{fields, QString()};
}

} // namespace cli

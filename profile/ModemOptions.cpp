// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemOptions.h"

namespace
{

// Nothing is escaped, so a value may itself contain an equals sign; whoever splits the text again
// must cut at the first one only.
QString option(const QString& key, const QString& value)
{
    return key + QLatin1Char('=') + value;
}

// Negative positions are written as they are: a list without a selection goes out as "-1", which
// the mapping back from the device accepts.
QString number(int value)
{
    return QString::number(value);
}

// The device numbers its modem types from 2; no selection gives 1.
QString modemTypeValue(const ModemFields& fields)
{
    return number(fields.modemPosition + 2);
}

// Sent when the server is off, so the device forgets an earlier server.
const QStringList ServerOffOptions = {
    QStringLiteral("ModemKeepLive=0"),       QStringLiteral("AutoUPLogTime=0"),
    QStringLiteral("AuthServerCheckMode=0"), QStringLiteral("AuthServerREQ=0"),
    QStringLiteral("ASTimeOut=0"),           QStringLiteral("AuthServerIP=0.0.0.0"),
    QStringLiteral("Auth_DNS=0.0.0.0"),      QStringLiteral("Auth_URL="),
    QStringLiteral("~AuthServer=0"),
};

} // namespace

// Builds the key=value texts without checking anything: an empty or out-of-range field is sent as
// it stands, so checkModemFields has to come first. normalisedServerAddress must already be filled
// in by the caller when the server is on.
QStringList buildModemOptionList(const ModemFields& fields)
{
    QStringList list;
    list << option(QStringLiteral("~MODEM"), modemTypeValue(fields))
         << option(QStringLiteral("ConnectMODEM"), number(fields.connectPosition));
    // Depends on the selected text and not on the position, so the two must agree. Without the
    // GPRS type the key is left out altogether, and the device's APN is not touched.
    if (fields.modemText == QLatin1String("GPRS"))
        list << option(QStringLiteral("APN"), fields.apn);
    list << option(QStringLiteral("RedialTimeInterval"), fields.redialInterval)
         << option(QStringLiteral("RedialCount"), fields.redialCount)
         << option(QStringLiteral("ModemUserName"), fields.userName)
         << option(QStringLiteral("ModemPassword"), fields.password)
         << option(QStringLiteral("ModemDialNumber"), fields.dialNumber);

    // The placeholders name both address keys, whichever kind the page has chosen, so no address
    // from an earlier apply remains on the device.
    if (!fields.authServer)
        return list + ServerOffOptions;

    list << option(QStringLiteral("ModemKeepLive"), number(fields.keepPosition))
         << option(QStringLiteral("AutoUPLogTime"), fields.autoUpLogTime)
         << option(QStringLiteral("AuthServerCheckMode"), number(fields.checkModePosition))
         << option(QStringLiteral("AuthServerREQ"), fields.requestInterval)
         << option(QStringLiteral("ASTimeOut"), fields.timeOut);
    // Only the key of the chosen kind is sent, and the other address keeps what the device had.
    // dnsType alone decides here; addressType is not consulted.
    list << option(fields.dnsType ? QStringLiteral("Auth_DNS") : QStringLiteral("AuthServerIP"),
                   fields.normalisedServerAddress);
    list << option(QStringLiteral("Auth_URL"), fields.url) << QStringLiteral("~AuthServer=1");
    return list;
}

// Unlike the option list, this keeps what the user sees: the APN is stored for any modem type, and
// both addresses are stored as typed, whichever kind is chosen.
QList<SettingEntry> modemSettingEntries(const ModemFields& fields)
{
    QList<SettingEntry> entries = {
        {QStringLiteral("~MODEM"), modemTypeValue(fields)},
        {QStringLiteral("ConnectMODEM"), number(fields.connectPosition)},
        {QStringLiteral("APN"), fields.apn},
        {QStringLiteral("RedialTimeInterval"), fields.redialInterval},
        {QStringLiteral("RedialCount"), fields.redialCount},
        {QStringLiteral("ModemUserName"), fields.userName},
        {QStringLiteral("ModemPassword"), fields.password, true},
        {QStringLiteral("ModemDialNumber"), fields.dialNumber},
    };
    // With the server off its entries are left out instead of being replaced by zeros, so the
    // placeholders meant for the device do not end up among the settings.
    if (fields.authServer) {
        entries << SettingEntry{QStringLiteral("ModemKeepLive"), number(fields.keepPosition)}
                << SettingEntry{QStringLiteral("AutoUPLogTime"), fields.autoUpLogTime}
                << SettingEntry{QStringLiteral("AuthServerCheckMode"),
                                number(fields.checkModePosition)}
                << SettingEntry{QStringLiteral("AuthServerREQ"), fields.requestInterval}
                << SettingEntry{QStringLiteral("ASTimeOut"), fields.timeOut}
                << SettingEntry{QStringLiteral("AuthServerIP"), fields.serverAddressTyped}
                << SettingEntry{QStringLiteral("Auth_DNS"), fields.dnsAddressTyped}
                << SettingEntry{QStringLiteral("Auth_URL"), fields.url};
    }
    // These three are written whether or not the server is on, so the switch and both radio
    // choices can be told from the entries. The kind follows dnsType: "4" when it is set and "3"
    // otherwise, even if no kind is chosen.
    entries << SettingEntry{QStringLiteral("~AuthServer"),
                            fields.authServer ? QStringLiteral("1") : QStringLiteral("0")}
            << SettingEntry{QStringLiteral("RadioButtonAuthServerIPType"),
                            fields.dnsType ? QStringLiteral("4") : QStringLiteral("3")}
            << SettingEntry{QStringLiteral("RadioButtonconnectconfig"),
                            fields.serialLink ? QStringLiteral("2") : QStringLiteral("1")};
    return entries;
}

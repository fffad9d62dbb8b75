// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/WirelessOptions.h"

#include "platform/TextTrim.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace profile
{

namespace
{

struct WepKeyFormat {
    const char* item; // the format's text in the key-format list
    int length;
    const char* typeText;
};

constexpr std::array<WepKeyFormat, WepKeyFormatCount> WepKeyFormats{{
    {"64-bit(104+24)-10 hexadecimal digits", 10, "0"},
    {"128-bit(104+24)-26 hexadecimal digits", 26, "0"},
    {"64-bit(40+24)-5 ASCII characters", 5, "1"},
    {"128-bit(104+24)-13 ASCII characters", 13, "1"},
}};

bool isFormat(int format)
{
    return format >= 0 && format < WepKeyFormatCount;
}

QString keyTextKey(int key)
{
    return QStringLiteral("Key%1Str").arg(key);
}

const QString PassphraseKey = QStringLiteral("WPAPSK");

void appendEmptyKeys(QStringList& list)
{
    for (int key = 1; key <= 4; ++key)
        list << QStringLiteral("Key%1Type=0").arg(key) << keyTextKey(key) + QLatin1Char('=');
}

void appendWepKeys(QStringList& list, const WirelessFields& fields)
{
    if (fields.defaultKey >= 1 && fields.defaultKey <= 4)
        list << QStringLiteral("DefaultKeyID=%1").arg(fields.defaultKey);
    if (isFormat(fields.keyFormat)) {
        for (int key = 1; key <= 4; ++key) {
            // An all-blank key still counts as entered: it keeps its type
            // record and goes out with an empty text.
            const QString& text = fields.keyTexts[key - 1];
            const QString type = text.isEmpty() ? QStringLiteral("0") : fields.keyTypes[key - 1];
            list << QStringLiteral("Key%1Type=").arg(key) + type
                 << keyTextKey(key) + QLatin1Char('=') + platform::trimBlanks(text);
        }
    }
    list << PassphraseKey + QLatin1Char('=');
}

} // namespace

const QStringList& wirelessSecretKeys()
{
    static const QStringList Keys = {keyTextKey(1), keyTextKey(2), keyTextKey(3), keyTextKey(4),
                                     PassphraseKey};
    return Keys;
}

std::optional<int> wepKeyLength(int format)
{
    if (!isFormat(format))
        return std::nullopt;
    return WepKeyFormats[format].length;
}

QString wepKeyTypeText(int format)
{
    return isFormat(format) ? QString::fromLatin1(WepKeyFormats[format].typeText) : QString();
}

std::optional<KeyProblemReaction> keyProblemReaction(const QString& entry)
{
    static const QRegularExpression shape(QStringLiteral("^p([1-4])=([0-3])$"));
    const QRegularExpressionMatch match = shape.match(entry);
    if (!match.hasMatch())
        return std::nullopt;
    const int key = match.captured(1).toInt();
    const int format = match.captured(2).toInt();
    const WepKeyFormat& wanted = WepKeyFormats[format];

    KeyProblemReaction reaction;
    reaction.key = key;
    reaction.format = format;
    if (key == 1)
        reaction.message =
            QCoreApplication::translate("WirelessChecks", "Password 1 can not less %1")
                .arg(wanted.length);
    else if (key == 2 && format == 0)
        reaction.message = QCoreApplication::translate("WirelessChecks", "pls enter ") +
                           QLatin1String(wanted.item);
    else
        // Key 4 is told like key 3: a too-short fourth key must stop the
        // apply as well, or the device would get a key it cannot use.
        reaction.message =
            QCoreApplication::translate("WirelessChecks", "pls ") + QLatin1String(wanted.item);
    return reaction;
}

QStringList buildWirelessOptionList(const WirelessFields& fields)
{
    static const QStringList AuthModes{QStringLiteral("OPEN"),    QStringLiteral("SHARED"),
                                       QStringLiteral("WEPAUTO"), QStringLiteral("WPAPSK"),
                                       QStringLiteral("WPA2PSK"), QStringLiteral("WPANONE")};
    static const QStringList EncrypTypes{QStringLiteral("NONE"), QStringLiteral("WEP"),
                                         QStringLiteral("TKIP"), QStringLiteral("AES")};

    QStringList list;
    if (fields.active) {
        list << QStringLiteral("WIFI=1")
             << QStringLiteral("SSID=") + platform::trimBlanks(fields.networkName);
        if (fields.modelIndex == 0)
            list << QStringLiteral("NetworkType=Infra");
        else if (fields.modelIndex == 1)
            list << QStringLiteral("NetworkType=Adhoc");
        if (AuthModes.contains(fields.authentication))
            list << QStringLiteral("AuthMode=") + fields.authentication;
        if (EncrypTypes.contains(fields.encryption))
            list << QStringLiteral("EncrypType=") + fields.encryption;
        if (fields.wepGroupEnabled)
            appendWepKeys(list, fields);
        if (fields.wpaGroupEnabled) {
            list << PassphraseKey + QLatin1Char('=') + platform::trimBlanks(fields.passphrase);
            appendEmptyKeys(list);
        }
        if (!fields.wepGroupEnabled && !fields.wpaGroupEnabled) {
            list << QStringLiteral("DefaultKeyID=1");
            appendEmptyKeys(list);
            list << PassphraseKey + QLatin1Char('=');
        }
    } else {
        list << QStringLiteral("WIFI=0");
    }

    // The device's key says whether DHCP is on; the file's whether a fixed
    // address was chosen, hence the inversion.
    if (fields.ipChoice == QLatin1String("0")) {
        list << QStringLiteral("wifidhcp=1");
    } else if (fields.ipChoice == QLatin1String("1")) {
        list << QStringLiteral("wifidhcp=0") << QStringLiteral("wifiip=") + fields.ipAddress
             << QStringLiteral("wifimask=") + fields.subMask
             << QStringLiteral("wifigateway=") + fields.gateway;
    }
    return list;
}

} // namespace profile

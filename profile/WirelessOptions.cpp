// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/WirelessOptions.h"

#include "platform/TextTrim.h"
#include "profile/WirelessKeys.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace profile
{

namespace
{

// Turns the wireless page's values into "Key=Value" strings, and keeps the WEP format table from
// which key lengths, type texts and problem messages are read. buildWirelessOptionList appends the
// entries in output order and leaves the key part to appendWepKeys or appendEmptyKeys, depending
// on which group is enabled. Key spellings, allowed words and the default key's range come from
// the wireless key table, not from here. A format number is an index into the format table, so it
// must be range-checked before use.
struct WepKeyFormat {
    const char* item; // the format's text in the key-format list
    // The least number of characters, not an exact length.
    int length;
    const char* typeText;
};

// The position is the format number, also in recorded entries such as "p2=1". Reordering the rows
// would change what such an entry means, and a fifth row would also need the pattern in
// keyProblemReaction widened.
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

// "Key=Value" for the row of `id`.
QString option(WirelessKey id, const QString& value)
{
    // An empty value still yields an entry, "Key1Str=" for example, which is how a key is sent as
    // empty rather than left out.
    return wirelessKeyText(id) + QLatin1Char('=') + value;
}

// Adds eight entries, a type "0" and an empty text for each of the four keys.
void appendEmptyKeys(QStringList& list)
{
    for (int key = 1; key <= 4; ++key)
        list << option(wepKeyTypeKey(key), QStringLiteral("0"))
             << option(wepKeyTextKey(key), QString());
}

// The comparison is exact and case-sensitive: "OPEN" is taken for AuthMode, "open" is not.
bool takes(WirelessKey id, const QString& word)
{
    return wirelessKeyRow(id).choices.contains(word);
}

void appendWepKeys(QStringList& list, const WirelessFields& fields)
{
    const WirelessKeyRow& defaultKey = wirelessKeyRow(WirelessKey::DefaultKeyId);
    // The limits come from the key's row (1..4), so 0 for no checked radio leaves the entry out.
    if (fields.defaultKey >= defaultKey.low && fields.defaultKey <= defaultKey.high)
        list << option(WirelessKey::DefaultKeyId, QString::number(fields.defaultKey));
    // With no format selected none of the key types and texts are written, but the empty
    // passphrase below still is.
    if (isFormat(fields.keyFormat)) {
        for (int key = 1; key <= 4; ++key) {
            // An all-blank key still counts as entered: it keeps its type
            // record and goes out with an empty text.
            const QString& text = fields.keyTexts[key - 1];
            // An empty key gets type "0" whatever its type record holds.
            const QString type = text.isEmpty() ? QStringLiteral("0") : fields.keyTypes[key - 1];
            list << option(wepKeyTypeKey(key), type)
                 << option(wepKeyTextKey(key), platform::trimBlanks(text));
        }
    }
    list << option(WirelessKey::Passphrase, QString());
}

} // namespace

const QStringList& wirelessSecretKeys()
{
    // Collected once from the rows marked secret, in table order: the four key texts, then the
    // passphrase.
    static const QStringList Keys = [] {
        QStringList keys;
        for (const WirelessKeyRow& row : wirelessKeyRows())
            if (row.secret)
                keys << row.key;
        return keys;
    }();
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
    // The pattern admits one digit for each number, so the captures are within 1..4 and 0..3 and
    // can index the table without a further test. "p5=0" and "p1=4" do not match and stop nothing.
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
    // The wording depends on the key: "p1=1" asks for 26 characters by number, "p2=0" names the
    // format after "pls enter ", and "p2=3" falls through to the shorter "pls ". The format's own
    // text is appended untranslated.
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
    using K = WirelessKey;
    const QStringList& networkTypes = wirelessKeyRow(K::NetworkType).choices;
    QStringList list;
    if (fields.active) {
        list << option(K::Wifi, QStringLiteral("1"))
             << option(K::Ssid, platform::trimBlanks(fields.networkName));
        // The model list's items stand in the order of the device's words.
        if (fields.modelIndex >= 0 && fields.modelIndex < networkTypes.size())
            list << option(K::NetworkType, networkTypes.at(fields.modelIndex));
        // A text that is not among the device's words is dropped, so the list then has no AuthMode
        // entry at all; the encryption below is treated the same way.
        if (takes(K::AuthMode, fields.authentication))
            list << option(K::AuthMode, fields.authentication);
        if (takes(K::EncrypType, fields.encryption))
            list << option(K::EncrypType, fields.encryption);
        if (fields.wepGroupEnabled)
            appendWepKeys(list, fields);
        if (fields.wpaGroupEnabled) {
            // The passphrase goes before the emptied WEP keys, and no DefaultKeyID is written in
            // this branch.
            list << option(K::Passphrase, platform::trimBlanks(fields.passphrase));
            appendEmptyKeys(list);
        }
        // With neither group enabled the key entries are still written, with default key 1 and
        // empty texts, instead of being left out.
        if (!fields.wepGroupEnabled && !fields.wpaGroupEnabled) {
            list << option(K::DefaultKeyId, QStringLiteral("1"));
            appendEmptyKeys(list);
            list << option(K::Passphrase, QString());
        }
    } else {
        // For an inactive page this is the only entry besides the address ones below, which do not
        // depend on the page being active.
        list << option(K::Wifi, QStringLiteral("0"));
    }

    // The device's key says whether DHCP is on; the file's whether a fixed
    // address was chosen, hence the inversion.
    if (fields.ipChoice == QLatin1String("0")) {
        // With DHCP on, no address entries are added. An ipChoice other than "0" or "1" adds
        // neither the switch nor addresses.
        list << option(K::Dhcp, QStringLiteral("1"));
    } else if (fields.ipChoice == QLatin1String("1")) {
        // The three addresses are passed on exactly as they were read, without trimming.
        list << option(K::Dhcp, QStringLiteral("0")) << option(K::Address, fields.ipAddress)
             << option(K::Mask, fields.subMask) << option(K::Gateway, fields.gateway);
    }
    return list;
}

} // namespace profile

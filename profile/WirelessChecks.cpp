// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/WirelessChecks.h"

#include "platform/TextTrim.h"

#include "profile/WirelessOptions.h"
#include <QCoreApplication>

namespace profile
{

namespace
{

using Outcome = std::optional<WirelessCheckFailure>;

// Judges the wireless page's fields in a fixed order and turns the first failure into a message,
// the field to go to and, for a recorded key problem, the key format to select. checkWirelessPage
// first runs checkWirelessFields, which picks the checks of the chosen link, and measures the
// default key only when those find nothing. An empty optional means "passed" at each step. No
// state is kept between calls, so the caller hands over freshly read fields each time.
QString notice()
{
    return QCoreApplication::translate("WirelessChecks", "notice");
}

// Leaves the key format empty, so a failure built here changes no format selection; only the key
// problem branch of checkNetworkLink fills it.
Outcome warning(const QString& text, WirelessField field, const QString& caption = notice())
{
    return WirelessCheckFailure{platform::warningMessage(caption, text), field, std::nullopt};
}

Outcome checkNetworkLink(const WirelessFields& fields)
{
    if (platform::isBlank(fields.networkName))
        return WirelessCheckFailure{
            platform::informationMessage(QCoreApplication::translate(
                "WirelessChecks", "ID(SSID) can not be null,you must input it,please!")),
            WirelessField::NetworkName, std::nullopt};
    // Only this exact text is refused; the mask's blank text passes.
    if (fields.linkAddress == QLatin1String("0.0.0.0"))
        return warning(QCoreApplication::translate(
                           "WirelessChecks", "AddressIP can not be null,you must input it ,pls!"),
                       WirelessField::Address,
                       QCoreApplication::translate("WirelessChecks", "提示"));
    if (platform::isBlank(fields.linkPort))
        return warning(QCoreApplication::translate(
                           "WirelessChecks", "PortEdtWire can not be null,you must input it ,pls!"),
                       WirelessField::Port);
    // The first problem entry that stops the apply takes the user to its key.
    for (const QString& entry : fields.keyProblems) {
        // An entry that keyProblemReaction does not recognise is skipped and the next one is
        // tried. "p2=1" ends the loop with field Key2 and format 1.
        if (const std::optional<KeyProblemReaction> reaction = keyProblemReaction(entry))
            return WirelessCheckFailure{platform::warningMessage(notice(), reaction->message),
                                        keyField(reaction->key), reaction->format};
    }
    return std::nullopt;
}

Outcome checkSerialLink(const WirelessFields& fields)
{
    if (platform::isBlank(fields.linkDeviceId))
        return warning(QCoreApplication::translate(
                           "WirelessChecks", "DeviceId can not be null,you must input it ,pls!"),
                       WirelessField::DeviceId);
    if (platform::isBlank(fields.linkComPort))
        return warning(QCoreApplication::translate(
                           "WirelessChecks", "ComPort can not be null,you must input it ,pls!"),
                       WirelessField::ComPort);
    if (platform::isBlank(fields.linkBaudRate))
        return warning(QCoreApplication::translate(
                           "WirelessChecks", "BaudRate can not be null,you must input it ,pls!"),
                       WirelessField::BaudRate);
    return std::nullopt;
}

} // namespace

WirelessField keyField(int key)
{
    static constexpr WirelessField Keys[] = {WirelessField::Key1, WirelessField::Key2,
                                             WirelessField::Key3, WirelessField::Key4};
    // The range test comes before the index, so 0 (no radio checked) gives None instead of reading
    // outside the table; key 3 reads Keys[2].
    return key >= 1 && key <= 4 ? Keys[key - 1] : WirelessField::None;
}

std::optional<WirelessCheckFailure> checkWirelessFields(const WirelessFields& fields)
{
    // An inactive page passes here, yet checkWirelessPage still goes on to the default key's
    // length.
    if (!fields.active)
        return std::nullopt;
    return fields.networkLink ? checkNetworkLink(fields) : checkSerialLink(fields);
}

std::optional<WirelessCheckFailure> checkDefaultKeyLength(const WirelessFields& fields)
{
    const std::optional<int> length = wepKeyLength(fields.keyFormat);
    // Without a format or a checked radio there is nothing to measure. The range test also keeps
    // the index into keyTexts within 0..3.
    if (!length || fields.defaultKey < 1 || fields.defaultKey > 4)
        return std::nullopt;
    // Only a minimum is enforced: format 2 wants 5 characters, so 4 fail while 5 or more pass.
    if (fields.keyTexts[fields.defaultKey - 1].size() >= *length)
        return std::nullopt;
    return WirelessCheckFailure{
        platform::informationMessage(
            QCoreApplication::translate("WirelessChecks", "can not less %1 ").arg(*length)),
        keyField(fields.defaultKey), std::nullopt};
}

std::optional<WirelessCheckFailure> checkWirelessPage(const WirelessFields& fields)
{
    if (Outcome failure = checkWirelessFields(fields))
        return failure;
    return checkDefaultKeyLength(fields);
}

} // namespace profile

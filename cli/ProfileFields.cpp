// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProfileFields.h"

#include "common/AddressText.h"
#include "platform/Errors.h"
#include "platform/IntConversion.h"
#include "platform/TextTrim.h"
#include "profile/ModemChecks.h"
#include "profile/ModemFieldsFromSettings.h"
#include "profile/ModemKeys.h"
#include "profile/ModemOptions.h"
#include "profile/OptionValueRule.h"

#include <utility>

using namespace common;
using namespace profile;

namespace cli
{

namespace
{

// The page as the window's restore would leave it; nothing when a stored list
// position is no number ("<key>: <message>" in `error`).
std::optional<ModemFields> restore(const Profile& profile, QString& error)
{
    const auto value = [&profile](const QString& key) { return profile.value(key); };
    const ModemRestore restored = modemFieldsFromSettings(
        designedModemFields(),
        {value, [&value](const QString& key) -> std::optional<QString> { return value(key); }});
    if (restored.stop) {
        error = QStringLiteral("%1: %2").arg(restored.stop->key, restored.stop->message);
        return std::nullopt;
    }
    return restored.fields;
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
    if (!failure.key.isEmpty())
        return failure.key;
    switch (failure.field) {
    case ModemCheckField::RedialInterval:
        return modemKeyText(ModemKey::RedialInterval);
    case ModemCheckField::RedialCount:
        return modemKeyText(ModemKey::RedialCount);
    case ModemCheckField::AutoUpLogTime:
        return modemKeyText(ModemKey::AutoUpLogTime);
    case ModemCheckField::ServerAddress:
        return modemKeyText(ModemKey::ServerAddress);
    case ModemCheckField::DnsAddress:
        return modemKeyText(ModemKey::DnsAddress);
    case ModemCheckField::Url:
        return modemKeyText(ModemKey::Url);
    case ModemCheckField::None:
        break;
    }
    // The checks that leave the focus alone, in the checks' order: the first
    // value that is empty, holds no number, or (for an address whose "." sits
    // too far out) cannot be read. Both redial values must be there before
    // either is read as a number, so an empty count comes before an interval
    // that is no number.
    // The dial number is checked first, so a blank one is what failed (its
    // message is in the user's language and cannot tell).
    if (platform::isBlank(fields.dialNumber))
        return modemKeyText(ModemKey::DialNumber);
    const std::pair<QString, QString> redial[] = {
        {modemKeyText(ModemKey::RedialInterval), fields.redialInterval},
        {modemKeyText(ModemKey::RedialCount), fields.redialCount}};
    for (const auto& [key, text] : redial)
        if (text.isEmpty())
            return key;
    for (const auto& [key, text] : redial)
        if (noNumber(text))
            return key;
    if (fields.autoUpLogTime.isEmpty() || noNumber(fields.autoUpLogTime))
        return modemKeyText(ModemKey::AutoUpLogTime);
    return fields.addressType ? modemKeyText(ModemKey::ServerAddress)
                              : modemKeyText(ModemKey::DnsAddress);
}

} // namespace

FieldsLoad checkedFields(const Profile& profile)
{
    QString restoreError;
    const std::optional<ModemFields> restored = restore(profile, restoreError);
    if (!restored)
        return FieldsLoad{std::nullopt, restoreError};
    ModemFields fields = *restored;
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProfileMerge.h"

#include "cli/ProfileKeys.h"

#include "profile/ModemFieldsFromDevice.h"
#include "profile/ModemFieldsFromSettings.h"
#include "profile/ModemKeys.h"
#include "profile/ModemOptions.h"

using namespace profile;

namespace cli
{

namespace
{

const QString ServerKey = modemKeyText(ModemKey::AuthServer);
const QString AddressKindKey = modemKeyText(ModemKey::ServerKind);
const QString ServerAddressKey = modemKeyText(ModemKey::ServerAddress);
const QString DnsAddressKey = modemKeyText(ModemKey::DnsAddress);

// The page as the window's restore leaves it for a profile without keys:
// the merge starts from it, so a key the device does not have keeps the
// value a replacing apply would send.
ModemFields designedPage()
{
    return designedModemFields();
}

// Keys whose value only counts while the server is on.
bool serverOnlyKey(const QString& key)
{
    const ModemKeyRow* row = findModemKeyRow(key);
    return row && row->group == ModemKeyGroup::Server;
}

} // namespace

ProfileMerge mergeProfileWithDevice(const Profile& given, const DeviceValues& device)
{
    const FieldsFromDevice fromDevice = modemFieldsFromValues(designedPage(), device);

    Profile merged;
    // Only the device layer is filtered here; link keys in the given profile still go in below.
    for (const SettingEntry& entry : modemSettingEntries(fromDevice.fields))
        if (!linkKeys().contains(entry.key, Qt::CaseInsensitive))
            merged.insert(entry.key, entry.value);
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        merged.insert(it.key(), it.value());

    // True when exactly one of the two addresses is given. Auth_DNS alone sets kind 4 and
    // AuthServerIP alone sets 3, replacing a device kind that may point at the other address; with
    // both or neither, the merged kind stays.
    if (!given.contains(AddressKindKey) &&
        given.contains(ServerAddressKey) != given.contains(DnsAddressKey))
        merged.insert(AddressKindKey,
                      given.contains(DnsAddressKey) ? QStringLiteral("4") : QStringLiteral("3"));

    // Read after the overlay, so a given switch wins over the device's.
    const bool serverOn = merged.value(ServerKey) == QLatin1String("1");
    for (const KeptField& kept : fromDevice.kept) {
        if (kept.reason == KeptReason::NotOnDevice || given.contains(kept.key))
            continue;
        // With the server off, an unreadable ASTimeOut, for example, does not stop the merge.
        if (serverOnlyKey(kept.key) && !serverOn)
            continue;
        return ProfileMerge{std::nullopt,
                            QStringLiteral("%1: the device's value is %2, and the profile does "
                                           "not give one to merge with")
                                .arg(kept.key, keptReasonText(kept.reason))};
    }
    return ProfileMerge{merged, QString()};
}

} // namespace cli

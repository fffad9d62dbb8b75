// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ModemFieldsFromSettings.h"

#include "profile/ModemKeys.h"

#include "platform/Errors.h"
#include "platform/IntConversion.h"

namespace profile
{

namespace
{

// Thrown inside the restore with the key whose value stopped it.
struct Stop {
    ModemRestoreStop where;
};

int storedNumber(const ModemKeyRow& row, const QString& stored)
{
    try {
        return platform::toInt(stored);
    } catch (const platform::AppError& error) {
        throw Stop{{row.key, error.text()}};
    }
}

bool isRedial(const ModemKeyRow& row)
{
    return row.id == ModemKey::RedialInterval || row.id == ModemKey::RedialCount;
}

class Restore
{
  public:
    Restore(const ModemFields& designed, const ModemSettingsReader& reader, RedialNumbers redial)
        : reader_(reader), redial_(redial)
    {
        result_.fields = designed;
    }

    ModemRestore run()
    {
        try {
            restoreAll();
        } catch (const Stop& stop) {
            result_.stop = stop.where;
        }
        return result_;
    }

  private:
    void restoreAll()
    {
        ModemFields& f = result_.fields;
        for (const ModemKeyRow& row : modemKeyRows())
            if (row.group == ModemKeyGroup::Modem && row.kind != ModemKeyKind::Choice)
                restore(row);
        // Only "1" turns the server on: anything else leaves the page's choice.
        const ModemKeyRow& serverSwitch = modemKeyRow(ModemKey::AuthServer);
        if (reader_.read(serverSwitch.key) == QLatin1String("1"))
            f.*serverSwitch.flag = true;
        if (f.authServer)
            for (const ModemKeyRow& row : modemKeyRows())
                if (row.group == ModemKeyGroup::Server)
                    restore(row);

        const ModemKeyRow& kind = modemKeyRow(ModemKey::ServerKind);
        const QString storedKind = reader_.read(kind.key);
        if (kind.choices.contains(storedKind)) {
            f.dnsType = storedKind == kind.choices.at(1);
            f.addressType = !f.dnsType;
        }
    }

    void restore(const ModemKeyRow& row)
    {
        ModemFields& f = result_.fields;
        switch (row.kind) {
        case ModemKeyKind::ListPosition:
            restorePosition(row);
            return;
        case ModemKeyKind::Text:
            if (row.secret) {
                const std::optional<QString> clear = reader_.readSecret(row.key);
                f.*row.text = clear.value_or(QString());
                result_.secretUnreadable = !clear;
                return;
            }
            f.*row.text = reader_.read(row.key);
            return;
        case ModemKeyKind::Number:
            f.*row.text = reader_.read(row.key);
            if (redial_ == RedialNumbers::MustBeNumbers && isRedial(row) &&
                !(f.*row.text).isEmpty())
                storedNumber(row, f.*row.text);
            return;
        case ModemKeyKind::Address:
            f.*row.text = reader_.read(row.key);
            return;
        case ModemKeyKind::Switch:
        case ModemKeyKind::Choice:
            return;
        }
    }

    // An empty value keeps the designed choice; a number outside the list
    // selects nothing. The offset is applied in 64 bits so that a stored
    // extreme cannot wrap.
    void restorePosition(const ModemKeyRow& row)
    {
        ModemFields& f = result_.fields;
        const QString stored = reader_.read(row.key);
        if (!stored.isEmpty()) {
            const qint64 index = qint64{storedNumber(row, stored)} - row.positionBase;
            f.*row.position =
                index >= 0 && index < row.choices.size() ? static_cast<int>(index) : -1;
        }
        if (row.id == ModemKey::ModemType)
            f.modemText = f.modemPosition >= 0 ? row.choices.at(f.modemPosition) : QString();
    }

    const ModemSettingsReader& reader_;
    RedialNumbers redial_;
    ModemRestore result_;
};

} // namespace

ModemRestore modemFieldsFromSettings(const ModemFields& designed, const ModemSettingsReader& reader,
                                     RedialNumbers redial)
{
    return Restore(designed, reader, redial).run();
}

ModemFields designedModemFields()
{
    ModemFields fields;
    for (const ModemKeyRow& row : modemKeyRows())
        if (row.kind == ModemKeyKind::ListPosition)
            fields.*row.position = row.designedPosition;
    fields.modemText =
        fields.modemPosition >= 0 ? modemTypeItems().at(fields.modemPosition) : QString();
    fields.addressType = true;
    return fields;
}

} // namespace profile

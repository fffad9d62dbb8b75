// SPDX-License-Identifier: GPL-3.0-or-later
// The length rules of the WEP keys and the WPA passphrase, and the per-key
// records they keep.

#include "app/HandlerWiring.h"
#include "app/WidgetFlags.h"
#include "app/WirelessForm.h"
#include "app/WirelessPage.h"
#include "ui_WirelessPage.h"

#include "platform/MessageBoxes.h"
#include "platform/TextTrim.h"
#include "profile/WirelessChecks.h"

#include "profile/WirelessOptions.h"
#include <QCoreApplication>

using namespace profile;

namespace app
{

namespace
{

constexpr int ShortestPassphrase = 8;

// The records of one key, as the exit of its edit leaves them.
WepKeyRecord& recordsOf(WepKeyRecords& all, int key)
{
    return all[key >= 1 && key <= 3 ? key - 1 : 3];
}

// The key's name as its label spells it.
QString keyName(int key)
{
    return (key == 2 ? QCoreApplication::translate("WirelessPage", "password %1")
                     : QCoreApplication::translate("WirelessPage", "Password %1"))
        .arg(key);
}

// Records what the user left in key edit `key` under `format` and tells
// them when the key is too short; the focus goes on wherever it went.
void leaveKey(const Ui::WirelessPage& ui, WepKeyRecords& all, int key)
{
    const int format = ui.PasswordModeCob->currentIndex();
    const QString text = wepKeyEdits(ui)[key - 1]->text();
    WepKeyRecord& records = recordsOf(all, key);
    if (const std::optional<int> length = wepKeyLength(format)) {
        if (text.size() >= *length)
            records.type = wepKeyTypeText(format);
        else
            platform::showInformation(
                keyName(key) +
                QCoreApplication::translate("WirelessPage", " can not less %1 ").arg(*length));
        if (!platform::trimBlanks(text).isEmpty())
            records.mode = format;
    }
    records.text = text;
}

} // namespace

void WirelessPage::WepPasswordEdt1Exit()
{
    leaveKey(*wirelessUi_, keyRecords_, 1);
}

void WirelessPage::WepPasswordEdt2Exit()
{
    leaveKey(*wirelessUi_, keyRecords_, 2);
}

void WirelessPage::WepPasswordEdt3Exit()
{
    leaveKey(*wirelessUi_, keyRecords_, 3);
}

void WirelessPage::WepPasswordEdt4Exit()
{
    leaveKey(*wirelessUi_, keyRecords_, 4);
}

void WirelessPage::WAPpasswordEditExit()
{
    if (wirelessUi_->WAPpasswordEdit->text().size() < ShortestPassphrase)
        platform::showInformation(QCoreApplication::translate("WirelessPage", "can not less %1 ")
                                      .arg(ShortestPassphrase));
}

// True means "stop": the key under the checked key radio is too short for
// the current format, the user has been told and taken to it, and the apply
// must end. The texts are judged whether or not the WEP group is usable.
bool WirelessPage::CheckWepKeyLengths()
{
    Ui::WirelessPage& page = *wirelessUi_;
    const std::optional<WirelessCheckFailure> failure =
        checkDefaultKeyLength(readWirelessFields(page, keyRecords_));
    if (!failure)
        return false;
    platform::showMessage(failure->message);
    wirelessFieldWidget(page, failure->field)->setFocus();
    return true;
}

// Judges the records, each key by the format current when its edit was last
// left with something in it.
void WirelessPage::CollectKeyProblems()
{
    KeyProblems.clear();
    if (!enabledByOwnFlag(wirelessUi_->WEPGroup))
        return;
    for (int key = 1; key <= 4; ++key) {
        const WepKeyRecord& records = recordsOf(keyRecords_, key);
        const std::optional<int> length = wepKeyLength(records.mode);
        if (length && records.text.size() < *length)
            KeyProblems << QStringLiteral("p%1=%2").arg(key).arg(records.mode);
    }
}

} // namespace app

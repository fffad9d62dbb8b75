// SPDX-License-Identifier: GPL-3.0-or-later
// The length rules of the WEP keys and the WPA passphrase, and the per-key
// records they keep.

#include "app/LinksetMain.h"
#include "app/WidgetFlags.h"
#include "app/WirelessForm.h"
#include "ui_WirelessPage.h"

#include "platform/Messages.h"
#include "platform/TextTrim.h"
#include "profile/WirelessChecks.h"
#include "profile/WirelessOptions.h"

namespace
{

constexpr int ShortestPassphrase = 8;

// The records of one key, as the exit of its edit leaves them.
struct KeyRecords {
    QString& type;
    QString& text;
    int& mode;
};

KeyRecords recordsOf(int key)
{
    switch (key) {
    case 1:
        return {WepKeyType1, WepKeyText1, WepKeyMode1};
    case 2:
        return {WepKeyType2, WepKeyText2, WepKeyMode2};
    case 3:
        return {WepKeyType3, WepKeyText3, WepKeyMode3};
    default:
        return {WepKeyType4, WepKeyText4, WepKeyMode4};
    }
}

// The key's name as its label spells it.
QString keyName(int key)
{
    return (key == 2 ? QStringLiteral("password %1") : QStringLiteral("Password %1")).arg(key);
}

// Records what the user left in key edit `key` under `format` and tells
// them when the key is too short; the focus goes on wherever it went.
void leaveKey(const Ui::WirelessPage& ui, int key)
{
    const int format = ui.PasswordModeCob->currentIndex();
    const QString text = wepKeyEdits(ui)[key - 1]->text();
    KeyRecords records = recordsOf(key);
    if (const std::optional<int> length = wepKeyLength(format)) {
        if (text.size() >= *length)
            records.type = wepKeyTypeText(format);
        else
            platform::showInformation(keyName(key) +
                                      QStringLiteral(" can not less %1 ").arg(*length));
        if (!platform::trimBlanks(text).isEmpty())
            records.mode = format;
    }
    records.text = text;
}

} // namespace

void TLinkset::wireWirelessKeys()
{
    Ui::WirelessPage& page = wirelessForm();
    installExitHandler(page.WepPasswordEdt1, &TLinkset::WepPasswordEdt1Exit);
    installExitHandler(page.WepPasswordEdt2, &TLinkset::WepPasswordEdt2Exit);
    installExitHandler(page.WepPasswordEdt3, &TLinkset::WepPasswordEdt3Exit);
    installExitHandler(page.WepPasswordEdt4, &TLinkset::WepPasswordEdt4Exit);
    installExitHandler(page.WAPpasswordEdit, &TLinkset::WAPpasswordEditExit);

    // Keys and passphrase stay hidden from onlookers except while typed.
    for (QLineEdit* key : wepKeyEdits(page))
        key->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    page.WAPpasswordEdit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
}

void TLinkset::WepPasswordEdt1Exit()
{
    leaveKey(wirelessForm(), 1);
}

void TLinkset::WepPasswordEdt2Exit()
{
    leaveKey(wirelessForm(), 2);
}

void TLinkset::WepPasswordEdt3Exit()
{
    leaveKey(wirelessForm(), 3);
}

void TLinkset::WepPasswordEdt4Exit()
{
    leaveKey(wirelessForm(), 4);
}

void TLinkset::WAPpasswordEditExit()
{
    if (wirelessForm().WAPpasswordEdit->text().size() < ShortestPassphrase)
        platform::showInformation(QStringLiteral("can not less %1 ").arg(ShortestPassphrase));
}

// True means "stop": the key under the checked key radio is too short for
// the current format, the user has been told and taken to it, and the apply
// must end. The texts are judged whether or not the WEP group is usable.
bool TLinkset::CheckWepKeyLengths()
{
    Ui::WirelessPage& page = wirelessForm();
    const std::optional<WirelessCheckFailure> failure =
        checkDefaultKeyLength(readWirelessFields(page));
    if (!failure)
        return false;
    platform::showMessage(failure->message);
    wirelessFieldWidget(page, failure->field)->setFocus();
    return true;
}

// Judges the records, each key by the format current when its edit was last
// left with something in it.
void TLinkset::CollectKeyProblems()
{
    KeyProblems.clear();
    if (!enabledByOwnFlag(wirelessForm().WEPGroup))
        return;
    for (int key = 1; key <= 4; ++key) {
        const KeyRecords records = recordsOf(key);
        const std::optional<int> length = wepKeyLength(records.mode);
        if (length && records.text.size() < *length)
            KeyProblems << QStringLiteral("p%1=%2").arg(key).arg(records.mode);
    }
}

// The wireless page's interplay: model, authentication, encryption, key
// format and active/disabled refill the lists and switch the key groups.

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

void TLinkset::wireWirelessPage()
{
    // The lists' handlers run on the user's pick only, never when code
    // refills a list or sets its selection.
    connectHandler(ui->WirelessModelCob, &QComboBox::activated, &TLinkset::WirelessModelCobChange);
    connectHandler(ui->AuthenticationTypeCob, &QComboBox::activated,
                   &TLinkset::AuthenticationTypeCobChange);
    connectHandler(ui->WepEncryptCob, &QComboBox::activated, &TLinkset::WepEncryptCobChange);
    connectHandler(ui->PasswordModeCob, &QComboBox::activated, &TLinkset::PasswordModeCobChange);
    connectSelected(ui->ActiveRadio, &TLinkset::ActiveRadioClick);
    connectSelected(ui->DisableRadio, &TLinkset::DisableRadioClick);
}

// Stubs: the page keeps its designed state until its rules are in.
void TLinkset::WirelessModelCobChange() {}
void TLinkset::AuthenticationTypeCobChange() {}
void TLinkset::WepEncryptCobChange() {}
void TLinkset::PasswordModeCobChange() {}
void TLinkset::ActiveRadioClick() {}
void TLinkset::DisableRadioClick() {}

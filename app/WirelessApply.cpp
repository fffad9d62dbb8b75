// "Set" on the wireless page: writes the wireless options over the page's
// own link; also the link group's radios, key filters and "IPConfig".

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

void TLinkset::wireWirelessApply()
{
    connectDeviceAction(ui->SetBitB, &TLinkset::SetBitBClick);
    connectHandler(ui->IPoptionsBitB, &QPushButton::clicked, &TLinkset::IPoptionsBitBClick);
    connectSelected(ui->TC_IPRadio, &TLinkset::TC_IPRadioClick);
    connectSelected(ui->RS232Radio, &TLinkset::RS232RadioClick);
    installKeyFilter(ui->PortEdtWire, &TLinkset::PortEdtWireKeyPress);
    installKeyFilter(ui->DeviceIdEdt, &TLinkset::DeviceIdEdtKeyPress);
    installKeyFilter(ui->ComIDEdit, &TLinkset::ComIDEditKeyPress);
    installKeyFilter(ui->BaudRateEdit, &TLinkset::BaudRateEditKeyPress);
}

// Stubs: every key passes and nothing is sent until the apply is in.
void TLinkset::SetBitBClick() {}
void TLinkset::TC_IPRadioClick() {}
void TLinkset::RS232RadioClick() {}
void TLinkset::PortEdtWireKeyPress(QChar& /*key*/) {}
void TLinkset::DeviceIdEdtKeyPress(QChar& /*key*/) {}
void TLinkset::ComIDEditKeyPress(QChar& /*key*/) {}
void TLinkset::BaudRateEditKeyPress(QChar& /*key*/) {}
void TLinkset::IPoptionsBitBClick() {}

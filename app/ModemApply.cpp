// "&Set" on the modem page: checks the fields, writes the modem and
// authentication-server options to the device and restarts it.

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

void TLinkset::wireModemApply()
{
    connectDeviceAction(ui->BitBtn1, &TLinkset::BitBtn1Click);
}

// Stub: the apply comes with the device link.
void TLinkset::BitBtn1Click() {}

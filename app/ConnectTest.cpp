// "connect test": opens a link with the connection page's settings, reports
// whether it could, saves the settings and closes the link again.

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

void TLinkset::wireConnectTest()
{
    connectHandler(ui->BitBtn3, &QPushButton::clicked, &TLinkset::BitBtn3Click);
}

// Stub: the test comes with the device link.
void TLinkset::BitBtn3Click() {}

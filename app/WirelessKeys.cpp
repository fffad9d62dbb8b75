// The length rules of the WEP keys and the WPA passphrase, and the per-key
// records they keep.

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

void TLinkset::wireWirelessKeys()
{
    installExitHandler(ui->WepPasswordEdt1, &TLinkset::WepPasswordEdt1Exit);
    installExitHandler(ui->WepPasswordEdt2, &TLinkset::WepPasswordEdt2Exit);
    installExitHandler(ui->WepPasswordEdt3, &TLinkset::WepPasswordEdt3Exit);
    installExitHandler(ui->WepPasswordEdt4, &TLinkset::WepPasswordEdt4Exit);
    installExitHandler(ui->WAPpasswordEdit, &TLinkset::WAPpasswordEditExit);
}

// Stubs: nothing is checked or recorded until the rules are in.
void TLinkset::WepPasswordEdt1Exit() {}
void TLinkset::WepPasswordEdt2Exit() {}
void TLinkset::WepPasswordEdt3Exit() {}
void TLinkset::WepPasswordEdt4Exit() {}
void TLinkset::WAPpasswordEditExit() {}

bool TLinkset::CheckWepKeyLengths()
{
    return false;
}

void TLinkset::CollectKeyProblems() {}

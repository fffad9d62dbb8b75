// Opening the device link, the device's control commands and the option
// exchange on the current link.

#include "app/LinksetMain.h"
#include "ui_LinksetMain.h"

// Stub: opens no link yet; DeviceHandle stays 0.
void TLinkset::OpenDeviceLink(const QString& /*kind*/) {}

// Stub: sends nothing yet.
void TLinkset::SetDeviceEnabled(bool /*enable*/) {}

// Stub: terminates nothing yet; false means no process matched.
bool TLinkset::KillProcessByName(const QString& /*name*/)
{
    return false;
}

// Stub: starts nothing yet; the outcome is never examined.
bool TLinkset::FlushArpCache(QWidget* /*window*/)
{
    return true;
}

// Stub: no link yet, so nothing is read.
QString TLinkset::ReadOption(const QString& /*key*/)
{
    return {};
}

// Stub: no link yet, so no option string reaches the device.
int TLinkset::ApplyOptionList(const QStringList& /*list*/)
{
    return 0;
}

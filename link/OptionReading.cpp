// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/OptionReading.h"

#include "link/LibraryCalls.h"

namespace quillon::link
{

bool OptionReading::isRead() const
{
    return status == COMMPRO_STATUS_OK;
}

bool OptionReading::isMissing() const
{
    return status == COMMPRO_STATUS_NO_SUCH_OPTION;
}

QString linkStatusText(int status)
{
    return QString::fromUtf8(KAVEL_STATUS_TEXT(status));
}

bool OptionReading::holds(const QByteArray& wanted) const
{
    // "No such option" is a definite answer: the device holds no value, which
    // is what an empty value asks for, so a device that refuses unknown keys
    // is never sent one. Any other failed read proves nothing: an unreadable
    // device must not make an empty value look written.
    if (!isRead())
        return isMissing() && wanted.isEmpty();
    return value == wanted;
}

} // namespace quillon::link

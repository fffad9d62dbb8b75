// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSession.h"

#include "link/PunParam.h"

LinkSession::LinkSession()
    : DeviceLink({DeviceHandle, CommandWord, ScrambleHiddenKeys}, Ownership::Owns)
{
}

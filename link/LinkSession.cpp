// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/LinkSession.h"

#include "link/PunParam.h"

namespace quillon::link
{

LinkSession::LinkSession()
    : DeviceLink({DeviceHandle, CommandWord, ScrambleHiddenKeys}, Ownership::Owns)
{
}

} // namespace quillon::link

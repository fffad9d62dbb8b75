// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/OptionReadBack.h"

#include "link/LinkSession.h"

namespace quillon::link
{

OptionReadBack readOptionsAndClose(const QStringList& keys, const ReadBackPacing& pacing)
{
    // Owns the link from here on; it never disables the device, so closing
    // is all it does, also when an exception ends the read-back.
    LinkSession link;
    OptionReadBack result = link.readMany(keys, pacing);
    link.finish();
    return result;
}

} // namespace quillon::link

/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The "Choose…" button beside the modem page's APN field, which opens the
// carrier list (dialogs/ChooseAccessPoint.h) and puts the chosen access point
// into the page's fields.

class TLinkset;

namespace profile
{
class AccessPointCatalog;
}

// Adds the button to the window's APN row; called once while the modem page is wired.
void installAccessPointChooser(TLinkset& window);

// The list the button uses: the installed one unless a test names another
// (nullptr goes back to the installed one). Set before the window is made.
void useAccessPointCatalog(profile::AccessPointCatalog* catalog);

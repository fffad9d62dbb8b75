/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The "Choose…" button beside the modem page's APN field, which opens the
// carrier list (dialogs/ChooseAccessPoint.h) and puts the chosen access point
// into the page's fields.

#include <QString>
#include <functional>

class QLineEdit;
namespace profile
{
class AccessPointCatalog;
}

namespace app
{

// The modem page's fields a chosen access point fills.
struct AccessPointFields {
    QLineEdit* apn;
    QLineEdit* userName;
    QLineEdit* password;
    QLineEdit* dialNumber;
    // options.ini, beside which the last country chosen is kept.
    QString optionsFile;
    // The carrier's login went into the fields.
    std::function<void()> loginChosen;
};

// Adds the button to the APN field's row; called once while the modem page is wired.
void installAccessPointChooser(const AccessPointFields& fields);

// The list the button uses: the installed one unless a test names another
// (nullptr goes back to the installed one). Set before the window is made.
void useAccessPointCatalog(profile::AccessPointCatalog* catalog);

} // namespace app

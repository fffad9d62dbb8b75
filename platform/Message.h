/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// A message for the user as data: its kind, caption and text. Building one
// needs no window, so logic that decides what to tell the user (the page
// checks) works the same for the window, which shows it in a box, and for a
// headless caller, which prints it.

#include <QString>

namespace platform
{

enum class MessageKind {
    Information, // information icon, caption "Information"
    Plain,       // no icon, caption = application title
    Warning,     // warning icon, caption chosen by the caller
    Error,       // critical icon, caption = application title (the general error report)
};

struct Message {
    MessageKind kind;
    QString caption;
    QString text;
};

// The application title shown as caption of plain messages and error reports.
QString applicationTitle();

// The messages of each kind, each with the caption its kind prescribes.
Message informationMessage(const QString& text);
Message plainMessage(const QString& text);
Message warningMessage(const QString& caption, const QString& text);
Message errorMessage(const QString& text);

} // namespace platform

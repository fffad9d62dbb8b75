/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once

class QLineEdit;

namespace app
{

// A typing limit that, unlike QLineEdit::maxLength, never cuts text already
// in the edit: lowering it below the text's length leaves the text alone and
// only stops further typing.

// Installs the limit's key filter on the edit once; later calls only change
// the limit. 0 means no limit.
void setTypingLimit(QLineEdit* edit, int limit);
int typingLimit(const QLineEdit* edit);

} // namespace app

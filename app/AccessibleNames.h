/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once

class QString;
class QWidget;

namespace app
{

// Names for assistive technology that match what the window shows (a speech
// input user says what they see; a screen reader says what is there).

// Names each field of `form` that a label is the buddy of after that label's
// text, without its "&", unless the field has a name of its own. The toolkit
// finds a label only while it and the field share a parent; a field later
// moved into a row of its own (beside a button) keeps its name this way.
void nameFieldsAfterTheirLabels(QWidget* form);

// Names each titled group box of `form` after its title. Left alone, the
// toolkit names a group inside another group after the outer group's title.
void nameGroupsAfterTheirTitles(QWidget* form);

// Makes `text` the accessible name of `widget`, which tells assistive
// technology of the change; a text that did not change is not announced again.
void announceText(QWidget* widget, const QString& text);

} // namespace app

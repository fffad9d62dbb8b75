// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessibleNames.h"

#include <QGroupBox>
#include <QLabel>
#include <QString>

namespace app
{

namespace
{

// "&APN:" reads "APN:", "Save && go" reads "Save & go".
QString withoutMnemonic(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain;
}

} // namespace

void nameFieldsAfterTheirLabels(QWidget* form)
{
    for (const QLabel* label : form->findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        if (field && field->accessibleName().isEmpty())
            field->setAccessibleName(withoutMnemonic(label->text()).trimmed());
    }
}

void nameGroupsAfterTheirTitles(QWidget* form)
{
    for (QGroupBox* group : form->findChildren<QGroupBox*>())
        if (!group->title().isEmpty() && group->accessibleName().isEmpty())
            group->setAccessibleName(withoutMnemonic(group->title()));
}

void announceText(QWidget* widget, const QString& text)
{
    // Setting a name announces it even when it stays the same, and a status
    // refreshed every second must not be read out every second.
    if (widget->accessibleName() != text)
        widget->setAccessibleName(text);
}

} // namespace app

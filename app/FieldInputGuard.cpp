// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FieldInputGuard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace app
{

namespace
{

bool takesText(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

// A field whose value a click or a key changes and that has no read-only state.
bool isChoice(const QWidget* widget)
{
    if (qobject_cast<const QComboBox*>(widget))
        return true;
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && button->isCheckable();
}

// Alt with a letter, as a shortcut is pressed; AltGr arrives as a group switch
// and keeps typing the characters it is there for.
bool isAltLetter(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    return modifiers.testFlag(Qt::AltModifier) &&
           !(modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !key->text().isEmpty();
}

bool movesFocus(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

} // namespace

FieldInputGuard::FieldInputGuard(QWidget* window, QList<QWidget*> pages)
    : QObject(window), window_(window)
{
    for (QWidget* page : pages)
        pages_ << page;
    // On the application: the wireless page builds its fields only when it
    // is first shown, and a filter per field would miss those.
    qApp->installEventFilter(this);
}

FieldInputGuard::~FieldInputGuard()
{
    qApp->removeEventFilter(this);
}

bool FieldInputGuard::onPage(const QWidget* widget) const
{
    for (const QPointer<QWidget>& page : pages_)
        if (page && (page == widget || page->isAncestorOf(widget)))
            return true;
    return false;
}

void FieldInputGuard::setLocked(bool locked)
{
    if (locked == locked_)
        return;
    locked_ = locked;
    if (locked) {
        for (const QPointer<QWidget>& page : std::as_const(pages_)) {
            if (!page)
                continue;
            const QList<QLineEdit*> edits = page->findChildren<QLineEdit*>();
            for (QLineEdit* edit : edits) {
                if (edit->isReadOnly())
                    continue;
                edit->setReadOnly(true);
                madeReadOnly_ << edit;
            }
        }
        return;
    }
    for (const QPointer<QLineEdit>& edit : std::as_const(madeReadOnly_))
        if (edit)
            edit->setReadOnly(false);
    madeReadOnly_.clear();
}

bool FieldInputGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool keyPress = type == QEvent::KeyPress;
    const bool pointer = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
    if (!keyPress && !pointer)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_)
        return false;
    if (keyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (takesText(widget) && isAltLetter(key))
            return true;
        return locked_ && isChoice(widget) && !movesFocus(key) && onPage(widget);
    }
    return locked_ && isChoice(widget) && onPage(widget);
}

} // namespace app

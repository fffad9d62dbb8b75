// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HandlerWiring.h"

#include "app/KeyInput.h"

#include "platform/ErrorReport.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace app
{

void HandlerWiring::runHandler(const Handler& handler)
{
    platform::reportErrors([&handler] { handler(); });
}

void HandlerWiring::connectSelected(QAbstractButton* button, Handler handler)
{
    connect(button, &QAbstractButton::toggled, this, [handler](bool checked) {
        if (checked)
            runHandler(handler);
    });
}

void HandlerWiring::installKeyFilter(QWidget* widget, KeyFilter filter)
{
    keyFilters_.insert(widget, std::move(filter));
    widget->installEventFilter(this);
}

void HandlerWiring::installExitHandler(QWidget* widget, Handler handler)
{
    exitHandlers_.insert(widget, std::move(handler));
    widget->installEventFilter(this);
}

bool HandlerWiring::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && keyFilters_.contains(watched))
        return filterKey(watched, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::FocusOut && exitHandlers_.contains(watched))
        handleFocusOut(watched, static_cast<QFocusEvent*>(event));
    return QObject::eventFilter(watched, event);
}

bool HandlerWiring::filterKey(QObject* watched, QKeyEvent* event)
{
    const std::optional<QChar> typed = typedCharacter(*event);
    if (!typed)
        return false;
    QChar key = *typed;
    const KeyFilter filter = keyFilters_.value(watched);
    bool dropped = true; // a filter that fails keeps its character out
    platform::reportErrors([&] {
        filter(key);
        dropped = key.isNull();
    });
    return dropped;
}

void HandlerWiring::handleFocusOut(QObject* watched, QFocusEvent* event)
{
    // Focus lost to a message box or a popup is not the user leaving the
    // field; and a check's own message must not start another check, or two
    // fields would pull the focus back and forth for ever.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (leaveCheckRunning_)
        return;
    const QScopedValueRollback running(leaveCheckRunning_, true);
    runHandler(exitHandlers_.value(watched));
}

} // namespace app

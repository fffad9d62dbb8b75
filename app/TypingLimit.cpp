// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TypingLimit.h"

#include "app/KeyInput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>

namespace app
{

namespace
{

const char* const LimitProperty = "typingLimit";

// Drops a typed character when the edit already holds as many characters as
// its limit allows; a selection it would replace makes room. Control
// characters (backspace, the clipboard shortcuts) always pass.
class TypingLimitFilter : public QObject
{
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* edit = qobject_cast<const QLineEdit*>(watched);
        const std::optional<QChar> typed = typedCharacter(*static_cast<QKeyEvent*>(event));
        if (!edit || !typed || typed->unicode() < 0x20 || typed->unicode() == 0x7f)
            return false;
        const int limit = typingLimit(edit);
        return limit > 0 && edit->text().size() - edit->selectionLength() >= limit;
    }
};

} // namespace

void setTypingLimit(QLineEdit* edit, int limit)
{
    if (!edit->property(LimitProperty).isValid())
        edit->installEventFilter(new TypingLimitFilter(edit));
    edit->setProperty(LimitProperty, limit);
}

int typingLimit(const QLineEdit* edit)
{
    return edit->property(LimitProperty).toInt();
}

} // namespace app

/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The program's message boxes. Every text the user sees goes through one
// presenter, so tests can swap in a recorder that answers OK at once.

#include "platform/Message.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace platform
{

class MessagePresenter
{
  public:
    virtual ~MessagePresenter() = default;
    // Shows one modal box with a single OK button and returns once it is closed.
    virtual void present(const Message& message) = 0;
};

// Answers every box at once and keeps what it was shown, in order.
class RecordingPresenter : public MessagePresenter
{
  public:
    void present(const Message& message) override;

    QList<Message> messages;
    // Runs while the "box" is up, e.g. to look at the device before OK is pressed.
    std::function<void(const Message&)> onPresent;
};

// Installs a presenter; nullptr restores the real message boxes. Not owned.
void setMessagePresenter(MessagePresenter* presenter);

// The box the real presenter runs for a message, built but not shown, so its
// icon, caption, text and buttons can be checked without a modal loop.
std::unique_ptr<QMessageBox> makeMessageBox(const Message& message, QWidget* parent = nullptr);

// Shows a message built elsewhere (e.g. a page check's), as it is.
void showMessage(const Message& message);

void showInformation(const QString& text);
void showPlain(const QString& text);
void showWarning(const QString& caption, const QString& text);
void showError(const QString& text);

} // namespace platform

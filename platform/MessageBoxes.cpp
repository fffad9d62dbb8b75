// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace platform
{

namespace
{

// Shows messages through one replaceable presenter. The show functions build a Message and pass it
// to showMessage(), which asks presenter() for the target: the one set by setMessagePresenter(),
// or else modal message boxes.
QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Plain:
        return QMessageBox::NoIcon;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Texts carry the old platform's bare carriage returns as line breaks
// ("...\r\r..."); a Qt label wants line feeds.
QString displayText(const QString& text)
{
    QString shown = text;
    // Pairs go first: replacing single carriage returns before them would turn each "\r\n" into
    // two line feeds.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

class MessageBoxPresenter : public MessagePresenter
{
  public:
    void present(const Message& message) override
    {
        // exec() returns when the user closes the box, and the temporary pointer keeps the box
        // alive until then.
        makeMessageBox(message, QApplication::activeWindow())->exec();
    }
};

// Not owned here; null selects the message boxes.
MessagePresenter* installedPresenter = nullptr;

MessagePresenter& presenter()
{
    static MessageBoxPresenter messageBoxes;
    return installedPresenter ? *installedPresenter : messageBoxes;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const Message& message, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(iconOf(message.kind), message.caption,
                                             displayText(message.text), QMessageBox::Ok, parent);
    // Texts may quote what the user typed; never let that render as markup.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(QMessageBox::Ok);
    return box;
}

void RecordingPresenter::present(const Message& message)
{
    // Recorded before the callback runs, so the callback already finds this message in the list.
    messages.append(message);
    if (onPresent)
        onPresent(message);
}

void setMessagePresenter(MessagePresenter* presenter)
{
    // Only the pointer is kept, so the presenter must stay alive until it is replaced or reset
    // with null.
    installedPresenter = presenter;
}

void showMessage(const Message& message)
{
    presenter().present(message);
}

void showInformation(const QString& text)
{
    showMessage(informationMessage(text));
}

void showPlain(const QString& text)
{
    showMessage(plainMessage(text));
}

void showWarning(const QString& caption, const QString& text)
{
    showMessage(warningMessage(caption, text));
}

void showError(const QString& text)
{
    showMessage(errorMessage(text));
}

} // namespace platform

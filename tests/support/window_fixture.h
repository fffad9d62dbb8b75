/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// A main window over a settings file of the test's own, with every message
// recorded instead of shown.

#include "app/ConnectPage.h"
#include "app/ConnectPagePorts.h"
#include "app/LinksetMain.h"
#include "app/ModemPage.h"
#include "app/WirelessPage.h"

#include "platform/MessageBoxes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class WindowFixture
{
  public:
    WindowFixture() { platform::setMessagePresenter(&presenter); }
    ~WindowFixture() { platform::setMessagePresenter(nullptr); }
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    app::AppSettingsPaths paths() const
    {
        return {dir.filePath(QStringLiteral("options.ini")),
                dir.filePath(QStringLiteral("secret.key"))};
    }

    // Lines of the "Config" section, one "Key=Value" per line; none writes no file.
    void writeConfig(const QString& lines) const
    {
        if (lines.isNull())
            return;
        QFile file(paths().optionsFile);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Config]\n" + lines.toUtf8() + "\n");
    }

    app::TLinkset& open()
    {
        window = std::make_unique<app::TLinkset>(paths());
        return *window;
    }

    template <typename T = QWidget> T* control(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const platform::Message& message : presenter.messages)
            texts << message.text;
        return texts;
    }

    QTemporaryDir dir;
    platform::RecordingPresenter presenter;
    std::unique_ptr<app::TLinkset> window;
};

// What a control shows, in one comparable text: an edit's text, a list's
// selected position, a button's checked state.
inline QString shownValue(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->displayText();
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return QString::number(list->currentIndex());
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    return QStringLiteral("?");
}

// Whether the user can reach a control: "on"/"off" with its parents' state,
// plus " hidden" when the control itself is hidden (pages not shown do not count).
inline QString usability(const QWidget* control)
{
    QString state =
        control->isEnabledTo(control->window()) ? QStringLiteral("on") : QStringLiteral("off");
    if (control->isHidden())
        state += QStringLiteral(" hidden");
    return state;
}

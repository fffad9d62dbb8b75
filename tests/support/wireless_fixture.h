/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// The wireless page as the user works it: the window shown and active with
// the (normally hidden) wireless tab brought up, and IPconfig.ini in the
// test's own directory. Each window's page starts with fresh key records.

#include "key_records.h"
#include "window_fixture.h"

#include "dialogs/IpConfigFile.h"

#include <QComboBox>
#include <QTabWidget>

class WirelessFixture : public WindowFixture
{
  public:
    WirelessFixture() { dialogs::setIpConfigDirectory(dir.path()); }
    ~WirelessFixture() { dialogs::setIpConfigDirectory(QString()); }

    app::TLinkset& openPage(const app::AppSettingsPaths* otherPaths = nullptr)
    {
        window = std::make_unique<app::TLinkset>(otherPaths ? *otherPaths : paths());
        window->show();
        auto* pages = control<QTabWidget>(QStringLiteral("PageControl1"));
        QWidget* page = control(QStringLiteral("TabSheet2"));
        // The tab is hidden on show; the tests need its controls on screen.
        pages->setTabVisible(pages->indexOf(page), true);
        pages->setCurrentWidget(page);
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window did not become active");
        return *window;
    }

    app::WepKeyRecords& keyRecords() const { return window->wirelessPage().keyRecords(); }

    QLineEdit* edit(const QString& name) const { return control<QLineEdit>(name); }
    QComboBox* list(const QString& name) const { return control<QComboBox>(name); }

    // A pick by the user: the selection changes and the list reports it.
    void pick(const QString& listName, int index) const
    {
        QComboBox* box = list(listName);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The key edit n (1..4).
    QLineEdit* keyEdit(int key) const { return edit(QStringLiteral("WepPasswordEdt%1").arg(key)); }
};

/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// "About Quillon" (F1 in the main window): the version, the licences, where
// this machine keeps the settings and the history of applied changes, the
// manual pages, and how to rehearse with the simulated terminal.

#include <QDialog>
#include <QString>

namespace dialogs
{

struct AboutFacts {
    QString settingsDirectory; // where options.ini and IPconfig.ini live
    QString historyDirectory;  // where the history of applied changes lives
};

class AboutQuillon : public QDialog
{
    Q_OBJECT

  public:
    explicit AboutQuillon(const AboutFacts& facts, QWidget* parent = nullptr);

    // This build's version, as the programs report it with --version.
    static QString programVersion();
};

} // namespace dialogs

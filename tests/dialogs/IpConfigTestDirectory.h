/* SPDX-License-Identifier: GPL-3.0-or-later */
// The folder IPconfig.ini is kept in, moved to a temporary directory for the
// length of one test and given back afterwards.
#pragma once

#include "blocking_file.h"
#include "dialogs/IpConfigFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class IpConfigTestDirectory
{
  public:
    IpConfigTestDirectory() { dialogs::setIpConfigDirectory(dir_.path()); }
    ~IpConfigTestDirectory() { dialogs::setIpConfigDirectory(QString()); }
    IpConfigTestDirectory(const IpConfigTestDirectory&) = delete;
    IpConfigTestDirectory& operator=(const IpConfigTestDirectory&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString iniPath() const { return filePath(QStringLiteral("IPconfig.ini")); }

    // Fails the calling test when the file cannot be written.
    void writeIni(const QByteArray& content) const
    {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Moves the folder to a regular file, so that no write can succeed, not
    // even as root. Returns that path; empty when the file could not be made.
    QString moveOntoRegularFile() const
    {
        const QString notADirectory = filePath(QStringLiteral("blocker"));
        if (!createBlockingFile(notADirectory))
            return QString();
        dialogs::setIpConfigDirectory(notADirectory);
        return notADirectory;
    }

  private:
    QTemporaryDir dir_;
};

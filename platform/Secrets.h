/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// Secrets stored in settings files (the modem password) are kept in a
// protected form: libsodium secretbox under a random per-user key kept in a
// file of mode 0600. The stored text is a marker prefix plus base64 of nonce
// and ciphertext; text without the marker is a clear value from an older file.
//
// A key file is used only when it is a regular file of the right size, owned
// by the user and private to them; anything else (a link, a pipe, a file
// others can read) is treated as no key at all.

#include <QString>
#include <QStringList>

#include <optional>

namespace platform
{

class SecretStore
{
  public:
    // keyFile: where the per-user key lives; created on first protect().
    explicit SecretStore(QString keyFile);

    // The default key file in the user's configuration directory.
    static QString defaultKeyFile();

    static const QString& marker();

    // Protected form of a clear value. A key file that cannot be used is
    // moved aside to "<key file>.bad" and a new key is made in its place.
    // Throws WriteError when no key file can be created.
    QString protect(const QString& clear) const;

    // The clear value of a stored text: a value without the marker is
    // returned unchanged (an empty stored value is an empty clear value).
    // A text the current key cannot turn back is tried with the keys set
    // aside earlier that the user owns, newest first. No value when none
    // turns it back: missing or unusable key files, another key, damaged or
    // cut text.
    std::optional<QString> tryReveal(const QString& stored) const;

    // As tryReveal(), with an empty string for a text that cannot be turned back.
    QString reveal(const QString& stored) const;

    // Where protect() puts a key file it cannot use: "<key file>.bad", or,
    // when that is taken, "<key file>.bad.1", ".bad.2" and so on. A file set
    // aside earlier is never replaced.
    static QString setAsideFile(const QString& keyFile);

    // The key files set aside so far, newest first. tryReveal() tries them,
    // after the current key, for values saved before it was made.
    static QStringList setAsideFiles(const QString& keyFile);

  private:
    QString keyFile_;
};

// Makes this process not dumpable: no core file, and no other process of the
// same user attaching to it, can carry a password the program holds. Called
// first thing by every program that handles secrets.
void keepSecretsOutOfCoreDumps();

} // namespace platform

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
    // No value when a protected text cannot be turned back: missing or
    // unusable key file, another key, damaged or cut text.
    std::optional<QString> tryReveal(const QString& stored) const;

    // As tryReveal(), with an empty string for a text that cannot be turned back.
    QString reveal(const QString& stored) const;

    // Where protect() puts a key file it cannot use.
    static QString setAsideFile(const QString& keyFile);

  private:
    QString keyFile_;
};

} // namespace platform

#pragma once
// Secrets stored in settings files (the modem password) are kept in a
// protected form: libsodium secretbox under a random per-user key kept in a
// file of mode 0600. The stored text is a marker prefix plus base64 of nonce
// and ciphertext; text without the marker is a clear value from an older file.

#include <QString>

namespace platform {

class SecretStore
{
public:
    // keyFile: where the per-user key lives; created on first protect().
    explicit SecretStore(QString keyFile);

    // The default key file in the user's configuration directory.
    static QString defaultKeyFile();

    static const QString& marker();

    // Protected form of a clear value. Throws WriteError when the key file
    // cannot be created.
    QString protect(const QString& clear) const;

    // The clear value of a stored text: a value without the marker is
    // returned unchanged; a protected value that cannot be opened (other
    // user's key, damaged text, missing key file) gives an empty string.
    QString reveal(const QString& stored) const;

private:
    QString keyFile_;
};

} // namespace platform

#include "platform/Secrets.h"

#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

constexpr qsizetype NonceSize = crypto_secretbox_NONCEBYTES;
constexpr qsizetype TagSize = crypto_secretbox_MACBYTES;

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The key never outlives the call that needed it.
struct SecretKey {
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }

    std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
};

enum class KeyState { Loaded, Missing, Unusable };

// Read with plain POSIX calls so no buffered copy of the key is left behind.
KeyState loadKey(const QString& path, SecretKey& key)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Unusable;

    // One byte more than a key, to notice a file that is too long.
    std::array<unsigned char, crypto_secretbox_KEYBYTES + 1> buffer{};
    size_t total = 0;
    while (total < buffer.size()) {
        const ssize_t got = ::read(fd, buffer.data() + total, buffer.size() - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += size_t(got);
    }
    ::close(fd);

    const bool complete = total == key.bytes.size();
    if (complete)
        std::memcpy(key.bytes.data(), buffer.data(), key.bytes.size());
    sodium_memzero(buffer.data(), buffer.size());
    return complete ? KeyState::Loaded : KeyState::Unusable;
}

void makePrivateDirectory(const QString& directory)
{
    if (QFileInfo(directory).isDir())
        return;
    if (!QDir().mkpath(directory))
        throw WriteError(directory);
    QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Writes a fresh key beside its final name and links it into place: link()
// refuses to replace an existing file, so a key that another run created in
// the meantime is kept and every stored secret stays readable.
void createKey(const QString& path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    const QString directory = QFileInfo(fullPath).absolutePath();
    makePrivateDirectory(directory);

    QTemporaryFile temporary(directory + QStringLiteral("/.secret.key.XXXXXX"));
    if (!temporary.open()) // QTemporaryFile creates its file with mode 0600
        throw WriteError(fullPath);

    SecretKey key;
    crypto_secretbox_keygen(key.bytes.data());
    const int fd = temporary.handle();
    if (::write(fd, key.bytes.data(), key.bytes.size()) != ssize_t(key.bytes.size()) ||
        ::fsync(fd) != 0)
        throw WriteError(fullPath);

    if (::link(QFile::encodeName(temporary.fileName()).constData(),
               QFile::encodeName(fullPath).constData()) != 0 &&
        errno != EEXIST)
        throw WriteError(fullPath);
}

} // namespace

SecretStore::SecretStore(QString keyFile) : keyFile_(std::move(keyFile)) {}

QString SecretStore::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillon/secret.key");
}

const QString& SecretStore::marker()
{
    static const QString prefix = QStringLiteral("qsb1:");
    return prefix;
}

QString SecretStore::protect(const QString& clear) const
{
    const QString fullPath = QFileInfo(keyFile_).absoluteFilePath();
    if (!sodiumReady())
        throw WriteError(fullPath);

    SecretKey key;
    KeyState state = loadKey(keyFile_, key);
    if (state == KeyState::Missing) {
        createKey(keyFile_);
        state = loadKey(keyFile_, key);
    }
    // A damaged key file is left alone: replacing it would orphan whatever it protects.
    if (state != KeyState::Loaded)
        throw WriteError(fullPath);

    QByteArray message = clear.toUtf8();
    QByteArray box(NonceSize + TagSize + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, NonceSize);
    crypto_secretbox_easy(nonce + NonceSize,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          size_t(message.size()), nonce, key.bytes.data());
    sodium_memzero(message.data(), size_t(message.size()));
    return marker() + QString::fromLatin1(box.toBase64());
}

QString SecretStore::reveal(const QString& stored) const
{
    if (!stored.startsWith(marker()))
        return stored;

    const auto decoding = QByteArray::fromBase64Encoding(stored.sliced(marker().size()).toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& decoded = decoding.decoded;
    if (!decoding || decoded.size() < NonceSize + TagSize || !sodiumReady())
        return {};

    SecretKey key;
    if (loadKey(keyFile_, key) != KeyState::Loaded)
        return {};

    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.constData());
    QByteArray clear(decoded.size() - NonceSize - TagSize, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                   nonce + NonceSize, size_t(decoded.size() - NonceSize), nonce,
                                   key.bytes.data()) != 0)
        return {};
    const QString result = QString::fromUtf8(clear);
    sodium_memzero(clear.data(), size_t(clear.size()));
    return result;
}

} // namespace platform

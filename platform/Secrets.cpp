// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Secrets.h"

#include "platform/Errors.h"
#include "platform/Utf8Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform
{

namespace
{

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

// Only a regular file that belongs to the user, is private to them and holds
// exactly one key is trusted. O_NOFOLLOW refuses a symbolic link and
// O_NONBLOCK keeps a FIFO from blocking the open; fstat then rejects
// everything that is not a plain file before a byte is read.
bool trustworthyKeyFile(int fd)
{
    struct stat info {
    };
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 &&
           info.st_size == off_t(crypto_secretbox_KEYBYTES);
}

// Read with plain POSIX calls so no buffered copy of the key is left behind.
KeyState loadKey(const QString& path, SecretKey& key)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? KeyState::Missing : KeyState::Unusable;
    if (!trustworthyKeyFile(fd)) {
        ::close(fd);
        return KeyState::Unusable;
    }

    // One byte more than a key, to notice a file that grew since fstat.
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

// Renames without ever replacing a file at `to`: false with EEXIST when one
// is there. Where the file system cannot rename that way, a hard link and
// the removal of the old name do the same.
bool renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

// Set-aside names are numbered upwards; the number tells which is newer.
constexpr int MaxSetAsideFiles = 1000;

QString setAsideName(const QString& keyFile, int number)
{
    return number == 0
               ? SecretStore::setAsideFile(keyFile)
               : SecretStore::setAsideFile(keyFile) + QLatin1Char('.') + QString::number(number);
}

// The unusable file is kept rather than deleted: it may still be the key
// that opens older stored values, and the user may want to put it right.
// An earlier set-aside is never replaced, for the same reason: after a run
// under another user's identity (sudo -E) and a normal run, the user's own
// first key is still there.
void setAside(const QString& path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    const QByteArray from = QFile::encodeName(fullPath);
    for (int number = 0; number < MaxSetAsideFiles; ++number) {
        if (renameNoReplace(from, QFile::encodeName(setAsideName(fullPath, number))))
            return;
        if (errno == ENOENT)
            return; // another run set it aside first
        if (errno != EEXIST)
            break;
    }
    throw WriteError(fullPath);
}

// Opens a stored box with one key file; nothing when that key is unusable or
// is not the key the box was made with.
std::optional<QString> openWithKey(const QString& keyFile, const QByteArray& decoded)
{
    SecretKey key;
    if (loadKey(keyFile, key) != KeyState::Loaded)
        return std::nullopt;

    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded.constData());
    QByteArray clear(decoded.size() - NonceSize - TagSize, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()),
                                   nonce + NonceSize, size_t(decoded.size() - NonceSize), nonce,
                                   key.bytes.data()) != 0)
        return std::nullopt;
    const QString result = platform::textFromUtf8(clear);
    sodium_memzero(clear.data(), size_t(clear.size()));
    return result;
}

} // namespace

SecretStore::SecretStore(QString keyFile) : keyFile_(std::move(keyFile)) {}

QString SecretStore::defaultKeyFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quillon/secret.key");
}

QString SecretStore::setAsideFile(const QString& keyFile)
{
    return keyFile + QStringLiteral(".bad");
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
    if (state == KeyState::Unusable)
        setAside(keyFile_);
    if (state != KeyState::Loaded) {
        createKey(keyFile_);
        state = loadKey(keyFile_, key);
    }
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
    return tryReveal(stored).value_or(QString());
}

std::optional<QString> SecretStore::tryReveal(const QString& stored) const
{
    if (!stored.startsWith(marker()))
        return stored;

    const auto decoding = QByteArray::fromBase64Encoding(stored.sliced(marker().size()).toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& decoded = decoding.decoded;
    if (!decoding || decoded.size() < NonceSize + TagSize || !sodiumReady())
        return std::nullopt;

    if (auto clear = openWithKey(keyFile_, decoded))
        return clear;
    // Saved before the current key was made: one of the keys set aside may
    // still open it. Only those the user owns and keeps private count, as
    // for the current key; the next save protects it with the current key.
    for (const QString& earlier : setAsideFiles(keyFile_))
        if (auto clear = openWithKey(earlier, decoded))
            return clear;
    return std::nullopt;
}

QStringList SecretStore::setAsideFiles(const QString& keyFile)
{
    const QFileInfo info(QFileInfo(keyFile).absoluteFilePath());
    const QString first = setAsideFile(info.fileName());
    QList<std::pair<int, QString>> found;
    const QStringList names = info.dir().entryList({first, first + QStringLiteral(".*")},
                                                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        bool numbered = false;
        const int number = name == first ? 0 : name.sliced(first.size() + 1).toInt(&numbered);
        if (name == first || (numbered && number > 0))
            found << std::pair{number, info.dir().filePath(name)};
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a > b; });
    QStringList files;
    for (const auto& entry : found)
        files << entry.second;
    return files;
}

void keepSecretsOutOfCoreDumps()
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// The carrier list reader (mobile-broadband-provider-info's format) against
// any bytes, read from a file as "Choose…" reads it and from a device.
// Besides not crashing:
//  - the two readings agree;
//  - an accepted list has no more access points than the text has "<apn",
//    no more providers than "<provider" and no more countries than
//    "<country": a list that says more than it holds (an entity that
//    expands to markup, an element of another namespace taken for ours)
//    would put entries before the user that no carrier published;
//  - every entry has a value and a usage; a refused list gives no part of
//    itself and a reason with a line the text has;
//  - the reader's heap grows by no more than 64 bytes per input byte.
//
// Input: the file's bytes.
#include "carriers/AccessPointDatabase.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/heap_watch.h"
#include "fuzz/scratch.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace
{

// The XML reader's buffers and the file's path.
constexpr std::int64_t FixedAllowance = 64 * 1024;

const QString& listFile()
{
    static const QString path = fuzz::scratchDir().filePath(QStringLiteral("serviceproviders.xml"));
    return path;
}

void checkBounded(const fuzz::HeapWatch& watch, std::size_t size)
{
    if (!fuzz::withinHeapBound(watch, size, FixedAllowance))
        std::fprintf(stderr, "heap grew by %lld bytes for %zu input bytes\n",
                     static_cast<long long>(*watch.peakGrowth()), size);
    FUZZ_CHECK(fuzz::withinHeapBound(watch, size, FixedAllowance));
}

void checkAccepted(const profile::AccessPointDatabase& database, const QByteArray& bytes)
{
    FUZZ_CHECK(database.accessPointCount() <= bytes.count("<apn"));
    FUZZ_CHECK(database.providerCount() <= bytes.count("<provider"));
    FUZZ_CHECK(database.countries.size() <= bytes.count("<country"));
    for (const profile::Country& country : database.countries)
        for (const profile::Provider& provider : country.providers)
            for (const profile::AccessPoint& entry : provider.accessPoints) {
                FUZZ_CHECK(!entry.apn.isEmpty() && entry.apn == entry.apn.trimmed());
                FUZZ_CHECK(!entry.usage.isEmpty());
            }
}

bool sameLists(const profile::AccessPointDatabase& a, const profile::AccessPointDatabase& b)
{
    if (a.countries.size() != b.countries.size())
        return false;
    for (qsizetype c = 0; c < a.countries.size(); ++c) {
        const profile::Country& x = a.countries.at(c);
        const profile::Country& y = b.countries.at(c);
        if (x.code != y.code || x.name != y.name || x.providers.size() != y.providers.size())
            return false;
        for (qsizetype p = 0; p < x.providers.size(); ++p) {
            const profile::Provider& u = x.providers.at(p);
            const profile::Provider& v = y.providers.at(p);
            if (u.name != v.name || u.otherNames != v.otherNames ||
                u.accessPoints.size() != v.accessPoints.size() ||
                u.networks.size() != v.networks.size())
                return false;
            for (qsizetype e = 0; e < u.accessPoints.size(); ++e) {
                const profile::AccessPoint& s = u.accessPoints.at(e);
                const profile::AccessPoint& t = v.accessPoints.at(e);
                if (s.apn != t.apn || s.name != t.name || s.usage != t.usage ||
                    s.plans != t.plans || s.userName != t.userName || s.password != t.password ||
                    s.authentication != t.authentication || s.dnsServers != t.dnsServers)
                    return false;
            }
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::writeFile(listFile(), bytes);

    profile::AccessPointReadResult fromFile;
    {
        const fuzz::HeapWatch watch;
        fromFile = profile::readAccessPointDatabaseFile(listFile());
        checkBounded(watch, size);
    }
    QByteArray copy = bytes;
    QBuffer device(&copy);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly));
    const profile::AccessPointReadResult fromDevice = profile::readAccessPointDatabase(device);

    FUZZ_CHECK(fromFile.ok == fromDevice.ok);
    if (!fromFile.ok) {
        FUZZ_CHECK(fromFile.database.countries.isEmpty());
        FUZZ_CHECK(fromDevice.database.countries.isEmpty());
        FUZZ_CHECK(fromFile.errorLine == fromDevice.errorLine);
        // Line feeds, carriage returns and pairs of them each end a line.
        FUZZ_CHECK(fromFile.errorLine >= 1 &&
                   fromFile.errorLine <= bytes.count('\n') + bytes.count('\r') + 1);
        FUZZ_CHECK(fromFile.error.startsWith(listFile() + QStringLiteral(" line ")));
        return 0;
    }
    FUZZ_CHECK(fromFile.error.isEmpty());
    checkAccepted(fromFile.database, bytes);
    FUZZ_CHECK(sameLists(fromFile.database, fromDevice.database));
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON profile of quillon-cli ("--profile -") against any bytes. Besides
// not crashing:
//  - a refusal names the source;
//  - an accepted profile holds profile keys only, and passes the modem
//    page's checks or fails them with one of their messages about the key
//    the error names (modem_check_property.h);
//  - the reader's heap grows by no more than 64 bytes per input byte, plus a
//    bounded cost of nesting.
//
// Input: the JSON text. Protected passwords open with the fixed key of
// fuzz/scratch.h.
#include "cli/Profile.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/heap_watch.h"
#include "fuzz/modem_check_property.h"
#include "fuzz/scratch.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace
{

const QString Source = QStringLiteral("fuzz");

// What the JSON parser allocates whatever its input, plus what it keeps for
// each open array or object: some 130 bytes a level, and Qt's parser refuses
// more than 1024 levels, so nesting costs a bounded amount however it is
// written.
constexpr std::int64_t QtNestingLimit = 1024;
constexpr std::int64_t FixedAllowance = 64 * 1024 + QtNestingLimit * 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString& keyFile = fuzz::fixedKeyFile();
    cli::profileKeys(); // the key lists are built once, before the heap is watched

    cli::ProfileLoad loaded;
    {
        const fuzz::HeapWatch watch;
        loaded = cli::loadJsonProfile(json, keyFile, Source);
        if (!fuzz::withinHeapBound(watch, size, FixedAllowance))
            std::fprintf(stderr, "heap grew by %lld bytes for %zu input bytes\n",
                         static_cast<long long>(*watch.peakGrowth()), size);
        FUZZ_CHECK(fuzz::withinHeapBound(watch, size, FixedAllowance));
    }
    if (!loaded.profile) {
        FUZZ_CHECK(loaded.error.startsWith(QStringLiteral("profile ") + Source + ": "));
        return 0;
    }
    FUZZ_CHECK(loaded.error.isEmpty());
    fuzz::checkModemCheckOutcome(*loaded.profile);
    return 0;
}

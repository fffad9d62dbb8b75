// SPDX-License-Identifier: GPL-3.0-or-later
// The texts the library gives for statuses, as a caller of the shared object
// sees them.
#include "libcommpro/commpro.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{

struct StatusRow {
    std::int32_t status;
    const char* text;
};

class StatusText : public ::testing::TestWithParam<StatusRow>
{
};

TEST_P(StatusText, NamesTheStatus)
{
    EXPECT_STREQ(KAVEL_STATUS_TEXT(GetParam().status), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StatusText,
    ::testing::Values(
        StatusRow{COMMPRO_STATUS_OK, "success"},
        StatusRow{COMMPRO_STATUS_NO_SUCH_OPTION, "the device has no such option"},
        StatusRow{COMMPRO_STATUS_UNKNOWN_COMMAND, "the device does not know the command"},
        StatusRow{COMMPRO_STATUS_REFUSED, "the device refused the request"},
        StatusRow{COMMPRO_STATUS_STORE_FAILED, "the device could not store the option"},
        StatusRow{COMMPRO_STATUS_BAD_HANDLE, "unknown or closed link handle"},
        StatusRow{COMMPRO_STATUS_TIMEOUT, "no reply within the time-out"},
        StatusRow{COMMPRO_STATUS_LINK_LOST, "the link was lost"},
        StatusRow{COMMPRO_STATUS_BAD_ARGUMENTS, "bad arguments"},
        StatusRow{COMMPRO_STATUS_REPLY_TOO_LARGE, "the reply was larger than the buffer"},
        StatusRow{0, "unknown status 0"}, StatusRow{1999, "unknown status 1999"},
        StatusRow{2005, "unknown status 2005"}, StatusRow{3006, "unknown status 3006"},
        StatusRow{65535, "unknown status 65535"}, StatusRow{-1, "unknown status -1"}),
    [](const auto& info) {
        const std::int32_t status = info.param.status;
        return status < 0 ? std::string("Negative") : "Status" + std::to_string(status);
    });

// The texts of known statuses are the library's own, the same on every call
// and every thread; an unknown one's stays put while other threads ask.
TEST(StatusText, KnownTextsAreStaticAndUnknownOnesAreThreadsOwn)
{
    const char* timeout = KAVEL_STATUS_TEXT(COMMPRO_STATUS_TIMEOUT);
    const char* mine = KAVEL_STATUS_TEXT(4242);
    const char* fromOtherThread = nullptr;
    std::thread other([&] {
        fromOtherThread = KAVEL_STATUS_TEXT(COMMPRO_STATUS_TIMEOUT);
        KAVEL_STATUS_TEXT(5151);
    });
    other.join();
    EXPECT_EQ(fromOtherThread, timeout);
    EXPECT_STREQ(mine, "unknown status 4242");
}

} // namespace

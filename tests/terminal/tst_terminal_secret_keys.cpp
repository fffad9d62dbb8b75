// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated device keeps its own list of secret keys (it uses no Qt and
// cannot link the program's key table); this holds the two equal, so the
// journal masks exactly what the program treats as secret.

#include "profile/ModemKeys.h"
#include "profile/SecretKeys.h"
#include "terminal/secrets.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace profile;

namespace
{

std::set<std::string> programSecrets()
{
    std::set<std::string> keys;
    for (const QString& key : secretOptionKeys())
        keys.insert(key.toStdString());
    return keys;
}

std::set<std::string> terminalSecrets()
{
    std::set<std::string> keys;
    for (std::string_view key : quillon::terminal::secretKeys())
        keys.insert(std::string(key));
    return keys;
}

} // namespace

TEST(TerminalSecretKeys, EqualTheKeyTableSecrets)
{
    EXPECT_EQ(terminalSecrets(), programSecrets());
}

TEST(TerminalSecretKeys, EveryOtherModemKeyIsJournalledAsItStands)
{
    for (const ModemKeyRow& row : modemKeyRows()) {
        const std::string option = row.key.toStdString() + "=value";
        const std::string expected = row.secret ? row.key.toStdString() + "=***" : option;
        EXPECT_EQ(quillon::terminal::maskSecretOption(option), expected) << option;
    }
}

/* SPDX-License-Identifier: GPL-3.0-or-later */
#pragma once
// quillon-cli apply: one profile to one device or to every device of an
// inventory. Everything that can be wrong with the input is found before the
// first device is contacted.

#include "cli/CommandLine.h"

#include <QIODevice>
#include <QList>
#include <QString>

namespace cli
{

struct DevicePlan;

struct ApplyPlan {
    QList<DevicePlan> devices;
    QString error; // set when the run must not start; exit status 1
};

// Loads the profile and the inventory and checks every device's merged
// profile with the page's checks. keyFile opens protected passwords.
ApplyPlan planApply(const ApplyRequest& request, const QString& keyFile, QIODevice& standardInput);

// Runs the apply and returns the exit status (0, 1, 2, 4 or 6).
int runApply(const ApplyRequest& request, const QString& keyFile, QIODevice& standardInput);

// Runs a plan made elsewhere (a restore's) exactly as an apply runs its own;
// `program` names the run in the history.
int runApplyPlan(const ApplyPlan& plan, const ApplyRequest& request, const QString& keyFile,
                 const QString& program);

} // namespace cli

# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# Shared by the quillon.fleet modules: the profile keys that the module
# parameters stand for, and the call of quillon-cli.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

# The profile keys the module parameters stand for, and how a parameter's
# value is spelled in the profile, as the key table has them.
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_keys import (
    CHOICE_VALUES,
    PROFILE_PARAMETERS,
)

DEVICE_PARAMETERS = dict(
    device=dict(type="str", required=True),
    device_number=dict(type="int", default=1),
    cli=dict(type="path", default=None),
)


def profile_from_params(params):
    """The JSON profile for quillon-cli: only the keys the task gives."""
    profile = {}
    for parameter, key in PROFILE_PARAMETERS:
        value = params.get(parameter)
        if value is None:
            continue
        if parameter in CHOICE_VALUES:
            value = CHOICE_VALUES[parameter][value]
        profile[key] = str(value)
    return profile


def cli_path(module):
    if module.params.get("cli"):
        return module.params["cli"]
    return module.get_bin_path("quillon-cli", required=True)


def run_cli(module, arguments, data=None, **options):
    """Runs quillon-cli without a shell; data goes to its standard input.
    Further options go to run_command as they stand."""
    command = [cli_path(module)] + arguments
    return module.run_command(command, data=data, binary_data=False, use_unsafe_shell=False, **options)


def cli_failure(rc, err):
    """The message for a run of quillon-cli that left no report."""
    return err.strip() or "quillon-cli ended with status %d" % rc


def last_json_line(text):
    for line in reversed(text.splitlines()):
        line = line.strip()
        if line.startswith("{"):
            return json.loads(line)
    return None


def device_changed(report):
    """Whether a device was changed (or, in check mode, would be).

    A failed batch still changed the device when some write was acknowledged
    or found in place afterwards, and may have when a write got no answer (a
    link lost part-way): then "changed" is the only claim that cannot be
    false. So is a device whose restart or enable went unacknowledged: its
    values were written all the same.
    """
    if report.get("status") == "changed":
        return True
    return bool(report.get("written_keys") or report.get("confirmed_keys")
                or report.get("unknown_keys"))


def cli_warnings(err):
    """quillon-cli's own messages on standard error (a history not kept, a
    damaged history file set aside, a value not put back), for the module to
    pass on as Ansible warnings. The summary and its per-device lines are
    not among them: the results say the same."""
    prefix = "quillon-cli: "
    return [line[len(prefix):].strip() for line in err.splitlines()
            if line.startswith(prefix) and line[len(prefix):].strip()]


def report_fields(report):
    """What a report line tells beyond the diff, as the modules return it."""
    return dict(
        device_number=report.get("device_number"),
        written_keys=report.get("written_keys", []),
        confirmed_keys=report.get("confirmed_keys", []),
        unknown_keys=report.get("unknown_keys", []),
        failed_keys=report.get("failed_keys", []),
        restart=report.get("restart"),
        enable=report.get("enable"),
        history=report.get("history"),
        verified=report.get("verified"),
        duration_ms=report.get("duration_ms"),
    )

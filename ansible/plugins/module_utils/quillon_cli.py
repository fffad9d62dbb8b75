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
import os
import re

# The oldest quillon-cli whose commands, options and reports the modules use.
MINIMUM_CLI_VERSION = "0.1.0"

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


def version_tuple(text):
    """(major, minor, patch) of the first dotted version in text, or None."""
    match = re.search(r"(\d+)\.(\d+)(?:\.(\d+))?", text or "")
    if match is None:
        return None
    return tuple(int(part or 0) for part in match.groups())


def cli_version_problem(path, rc, out, err=""):
    """Why the quillon-cli at path, which printed out (and err) for -V and
    ended with rc, cannot serve the modules; None when it can."""
    found = None
    for line in (out or "").splitlines():
        if line.startswith("quillon-cli "):
            found = line[len("quillon-cli "):].strip()
            break
    if rc != 0 or found is None or version_tuple(found) is None:
        said = (err or "").strip().splitlines()
        return ("quillon-cli at %s did not tell its version (quillon-cli -V ended with status %d%s); "
                "the quillon.fleet collection needs quillon-cli %s or newer"
                % (path, rc, ": " + said[0] if said else "", MINIMUM_CLI_VERSION))
    if version_tuple(found) < version_tuple(MINIMUM_CLI_VERSION):
        return ("quillon-cli %s at %s is too old: the quillon.fleet collection needs quillon-cli %s or newer"
                % (found, path, MINIMUM_CLI_VERSION))
    return None


# One check of each program per module run, however often it is called.
_checked_cli = {}


def cli_path(module):
    """The quillon-cli this host runs, once its version is known to be new
    enough; fails the task otherwise, naming what was found and what is needed."""
    path = module.params.get("cli") or module.get_bin_path("quillon-cli")
    if not path:
        module.fail_json(msg="quillon-cli was not found on this host (PATH: %s); the quillon.fleet collection "
                             "needs quillon-cli %s or newer" % (os.environ.get("PATH", ""), MINIMUM_CLI_VERSION))
    if path not in _checked_cli:
        try:
            rc, out, err = module.run_command([path, "-V"], use_unsafe_shell=False, handle_exceptions=False)
            _checked_cli[path] = cli_version_problem(path, rc, out, err)
        except OSError as error:
            _checked_cli[path] = ("quillon-cli at %s could not be run (%s); the quillon.fleet collection needs "
                                  "quillon-cli %s or newer" % (path, error.strerror or error, MINIMUM_CLI_VERSION))
    if _checked_cli[path]:
        module.fail_json(msg=_checked_cli[path])
    return path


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

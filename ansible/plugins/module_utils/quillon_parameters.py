# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# The modem parameters as Ansible sees them: their types and ranges (from the
# generated quillon_keys), checked before quillon-cli is called so that a
# message names the parameter, and the way back from the device's keys to
# parameter names for what the modules return.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import copy

from ansible_collections.quillon.fleet.plugins.module_utils.quillon_keys import (
    BOOL_PARAMETERS,
    CHOICE_VALUES,
    INT_MAX,
    INT_PARAMETERS,
    PROFILE_ARGUMENT_SPEC,
    PROFILE_PARAMETERS,
    RANGES,
    SECRET_PARAMETERS,
)

# Options that are not profile keys: how the run goes.
RUN_RANGES = {
    "verify": (0, 86400),
    "wait": (1, 86400),
    "jobs": (1, 100000),
}


def profile_argument_spec():
    """The argument spec of the modem parameters, shared by the modules."""
    return copy.deepcopy(PROFILE_ARGUMENT_SPEC)


def run_argument_spec():
    """How a run goes: merged or replaced, waiting for the link, verifying."""
    return dict(
        state=dict(type="str", default="merged", choices=["merged", "replaced"]),
        wait=dict(type="int"),
        verify=dict(type="int"),
    )


def range_error(name, value, ranges=None):
    """The message for a whole number outside its range, or None."""
    bounds = (ranges or RANGES).get(name)
    if bounds is None or value is None:
        return None
    low, high = bounds
    if low <= value <= high:
        return None
    if high == INT_MAX:
        return "%s must be at least %d, got %d" % (name, low, value)
    return "%s must be between %d and %d, got %d" % (name, low, high, value)


def range_errors(params, names=None):
    """Every range message for the given parameters, in a stable order."""
    errors = []
    for name in sorted(names or RANGES):
        ranges = RANGES if name in RANGES else RUN_RANGES
        message = range_error(name, params.get(name), ranges)
        if message:
            errors.append(message)
    return errors


def run_arguments(params):
    """quillon-cli's options for state, wait and verify."""
    arguments = []
    if params.get("state", "merged") == "merged":
        arguments.append("--merge")
    if params.get("wait") is not None:
        arguments += ["--wait", str(params["wait"])]
    # verify: 0 means no read-back, as leaving it out does.
    if params.get("verify"):
        arguments += ["--verify", str(params["verify"])]
    return arguments


KEY_TO_PARAMETER = dict((key, parameter) for parameter, key in PROFILE_PARAMETERS)


def parameter_value(parameter, text):
    """A device's text as the parameter's own value; the text as it stands
    when it is hidden, missing or not of the parameter's form."""
    if text is None or text == "(hidden)":
        return text
    if parameter in BOOL_PARAMETERS and text in ("0", "1"):
        return text == "1"
    for choice, written in CHOICE_VALUES.get(parameter, {}).items():
        if written == text and not isinstance(choice, bool):
            return choice
    if parameter in INT_PARAMETERS and text.isdigit():
        return int(text)
    return text


def by_parameter(values):
    """Device key -> text becomes parameter name -> value; keys that no
    parameter stands for are left out."""
    result = {}
    for key, text in values.items():
        parameter = KEY_TO_PARAMETER.get(key)
        if parameter is not None:
            result[parameter] = parameter_value(parameter, text)
    return result


def shown_diff(before, after):
    """Ansible's diff of a device: the before and after dicts, with a secret
    that differs shown as "(changed)" after it, so the diff tells that the
    secret changes without giving either value (the report hides both sides
    alike, which would hide the change)."""
    shown_after = dict(after)
    for parameter in SECRET_PARAMETERS:
        if parameter in before or parameter in after:
            shown_after[parameter] = "(changed)"
    return dict(before=dict(before), after=shown_after)


def diff_by_parameter(diff):
    """The CLI's diff ({key: {before, after}}) as before and after dicts
    keyed by parameter names."""
    before = by_parameter(dict((key, entry["before"]) for key, entry in diff.items()))
    after = by_parameter(dict((key, entry["after"]) for key, entry in diff.items()))
    return before, after

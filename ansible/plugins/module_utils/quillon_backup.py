# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
# backup: true for the quillon.fleet modules, after the network modules'
# convention: the module returns the device's values before the change as
# __backup__, and the action plugin of the same name writes them to a file on
# the controller and returns its path as backup_path. The values come from the
# history that quillon-cli keeps of every apply on the host that ran it, as
# stored there: secrets stay in their protected form (only that user's key
# opens them), never in clear.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import time

from ansible_collections.quillon.fleet.plugins.module_utils.quillon_cli import run_cli

BACKUP_PARAMETERS = dict(
    backup=dict(type="bool", default=False),
    backup_options=dict(
        type="dict",
        options=dict(
            dir_path=dict(type="path"),
            filename=dict(type="str"),
        ),
    ),
)

# modem_fleet writes a file per device, named after it: a directory only.
FLEET_BACKUP_PARAMETERS = dict(
    backup=BACKUP_PARAMETERS["backup"],
    backup_options=dict(
        type="dict",
        options=dict(dir_path=BACKUP_PARAMETERS["backup_options"]["options"]["dir_path"]),
    ),
)


def stored_entries(module, device=None, device_number=None):
    """The device's history entries as stored, newest first; [] when none.
    The task's own device unless another is named."""
    params = module.params
    device = device or params["device"]
    number = params["device_number"] if device_number is None else device_number
    rc, out, err = run_cli(module, ["history", device, "--device-number", str(number), "--stored"])
    if rc != 0:
        return []
    try:
        return json.loads(out.strip().splitlines()[-1])
    except (ValueError, IndexError):
        return []


def device_label(device, device_number):
    """The device as a backup's name gives it: its number only when not 1."""
    return device if device_number == 1 else "%s#%s" % (device, device_number)


def run_backup(module, known_ids):
    """The backup of the entry the run added (not among known_ids), or None."""
    entries = [entry for entry in stored_entries(module) if entry.get("id") not in known_ids]
    if not entries:
        return None
    params = module.params
    return dict(device=device_label(params["device"], params["device_number"]), content=backup_content(entries[0]))


def utc_now():
    """The time as the history writes it (UTC, to the millisecond)."""
    now = time.time()
    return time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(now)) + ".%03dZ" % int(now % 1 * 1000)


def fleet_backup(module, device, device_number, since):
    """The backup of the entry that this run's apply added for one device of
    a fleet (the newest one of quillon-cli apply from `since` on), or None.
    A backup is {device: its label for the file name, content: the file's}."""
    entries = [entry for entry in stored_entries(module, device, device_number)
               if entry.get("program") == "quillon-cli apply" and entry.get("time", "") >= since]
    if not entries:
        return None
    return dict(device=device_label(device, device_number), content=backup_content(entries[0]))


def backup_content(entry):
    """What a backup file holds: the values before the change, secrets as stored."""
    return dict(device=entry.get("device"), time=entry.get("time"),
                program=entry.get("program"), result=entry.get("result"),
                values=[dict(key=value["key"], state=value["beforeState"],
                             value=value["before"], protected=value["secret"])
                        for value in entry.get("values", [])])


def known_entry_ids(module):
    return set(entry.get("id") for entry in stored_entries(module))

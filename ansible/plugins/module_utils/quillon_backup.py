# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
# backup: true for the quillon.fleet modules, after the network modules'
# convention: the device's values before the change are written to a file and
# its path returned as backup_path. The values come from the history that
# quillon-cli keeps of every apply, as stored there: secrets stay in their
# protected form (only the same user's key opens them), never in clear.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import re
import stat
import tempfile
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


def backup_file_name(device):
    """<device>_config.<date>@<time>, the device made safe for a file name."""
    safe = re.sub(r"[^A-Za-z0-9._-]", "_", device)
    return "%s_config.%s" % (safe, time.strftime("%Y-%m-%d@%H:%M:%S"))


def backup_directory(module):
    options = module.params.get("backup_options") or {}
    return options.get("dir_path") or os.path.join(os.getcwd(), "backup")


def write_backup(module, known_ids):
    """Writes the entry the run added (not among known_ids); returns its path or None."""
    entries = [entry for entry in stored_entries(module) if entry.get("id") not in known_ids]
    if not entries:
        return None
    options = module.params.get("backup_options") or {}
    filename = options.get("filename") or backup_file_name(module.params["device"])
    return write_entry(entries[0], os.path.join(backup_directory(module), filename))


def utc_now():
    """The time as the history writes it (UTC, to the millisecond)."""
    now = time.time()
    return time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(now)) + ".%03dZ" % int(now % 1 * 1000)


def write_fleet_backup(module, device, device_number, since):
    """Writes the entry that this run's apply added for one device of a fleet
    (the newest one of quillon-cli apply from `since` on); its path or None."""
    entries = [entry for entry in stored_entries(module, device, device_number)
               if entry.get("program") == "quillon-cli apply" and entry.get("time", "") >= since]
    if not entries:
        return None
    name = backup_file_name("%s#%s" % (device, device_number) if device_number != 1 else device)
    return write_entry(entries[0], os.path.join(backup_directory(module), name))


class BackupRefused(OSError):
    """The backups' folder is not the user's own alone (an OSError, so that a
    backup write that meets it fails as any other that cannot be written)."""


def trusted_backup_directory(directory, make=True):
    """Makes the folder (private) when missing (`make`) and checks, on the folder as
    opened (no symbolic link followed), that it is the user's own and that
    nobody else can write it: anyone who could might swap a backup for one
    that a later restore sends. Raises BackupRefused naming the folder and
    why."""
    if not make and not os.path.lexists(directory):
        return
    try:
        os.makedirs(directory, mode=0o700, exist_ok=True)
    except OSError as error:
        raise BackupRefused("backup folder %s cannot be made: %s" % (directory, error.strerror))
    try:
        descriptor = os.open(directory, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW)
    except OSError as error:
        if os.path.islink(directory):
            raise BackupRefused("backup folder %s is a symbolic link" % directory)
        raise BackupRefused("backup folder %s cannot be opened: %s" % (directory, error.strerror))
    try:
        status = os.fstat(descriptor)
    finally:
        os.close(descriptor)
    mode = "%04o" % stat.S_IMODE(status.st_mode)
    if status.st_uid != os.geteuid():
        raise BackupRefused("backup folder %s belongs to another user (uid %d)"
                            % (directory, status.st_uid))
    if status.st_mode & stat.S_IWOTH:
        raise BackupRefused("backup folder %s is writable by others (mode %s)" % (directory, mode))
    if status.st_mode & stat.S_IWGRP:
        raise BackupRefused("backup folder %s is writable by its group (mode %s)" % (directory, mode))


def check_backup_directory(module):
    """Fails the task, before anything is sent, when no backup can be kept
    (a folder yet to be made is made, and checked, when a backup is written)."""
    try:
        trusted_backup_directory(backup_directory(module), make=False)
    except BackupRefused as error:
        module.fail_json(msg=str(error))


def write_entry(entry, path):
    directory = os.path.dirname(path)
    backup = dict(device=entry.get("device"), time=entry.get("time"),
                  program=entry.get("program"), result=entry.get("result"),
                  values=[dict(key=value["key"], state=value["beforeState"],
                               value=value["before"], protected=value["secret"])
                          for value in entry.get("values", [])])
    trusted_backup_directory(directory)
    if os.path.exists(path) and not os.path.isfile(path):
        # A device or a FIFO named for the backup is written where it is: a
        # rename would put a regular file in its place.
        with open(path, "w") as handle:
            json.dump(backup, handle, indent=2)
        return path
    # A name of its own, made afresh (never a file or link found there).
    descriptor, temporary = tempfile.mkstemp(dir=directory, prefix=".backup-")
    try:
        with os.fdopen(descriptor, "w") as handle:
            json.dump(backup, handle, indent=2)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise
    return path


def known_entry_ids(module):
    return set(entry.get("id") for entry in stored_entries(module))

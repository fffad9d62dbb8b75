# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# The controller's side of backup: true, as the network modules keep theirs:
# the module, wherever it ran, returns what the device held; the action plugin
# writes it here, by default in backup/ beside the playbook. A backup holds
# the site's history entry as stored (secrets protected with the key of the
# user who ran quillon-cli there), so the file is private all the same: 0600,
# in a folder that is the user's own, both checked on what was opened.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import re
import stat
import time

from ansible.errors import AnsibleError
from ansible.module_utils.common.text.converters import to_bytes, to_text


class BackupError(AnsibleError):
    """A backup that could not be written safely; the message says why."""


def safe_name(text):
    """text made safe for a file name: anything but letters, digits, '.', '_'
    and '-' becomes '_'."""
    return re.sub(r"[^A-Za-z0-9._-]", "_", text)


def backup_file_name(host, device, now=None):
    """<inventory host>_<device>_config.<date>@<time>, each part made safe."""
    stamp = time.strftime("%Y-%m-%d@%H:%M:%S", time.localtime(now))
    return "%s_%s_config.%s" % (safe_name(host), safe_name(device), stamp)


def backup_directory(options, working_path):
    """Where backups go: backup_options.dir_path, a relative one taken from the
    playbook's folder (the role's for a task of a role); backup/ there when
    none is given."""
    directory = (options or {}).get("dir_path")
    if not directory:
        return os.path.join(working_path, "backup")
    directory = os.path.expanduser(directory)
    return directory if os.path.isabs(directory) else os.path.join(working_path, directory)


def checked_file_name(options):
    """backup_options.filename, or None; a name with a folder in it is refused,
    so that the folder checked is the folder written to."""
    name = (options or {}).get("filename")
    if name is None:
        return None
    name = to_text(name)
    if not name or "/" in name or name in (".", ".."):
        raise BackupError("backup_options.filename must be a file name without a folder, got %r" % name)
    return name


def check_backup_directory(directory):
    """Refuses a backup folder that is there and would be refused for a write,
    so that a task can fail before it changes a device; a missing folder is
    made only once there is a backup to put in it."""
    if os.path.lexists(to_bytes(directory, errors="surrogate_or_strict")):
        os.close(open_private_directory(directory, make=False))


def open_private_directory(directory, make=True):
    """A descriptor on the backup folder, made (0700) when missing. Refused:
    a symbolic link, anything but a folder, a folder of another user or one
    that others may write to."""
    path = to_bytes(directory, errors="surrogate_or_strict")
    if make:
        try:
            os.makedirs(path, 0o700)
        except OSError:
            pass  # there already, or not makeable: the open below says which
    try:
        descriptor = os.open(path, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC)
    except OSError as error:
        if os.path.islink(path):
            raise BackupError("the backup folder %s is a symbolic link; backups go only into a folder of your own"
                              % directory)
        raise BackupError("the backup folder %s cannot be opened: %s" % (directory, error.strerror or error))
    info = os.fstat(descriptor)
    problem = None
    if not stat.S_ISDIR(info.st_mode):
        problem = "is not a folder"
    elif info.st_uid != os.geteuid():
        problem = "belongs to user id %d, not to you" % info.st_uid
    elif info.st_mode & (stat.S_IWGRP | stat.S_IWOTH):
        problem = "may be written by others (mode %04o)" % stat.S_IMODE(info.st_mode)
    if problem:
        os.close(descriptor)
        raise BackupError("the backup folder %s %s; backups go only into a folder of your own" % (directory, problem))
    return descriptor


def write_in_place(folder, directory, filename, content):
    """Writes content into an existing target that is not a regular file (a
    FIFO, a device): a rename would put a regular file in its place. False
    when the name is free, a regular file or a link, which the caller replaces."""
    try:
        info = os.stat(filename, dir_fd=folder, follow_symlinks=False)
    except FileNotFoundError:
        return False
    if stat.S_ISREG(info.st_mode) or stat.S_ISLNK(info.st_mode) or stat.S_ISDIR(info.st_mode):
        return False
    path = os.path.join(directory, filename)
    try:
        # Without a reader a FIFO refuses at once rather than waiting forever.
        descriptor = os.open(filename, os.O_WRONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC, dir_fd=folder)
        try:
            os.set_blocking(descriptor, True)
            view = memoryview(to_bytes(json.dumps(content, indent=2) + "\n"))
            while view:
                view = view[os.write(descriptor, view):]
        finally:
            os.close(descriptor)
    except OSError as error:
        raise BackupError("the backup %s cannot be written: %s" % (path, error.strerror or error))
    return True


def write_backup_file(directory, filename, content):
    """Writes content (JSON) as directory/filename, 0600, whole or not at all:
    a private temporary file beside it, synced, renamed over the name (which
    replaces a symbolic link there rather than following it). Returns the path."""
    folder = open_private_directory(directory)
    try:
        if write_in_place(folder, directory, filename, content):
            return os.path.join(directory, filename)
        temporary = ".%s.%d.tmp" % (filename, os.getpid())
        try:
            os.unlink(temporary, dir_fd=folder)
        except OSError:
            pass
        try:
            descriptor = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC,
                                 0o600, dir_fd=folder)
        except OSError as error:
            raise BackupError("the backup %s cannot be written: %s" % (os.path.join(directory, filename),
                                                                       error.strerror or error))
        try:
            os.fchmod(descriptor, 0o600)
            data = to_bytes(json.dumps(content, indent=2) + "\n")
            view = memoryview(data)
            while view:
                view = view[os.write(descriptor, view):]
            os.fsync(descriptor)
        except OSError as error:
            os.unlink(temporary, dir_fd=folder)
            raise BackupError("the backup %s cannot be written: %s" % (os.path.join(directory, filename),
                                                                       error.strerror or error))
        finally:
            os.close(descriptor)
        try:
            os.replace(temporary, filename, src_dir_fd=folder, dst_dir_fd=folder)
        except OSError as error:
            os.unlink(temporary, dir_fd=folder)
            raise BackupError("the backup %s cannot be written: %s" % (os.path.join(directory, filename),
                                                                       error.strerror or error))
        os.fsync(folder)
    finally:
        os.close(folder)
    return os.path.join(directory, filename)

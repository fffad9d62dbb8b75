# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# The action that modem_config and modem_fleet share: run the module where
# the task runs (a site's machine over SSH, or the controller itself), then
# write the backups it returned on the controller.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible.module_utils.parsing.convert_bool import boolean
from ansible.plugins.action import ActionBase
from ansible.utils.vars import merge_hash
from ansible_collections.quillon.fleet.plugins.plugin_utils.controller_backup import (
    BackupError,
    backup_directory,
    backup_file_name,
    check_backup_directory,
    checked_file_name,
    write_backup_file,
)


class BackupAction(ActionBase):
    """Runs the module of the same name; subclasses say where its backups are."""

    _supports_check_mode = True
    _supports_async = True

    def backups(self, result):
        """(holder, backup) for each backup the module returned, holder being
        the dict that gets its backup_path."""
        raise NotImplementedError

    def _working_path(self):
        if self._task._role is not None:
            return self._task._role._role_path
        return self._loader.get_basedir()

    def run(self, tmp=None, task_vars=None):
        result = super(BackupAction, self).run(tmp, task_vars)
        del tmp
        if result.get("skipped"):
            return result
        # As Ansible's own action for a module: the arguments (a password
        # among them) are never returned.
        result.get("invocation", {}).pop("module_args", None)
        task_vars = task_vars or {}
        args = self._task.args
        options = args.get("backup_options") if isinstance(args.get("backup_options"), dict) else {}
        backing_up = boolean(args.get("backup", False), strict=False) and not self._task.check_mode
        wrap_async = bool(self._task.async_val) and not self._connection.has_native_async
        if backing_up and self._task.async_val:
            result.update(failed=True, changed=False,
                          msg="backup cannot be used with async: the backup comes back with the result, "
                              "which an async task leaves at the host")
            return result
        if backing_up:
            # A folder that cannot take the backup fails the task before the
            # module touches a device.
            try:
                directory = backup_directory(options, self._working_path())
                filename = checked_file_name(options)
                check_backup_directory(directory)
            except BackupError as error:
                result.update(failed=True, changed=False, msg=str(error))
                return result

        result = merge_hash(result, self._execute_module(task_vars=task_vars, wrap_async=wrap_async))
        if not wrap_async:
            self._remove_tmp_path(self._connection._shell.tmpdir)
        # Taken out whether or not they are written: they are no part of
        # what the task returns.
        backups = self.backups(result)
        problems = []
        if backing_up:
            host = task_vars.get("inventory_hostname", "")
            for holder, backup in backups:
                name = filename or backup_file_name(host, backup["device"])
                try:
                    holder["backup_path"] = write_backup_file(directory, name, backup["content"])
                except BackupError as error:
                    problems.append("backup not written: %s" % error)
        if problems:
            # The device changed all the same: the result says so.
            result["failed"] = True
            result["msg"] = "; ".join(([result["msg"]] if result.get("msg") else []) + problems)
        return result

# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# modem_fleet's backups, a file per device it changed, written on the controller.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible_collections.quillon.fleet.plugins.plugin_utils.backup_action import BackupAction


class ActionModule(BackupAction):

    def backups(self, result):
        found = []
        for device in result.get("results") or []:
            backup = device.pop("__backup__", None)
            if backup:
                found.append((device, backup))
        return found

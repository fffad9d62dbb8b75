# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# modem_config's backup, written on the controller.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible_collections.quillon.fleet.plugins.plugin_utils.backup_action import BackupAction


class ActionModule(BackupAction):

    def backups(self, result):
        backup = result.pop("__backup__", None)
        return [(result, backup)] if backup else []

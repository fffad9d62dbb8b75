# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes every host's result of every task of a run to the JSON file named by
# $QUILLON_TASK_RESULTS, so the fleet test can inspect them (Debian's
# ansible-core has no JSON output callback of its own).
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = """
name: task_results
type: aggregate
short_description: write task results to a JSON file for the tests
description: Writes each host's result of each task to $QUILLON_TASK_RESULTS.
"""

import json
import os

from ansible.plugins.callback import CallbackBase


class CallbackModule(CallbackBase):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = "aggregate"
    CALLBACK_NAME = "task_results"
    CALLBACK_NEEDS_ENABLED = True

    def __init__(self):
        super(CallbackModule, self).__init__()
        self.results = []

    def _record(self, result, outcome):
        entry = dict(result._result)
        entry.pop("invocation", None)
        self.results.append(dict(task=result._task.get_name(), host=result._host.get_name(),
                                 outcome=outcome, result=entry))

    def v2_runner_on_ok(self, result):
        self._record(result, "ok")

    def v2_runner_on_failed(self, result, ignore_errors=False):
        self._record(result, "failed")

    def v2_runner_on_unreachable(self, result):
        self._record(result, "unreachable")

    def v2_playbook_on_stats(self, stats):
        with open(os.environ["QUILLON_TASK_RESULTS"], "w") as out:
            json.dump(self.results, out)

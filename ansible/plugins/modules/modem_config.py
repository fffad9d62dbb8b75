#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# Applies a modem profile to one terminal device through quillon-cli.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: modem_config
short_description: Apply a modem profile to a networked terminal device
version_added: "0.1.0"
description:
  - Sets the GPRS modem and authentication-server options of one terminal
    device by running C(quillon-cli apply) on the controller with the profile
    on standard input (the password never appears on a command line).
  - The device is compared first. When it already holds every value nothing is
    written, the device is not disabled and not restarted, and the task
    reports C(changed=false). Otherwise the device is disabled, the values that
    differ are written in one paced batch, and on complete success the device
    restarts.
  - By default (I(state=merged)) a parameter left out is not managed; it keeps
    the device's value. The result goes through the window's twelve checks
    before anything is written. Numbers and choices are checked before
    quillon-cli is called, and the messages name the parameter.
  - "Run it where quillon-cli can reach the device: on the controller, with
    C(delegate_to: localhost) or C(connection: local), or on a site's own
    machine over SSH. For many devices at once, M(quillon.fleet.modem_fleet)
    does the same in one run."
extends_documentation_fragment:
  - quillon.fleet.device
  - quillon.fleet.modem
options:
  backup:
    description:
      - Keep the values this task replaces in a file of their own on the
        Ansible controller, wherever the task runs, and return its path as
        RV(backup_path). The values are those quillon-cli's history saved
        before the first write on the host that ran it (which keeps its own
        history as ever); secrets stay protected with that user's key
        (C(quillon-cli restore) there opens them), never in clear. Nothing is
        written when the task changes nothing, or in check mode.
      - The file is private (mode 0600) in a folder of the controller user's
        own; a folder that is a symbolic link, belongs to another user or may
        be written by others fails the task, before any device is touched
        when it is there already.
      - A task that changed the device but could not write its backup fails
        (still C(changed)), saying why in I(msg).
    type: bool
    default: false
  backup_options:
    description: Where the backup goes on the controller, when I(backup) is set.
    type: dict
    suboptions:
      dir_path:
        description:
          - The folder; C(backup) beside the playbook (in the role's folder for
            a task of a role) by default. A relative path is taken from there
            too. Made, private to the user, when missing.
        type: path
      filename:
        description:
          - The file name, without a folder; C(<inventory host>_<device>_config.<date>@<time>)
            by default.
        type: str
attributes:
  check_mode:
    support: full
    description: Reads and compares only; nothing is written and the device is not disabled.
  diff_mode:
    support: full
    description: Before and after of every differing parameter; a changed secret reads C((hidden)) before and C((changed)) after, never its value.
notes:
  - Unlike the window, the module neither flushes the controller's ARP cache nor
    terminates local programs before it opens a link; those are the desktop's
    local steps and unsafe to repeat for a fleet.
author:
  - Quillon developers (@quillon)
"""

EXAMPLES = r"""
- name: New APN; everything else stays as the device has it
  quillon.fleet.modem_config:
    device: "{{ inventory_hostname }}"
    apn: internet.example
  delegate_to: localhost

- name: The whole page, as the window's "&Set" would write it
  quillon.fleet.modem_config:
    device: "{{ inventory_hostname }}"
    state: replaced
    apn: internet.example
    modem_dial_number: "*99#"
    redial_time_interval: 5
    redial_count: 3
    modem_user_name: "{{ sim_user }}"
    modem_password: "{{ sim_password }}"
    auth_server: false
  delegate_to: localhost

- name: Server by DNS and URL, right after an earlier restart, checked after its own
  quillon.fleet.modem_config:
    device: 10.20.0.7:4370
    auth_server: true
    auto_up_log_time: 60
    auth_dns: 10.20.0.1
    auth_url: checkin.example
    wait: 30
    verify: 90
  delegate_to: localhost
"""

RETURN = r"""
status:
  description: What quillon-cli reported for the device.
  returned: always
  type: str
  sample: changed
changed_keys:
  description: Device keys whose value differed (and were written, unless in check mode).
  returned: always
  type: list
  elements: str
  sample: [APN]
written_keys:
  description: Keys whose write the device acknowledged.
  returned: always
  type: list
  elements: str
  sample: [APN]
confirmed_keys:
  description:
    - Keys whose write got no answer, and which a read right after found in
      place. Not in I(written_keys), which the device acknowledged.
  returned: always
  type: list
  elements: str
unknown_keys:
  description:
    - Keys that were sent, or were to be sent, without an answer (the link was
      lost or timed out); the device may or may not hold their new values.
    - When this, I(written_keys) or I(confirmed_keys) is not empty the task
      reports C(changed=true), even when it failed.
  returned: always
  type: list
  elements: str
failed_keys:
  description:
    - Keys whose write the device refused; with I(verify), keys that did not
      hold their values after the restart.
  returned: always
  type: list
  elements: str
before:
  description: The device's values of the changed parameters before the task, by parameter name; secrets C((hidden)).
  returned: always
  type: dict
  sample: {apn: cmnet, redial_count: 3}
after:
  description: The values the task sets for the changed parameters, by parameter name; secrets C((hidden)).
  returned: always
  type: dict
  sample: {apn: internet.example, redial_count: 5}
verified:
  description: With I(verify), whether the values read back after the restart matched.
  returned: always
  type: bool
device_number:
  description: The device number the task addressed (it tells devices on one serial line apart).
  returned: always
  type: int
  sample: 1
restart:
  description:
    - How the device took the restart asked of it after its values were
      written, C(done), C(refused) or C(no answer); null when no restart was
      due (nothing written, check mode, a failed batch).
    - Anything but C(done) fails the task (still C(changed)), with
      "values written; the device did not confirm its restart" in I(msg).
  returned: always
  type: str
  sample: done
enable:
  description:
    - How the device took being enabled again at the end, C(done), C(refused)
      or C(no answer); null when it was never disabled (nothing written,
      check mode).
    - Anything but C(done) fails the task, with "the device may still be
      disabled" in I(msg), since its keypad may be locked.
  returned: always
  type: str
  sample: done
history:
  description:
    - The history file on the controller that keeps the values this task
      replaced; null when no entry was made (nothing written, check mode).
    - The values replaced are on disk before the first write, or nothing is
      written and the task fails with "history not kept" in I(msg).
  returned: always
  type: str
duration_ms:
  description: Time the device took, in milliseconds.
  returned: always
  type: int
backup_path:
  description: The file on the controller with the values the task replaced (secrets protected).
  returned: when I(backup) is set and the task wrote to the device
  type: str
  sample: /home/ops/site/backup/pump-7_10.20.0.7_4370_config.2026-12-16@23:40:12
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_cli import (
    DEVICE_PARAMETERS,
    cli_failure,
    cli_warnings,
    device_changed,
    last_json_line,
    profile_from_params,
    report_fields,
    run_cli,
)
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_parameters import (
    RANGES,
    diff_by_parameter,
    profile_argument_spec,
    range_errors,
    run_argument_spec,
    run_arguments,
    shown_diff,
)
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_backup import (
    BACKUP_PARAMETERS,
    known_entry_ids,
    run_backup,
)

import json


def argument_spec():
    spec = dict(DEVICE_PARAMETERS)
    spec.update(run_argument_spec())
    spec.update(profile_argument_spec())
    spec.update(BACKUP_PARAMETERS)
    return spec


def main():
    module = AnsibleModule(argument_spec=argument_spec(), supports_check_mode=True)
    params = module.params

    errors = range_errors(params, list(RANGES) + ["verify", "wait"])
    if errors:
        module.fail_json(msg="; ".join(errors))

    arguments = ["apply", "--profile", "-", "--device", params["device"],
                 "--device-number", str(params["device_number"]), "--json", "--diff"]
    if module.check_mode:
        arguments.append("--check")
    arguments += run_arguments(params)

    profile = json.dumps(profile_from_params(params))
    backing_up = params["backup"] and not module.check_mode
    known = known_entry_ids(module) if backing_up else set()
    rc, out, err = run_cli(module, arguments, data=profile)
    for warning in cli_warnings(err):
        module.warn(warning)
    report = last_json_line(out) if rc != 1 else None
    if report is None:
        module.fail_json(msg=cli_failure(rc, err), rc=rc)

    before, after = diff_by_parameter(report.get("diff") or {})
    result = dict(
        changed=device_changed(report),
        status=report["status"],
        changed_keys=report["changed_keys"],
        before=before,
        after=after,
    )
    result.update(report_fields(report))
    backup_problem = None
    if backing_up and result["changed"]:
        # The action plugin writes it on the controller as backup_path.
        try:
            backup = run_backup(module, known)
        except (OSError, ValueError) as error:
            backup, backup_problem = None, "backup not written: %s" % error
        if backup:
            result["__backup__"] = backup
        elif not backup_problem:
            backup_problem = "backup not written: the history holds no entry of this run"
    if module._diff:
        result["diff"] = shown_diff(before, after)
    if report["status"] in ("failed", "unreachable"):
        error = report.get("error") or {}
        message = error.get("message") or report["status"]
        if backup_problem:
            message += "; " + backup_problem
        module.fail_json(msg=message, error_status=error.get("status", report["status"]), **result)
    if backup_problem:
        # The device took the values; what it held before is not kept.
        module.fail_json(msg=backup_problem, **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()

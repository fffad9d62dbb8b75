#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
# Applies one modem profile to a whole group of terminal devices in a single
# quillon-cli run, so that Ansible's per-host cost is paid once, not per device.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: modem_fleet
short_description: Apply a modem profile to many networked terminal devices in one run
version_added: "0.2.0"
description:
  - Does for a list of devices what M(quillon.fleet.modem_config) does for one,
    in a single C(quillon-cli apply --inventory) run with up to I(jobs) devices
    at a time. Ansible's own cost per host is paid once for the whole list.
  - The parameters given at the top apply to every device; an entry of
    I(devices) may give any of them again for its own device (a per-SIM user
    name or password).
  - Every device is compared first and changed only where a value differs. The
    task is C(changed) when any device changed, and fails when any device
    failed or was unreachable, naming them in C(msg); I(results) holds every
    device's report either way.
  - "Run it once for a group, on the controller: C(run_once: true) and
    C(delegate_to: localhost), with I(devices) taken from C(hostvars) (see the
    examples). Past one site, run it on each site's own machine over SSH,
    that site's devices in its host variables (see the examples)."
extends_documentation_fragment:
  - quillon.fleet.modem
options:
  devices:
    description:
      - The devices, one entry each.
    type: list
    elements: dict
    required: true
    suboptions:
      device:
        description:
          - C(HOST[:PORT]) (port 4370 by default), C(comN[:BAUD]) or a device
            path C(/dev/...[:BAUD]) (baud 57600 by default).
        type: str
        required: true
      name:
        description: The name the results and messages use for it, such as its inventory host name.
        type: str
      device_number:
        description: The device number on a serial line, 0 to 65535; I(device_number) of the task when not given.
        type: int
      modem_type:
        description: I(modem_type) for this device alone; the task's I(modem_type) when not given.
        type: int
        choices: [2]
      connect_modem:
        description: I(connect_modem) for this device alone; the task's I(connect_modem) when not given.
        type: bool
      apn:
        description: I(apn) for this device alone; the task's I(apn) when not given.
        type: str
      redial_time_interval:
        description: I(redial_time_interval) for this device alone; the task's I(redial_time_interval) when not given.
        type: int
      redial_count:
        description: I(redial_count) for this device alone; the task's I(redial_count) when not given.
        type: int
      modem_user_name:
        description: I(modem_user_name) for this device alone; the task's I(modem_user_name) when not given.
        type: str
      modem_password:
        description: I(modem_password) for this device alone; the task's I(modem_password) when not given.
        type: str
      modem_dial_number:
        description: I(modem_dial_number) for this device alone; the task's I(modem_dial_number) when not given.
        type: str
      auth_server:
        description: I(auth_server) for this device alone; the task's I(auth_server) when not given.
        type: bool
      modem_keep_live:
        description: I(modem_keep_live) for this device alone; the task's I(modem_keep_live) when not given.
        type: bool
      auto_up_log_time:
        description: I(auto_up_log_time) for this device alone; the task's I(auto_up_log_time) when not given.
        type: int
      auth_server_check_mode:
        description: I(auth_server_check_mode) for this device alone; the task's I(auth_server_check_mode) when not given.
        type: str
        choices: [gprs, lan]
      auth_server_req:
        description: I(auth_server_req) for this device alone; the task's I(auth_server_req) when not given.
        type: int
      as_timeout:
        description: I(as_timeout) for this device alone; the task's I(as_timeout) when not given.
        type: int
      auth_server_ip_type:
        description: I(auth_server_ip_type) for this device alone; the task's I(auth_server_ip_type) when not given.
        type: str
        choices: [dns, ip]
      auth_server_ip:
        description: I(auth_server_ip) for this device alone; the task's I(auth_server_ip) when not given.
        type: str
      auth_dns:
        description: I(auth_dns) for this device alone; the task's I(auth_dns) when not given.
        type: str
      auth_url:
        description: I(auth_url) for this device alone; the task's I(auth_url) when not given.
        type: str
  device_number:
    description: The device number for entries that give none, 0 to 65535.
    type: int
    default: 1
  jobs:
    description: How many devices are worked on at once, 1 to 100000.
    type: int
    default: 16
  cli:
    description:
      - Path of C(quillon-cli); found on C(PATH) when not given.
      - C(quillon-cli -V) must tell version 0.1.0 or newer; an older one, or
        none, fails the task for that host, naming the version found and the
        one needed.
    type: path
  backup:
    description:
      - Keep the values this task replaces, a file per device that it wrote
        to, on the Ansible controller, wherever the task runs, and return each
        file's path as the device's C(backup_path) in RV(results). The values
        are those quillon-cli's history saved before the first write on the
        host that ran it (which keeps its own history as ever); secrets stay
        protected with that user's key (C(quillon-cli restore) there opens
        them), never in clear. Nothing is written for a device that did not
        change, or in check mode.
      - Each file is private (mode 0600) in a folder of the controller user's
        own; a folder that is a symbolic link, belongs to another user or may
        be written by others fails the task, before any device is touched
        when it is there already.
    type: bool
    default: false
  backup_options:
    description: Where the backups go on the controller, when I(backup) is set.
    type: dict
    suboptions:
      dir_path:
        description:
          - The folder; C(backup) beside the playbook (in the role's folder for
            a task of a role) by default. A relative path is taken from there
            too. Made, private to the user, when missing. Each device's file is
            C(<inventory host>_<device>_config.<date>@<time>), the inventory
            host being the one the task ran for (a site's machine).
        type: path
requirements:
  - quillon-cli 0.1.0 or newer on the host the task runs on
attributes:
  check_mode:
    support: full
    description: Reads and compares only; nothing is written and no device is disabled.
  diff_mode:
    support: full
    description: Before and after of every differing parameter, one diff per changed device; secrets C((hidden)).
notes:
  - An entry of I(devices) may hold any of the modem parameters (C(apn),
    C(modem_user_name), C(modem_password) ...). They are checked as the task's
    own are, and a password given there stays out of logs and command lines;
    quillon-cli reads the list from a pipe, never from a file on disk.
author:
  - Quillon developers (@quillon)
"""

EXAMPLES = r"""
# The inventory gives each host its device and, once for the group, the entry
# that the task collects from hostvars (evaluated for each host):
#
#   terminals:
#     hosts:
#       site-a: {device: "10.20.0.7:4370", sim_user: a-7}
#       site-b: {device: "10.20.0.8:4370", sim_user: b-8}
#     vars:
#       quillon_device:
#         name: "{{ inventory_hostname }}"
#         device: "{{ device }}"
#         modem_user_name: "{{ sim_user }}"

- name: New APN for every terminal of the group, in one quillon-cli run
  hosts: terminals
  gather_facts: false
  tasks:
    - name: Modem profile for the whole group
      quillon.fleet.modem_fleet:
        devices: "{{ ansible_play_hosts | map('extract', hostvars, 'quillon_device') | list }}"
        apn: internet.example
        modem_password: "{{ sim_password }}"
        jobs: 50
        wait: 30
      run_once: true
      delegate_to: localhost
      register: fleet

    - name: Which devices changed
      ansible.builtin.debug:
        msg: "{{ fleet.results | selectattr('status', 'equalto', 'changed') | map(attribute='name') | list }}"
      run_once: true

# For a large group, a play on the controller alone skips the cost Ansible
# has for every host of a play, run_once or not: the group comes from groups.
- name: New APN for a group of a thousand terminals
  hosts: localhost
  gather_facts: false
  tasks:
    - name: Modem profile for the whole group
      quillon.fleet.modem_fleet:
        devices: "{{ groups['terminals'] | map('extract', hostvars, 'quillon_device') | list }}"
        apn: internet.example
        jobs: 200
        wait: 30

# Past one site: a group of site machines reached over SSH, each with its own
# devices in its host variables (host_vars/depot-north.yml holds
# quillon_devices: [{device: "10.20.0.7:4370", name: pump-7}, ...]); each
# site's machine runs its own quillon-cli, the backups come to the controller.
- name: New APN at every site, each site's devices from its own machine
  hosts: sites
  gather_facts: false
  tasks:
    - name: The site's devices
      quillon.fleet.modem_fleet:
        devices: "{{ quillon_devices }}"
        apn: internet.example
        jobs: 200
        wait: 30
        backup: true

- name: A list written out in the task, the whole page replaced
  hosts: localhost
  gather_facts: false
  tasks:
    - name: Two devices on one serial line
      quillon.fleet.modem_fleet:
        state: replaced
        devices:
          - {device: "/dev/ttyUSB0", device_number: 1, name: pump-1}
          - {device: "/dev/ttyUSB0", device_number: 2, name: pump-2}
        modem_dial_number: "*99#"
        redial_time_interval: 5
        redial_count: 3
        auth_server: false
"""

RETURN = r"""
results:
  description: One entry per device, in the order of I(devices), with quillon-cli's report for it.
  returned: always
  type: list
  elements: dict
  contains:
    device:
      description: The device as given.
      type: str
    name:
      description: Its name as given, or null.
      type: str
    status:
      description: C(ok) (nothing to change), C(changed), C(failed) or C(unreachable).
      type: str
    changed:
      description: Whether the device was changed (in check mode, would be).
      type: bool
    changed_keys:
      description: Device keys whose value differed.
      type: list
      elements: str
    failed_keys:
      description: Device keys that did not reach the device.
      type: list
      elements: str
    before:
      description: The device's values of the changed parameters, by parameter name; secrets C((hidden)).
      type: dict
    after:
      description: The values set for the changed parameters, by parameter name; secrets C((hidden)).
      type: dict
    verified:
      description: With I(verify), whether the read-back matched.
      type: bool
    error:
      description: What went wrong, or null.
      type: str
    duration_ms:
      description: Time the device took, in milliseconds.
      type: int
    backup_path:
      description: The file with the values the task replaced on this device.
      returned: when I(backup) is set and the task wrote to the device
      type: str
  sample:
    - {device: "10.20.0.7:4370", name: site-a, status: changed, changed: true, changed_keys: [APN],
       failed_keys: [], before: {apn: cmnet}, after: {apn: internet.example}, verified: null,
       error: null, duration_ms: 212}
summary:
  description: How many devices ended in each status.
  returned: always
  type: dict
  sample: {ok: 18, changed: 1, failed: 1, unreachable: 0}
"""

import csv
import io
import json
import os
import threading

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.common.text.converters import to_bytes
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_cli import (
    CHOICE_VALUES,
    PROFILE_PARAMETERS,
    cli_failure,
    device_changed,
    profile_from_params,
    run_cli,
)
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_parameters import (
    RANGES,
    diff_by_parameter,
    profile_argument_spec,
    range_errors,
    run_argument_spec,
    run_arguments,
)
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_backup import (
    FLEET_BACKUP_PARAMETERS,
    fleet_backup,
    utc_now,
)

ENTRY_OWN = ("device", "name", "device_number")


def entry_spec():
    spec = dict(
        device=dict(type="str", required=True),
        name=dict(type="str"),
        device_number=dict(type="int"),
    )
    spec.update(profile_argument_spec())
    return spec


def argument_spec():
    spec = dict(
        devices=dict(type="list", elements="dict", required=True, options=entry_spec()),
        device_number=dict(type="int", default=1),
        jobs=dict(type="int", default=16),
        cli=dict(type="path"),
    )
    spec.update(run_argument_spec())
    spec.update(profile_argument_spec())
    spec.update(FLEET_BACKUP_PARAMETERS)
    return spec


def checked_entries(module):
    """The devices' entries, their numbers checked against their ranges; fails
    the task naming the entry and the parameter. Types, choices and unknown
    keys Ansible has checked already (and a password in an entry is kept out
    of its logs, as the task's own is)."""
    entries = []
    problems = []
    for index, raw in enumerate(module.params["devices"]):
        label = "devices[%d] (%s)" % (index, raw.get("name") or raw["device"])
        profile = dict((key, value) for key, value in raw.items()
                       if key not in ENTRY_OWN and value is not None)
        messages = range_errors(profile, [key for key in profile if key in RANGES])
        number = raw.get("device_number")
        if number is not None and not 0 <= number <= 65535:
            messages.append("device_number must be between 0 and 65535, got %d" % number)
        problems += ["%s: %s" % (label, message) for message in messages]
        entries.append(dict(device=raw["device"], name=raw.get("name"), device_number=number,
                            profile=profile))
    if problems:
        module.fail_json(msg="; ".join(problems))
    return entries


def inventory_csv(entries, default_number):
    """quillon-cli's inventory: device, device_number, name, then a column for
    every profile key an entry gives (an empty cell keeps the profile's)."""
    given = set()
    for entry in entries:
        given.update(entry["profile"])
    columns = [(parameter, key) for parameter, key in PROFILE_PARAMETERS if parameter in given]
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(["device", "device_number", "name"] + [key for _, key in columns])
    for entry in entries:
        number = entry["device_number"] if entry["device_number"] is not None else default_number
        row = [entry["device"], str(number), entry["name"] or ""]
        for parameter, _ in columns:
            value = entry["profile"].get(parameter)
            if value is not None and parameter in CHOICE_VALUES:
                value = CHOICE_VALUES[parameter][value]
            row.append("" if value is None else str(value))
        writer.writerow(row)
    return out.getvalue()


class InventoryPipe(object):
    """Hands the inventory to quillon-cli on a pipe it reads as a file: the
    per-device passwords never touch the disk, and standard input stays free
    for the profile."""

    def __init__(self, text):
        self._data = to_bytes(text)
        self.read_fd, self._write_fd = os.pipe()
        self._thread = threading.Thread(target=self._write)
        self._thread.daemon = True

    @property
    def path(self):
        return "/dev/fd/%d" % self.read_fd

    def started(self, _command):
        # The child holds its own copy now; without closing ours a child that
        # ends before reading would leave the writer blocked for good.
        os.close(self.read_fd)
        self._thread.start()

    def _write(self):
        try:
            view = memoryview(self._data)
            while view:
                written = os.write(self._write_fd, view)
                view = view[written:]
        except OSError:
            pass  # quillon-cli ended without reading; its status says why
        finally:
            os.close(self._write_fd)

    def finish(self):
        if self._thread.is_alive():
            self._thread.join(10)


def result_entry(report):
    before, after = diff_by_parameter(report.get("diff") or {})
    error = report.get("error") or {}
    return dict(
        device=report["device"],
        name=report.get("name"),
        status=report["status"],
        changed=device_changed(report),
        changed_keys=report.get("changed_keys", []),
        written_keys=report.get("written_keys", []),
        unknown_keys=report.get("unknown_keys", []),
        failed_keys=report.get("failed_keys", []),
        before=before,
        after=after,
        verified=report.get("verified"),
        error=error.get("message"),
        duration_ms=report.get("duration_ms"),
    )


def reports_in_order(out, entries):
    """The report lines in the order of the entries (quillon-cli writes them
    as devices finish). A device with no line is reported as failed."""
    by_device = {}
    for line in out.splitlines():
        line = line.strip()
        if line.startswith("{"):
            report = json.loads(line)
            by_device[(report["device"], report.get("name") or None)] = report
    reports = []
    for entry in entries:
        key = (entry["device"], entry["name"] or None)
        reports.append(by_device.get(key) or dict(
            device=entry["device"], name=entry["name"], status="failed", changed_keys=[],
            failed_keys=[], error=dict(message="quillon-cli reported nothing for this device")))
    return reports


def main():
    module = AnsibleModule(argument_spec=argument_spec(), supports_check_mode=True)
    params = module.params

    errors = range_errors(params, list(RANGES) + ["verify", "wait", "jobs"])
    if not 0 <= params["device_number"] <= 65535:
        errors.append("device_number must be between 0 and 65535, got %d" % params["device_number"])
    if errors:
        module.fail_json(msg="; ".join(errors))
    entries = checked_entries(module)
    if not entries:
        module.exit_json(changed=False, results=[], summary=dict(ok=0, changed=0, failed=0, unreachable=0))

    pipe = InventoryPipe(inventory_csv(entries, params["device_number"]))
    arguments = ["apply", "--profile", "-", "--inventory", pipe.path, "--json", "--diff",
                 "--jobs", str(params["jobs"])]
    if module.check_mode:
        arguments.append("--check")
    arguments += run_arguments(params)
    backing_up = params["backup"] and not module.check_mode
    run_started = utc_now()
    try:
        rc, out, err = run_cli(module, arguments, data=json.dumps(profile_from_params(params)),
                               pass_fds=(pipe.read_fd,), before_communicate_callback=pipe.started)
    finally:
        pipe.finish()
    if rc == 1 or not out.strip():
        module.fail_json(msg=cli_failure(rc, err), rc=rc)

    results = [result_entry(report) for report in reports_in_order(out, entries)]
    if backing_up:
        for entry, result in zip(entries, results):
            if not result["changed"]:
                continue
            number = entry["device_number"] if entry["device_number"] is not None else params["device_number"]
            # The action plugin writes it on the controller as backup_path.
            backup = fleet_backup(module, entry["device"], number, run_started)
            if backup:
                result["__backup__"] = backup
    summary = dict(ok=0, changed=0, failed=0, unreachable=0)
    for entry in results:
        summary[entry["status"]] = summary.get(entry["status"], 0) + 1
    outcome = dict(changed=any(entry["changed"] for entry in results), results=results, summary=summary)
    if module._diff:
        outcome["diff"] = [dict(before_header=entry["name"] or entry["device"],
                                after_header=entry["name"] or entry["device"],
                                before=entry["before"], after=entry["after"])
                           for entry in results if entry["before"] or entry["after"]]
    bad = [entry for entry in results if entry["status"] in ("failed", "unreachable")]
    if bad:
        outcome["msg"] = "%d of %d devices failed or were unreachable: %s" % (
            len(bad), len(results), "; ".join("%s (%s: %s)" % (entry["name"] or entry["device"], entry["status"], entry["error"])
                                              for entry in bad))
        module.fail_json(**outcome)
    module.exit_json(**outcome)


if __name__ == "__main__":
    main()

#!/usr/bin/python
# -*- coding: utf-8 -*-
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
    device, exactly as the Quillon window's "&Set" does, by running
    C(quillon-cli apply) on the controller with the profile on standard input
    (the password never appears on a command line).
  - The device is compared first. When it already holds every value nothing is
    written, the device is not disabled and not restarted, and the task
    reports C(changed=false). Otherwise the device is disabled, the options are
    written in one paced batch, and on complete success the device restarts.
  - The parameters mirror the C([Config]) keys that the window saves in
    C(options.ini); a parameter left out is treated as the window treats a
    missing key. The profile goes through the window's twelve checks before
    the device is contacted.
  - "Run it on the controller, with C(delegate_to: localhost) or
    C(connection: local)."
extends_documentation_fragment:
  - quillon.fleet.device
options:
  backup:
    description:
      - Keep the values this task replaces in a file of their own and return
        its path as RV(backup_path). The values are those quillon-cli's
        history saved before the first write; secrets stay protected with the
        controller user's key (C(quillon-cli restore) opens them), never in
        clear. Nothing is written when the task changes nothing, or in check
        mode.
    type: bool
    default: false
  backup_options:
    description: Where the backup goes, when I(backup) is set.
    type: dict
    suboptions:
      dir_path:
        description: The directory; C(backup) under the directory the play runs in by default.
        type: path
      filename:
        description: The file name; C(<device>_config.<date>@<time>) by default.
        type: str
  verify:
    description:
      - After the restart, wait up to this many seconds until the device takes
        a link again and read the values back; a mismatch fails the task.
    type: int
  modem_type:
    description: C(~MODEM), the modem type; C(2) is GPRS.
    type: int
  connect_modem:
    description: C(ConnectMODEM), whether the device connects its modem.
    type: bool
  apn:
    description: C(APN), the access point name (sent only for a GPRS modem).
    type: str
  redial_time_interval:
    description: C(RedialTimeInterval), minutes between redials, 1 to 60.
    type: str
  redial_count:
    description: C(RedialCount), redials, 1 to 10.
    type: str
  modem_user_name:
    description: C(ModemUserName).
    type: str
  modem_password:
    description: C(ModemPassword); never logged, never shown in a diff.
    type: str
  modem_dial_number:
    description: C(ModemDialNumber); must not be empty.
    type: str
  auth_server:
    description: C(~AuthServer), whether the device checks in with an authentication server.
    type: bool
  modem_keep_live:
    description: C(ModemKeepLive), keep the modem connected (with I(auth_server)).
    type: bool
  auto_up_log_time:
    description: C(AutoUPLogTime), log upload period in seconds, at least 1 (with I(auth_server)).
    type: str
  auth_server_check_mode:
    description: C(AuthServerCheckMode) (with I(auth_server)).
    type: str
    choices: [lan, gprs]
  auth_server_req:
    description: C(AuthServerREQ), request interval in seconds (with I(auth_server)).
    type: str
  as_timeout:
    description: C(ASTimeOut), time-out in seconds (with I(auth_server)).
    type: str
  auth_server_ip_type:
    description: How the server is given, C(RadioButtonAuthServerIPType); by address or by DNS server and URL.
    type: str
    choices: [ip, dns]
  auth_server_ip:
    description: C(AuthServerIP), the server's address (with I(auth_server_ip_type=ip)).
    type: str
  auth_dns:
    description: C(Auth_DNS), the DNS server's address (with I(auth_server_ip_type=dns)).
    type: str
  auth_url:
    description: C(Auth_URL), the server's URL.
    type: str
attributes:
  check_mode:
    support: full
    description: Reads and compares only; nothing is written and the device is not disabled.
  diff_mode:
    support: full
    description: Before and after of every differing key; secrets read C((hidden)) on both sides.
notes:
  - Unlike the window, the module neither flushes the controller's ARP cache nor
    terminates local programs before it opens a link; those are the desktop's
    local steps and unsafe to repeat for a fleet.
author:
  - The Quillon developers
"""

EXAMPLES = r"""
- name: New APN for every site's devices
  quillon.fleet.modem_config:
    device: "{{ inventory_hostname }}"
    apn: internet.example
    modem_dial_number: "*99#"
    redial_time_interval: "5"
    redial_count: "3"
    modem_user_name: "{{ sim_user }}"
    modem_password: "{{ sim_password }}"
    auth_server: false
  delegate_to: localhost

- name: Server by DNS and URL, checked after the restart
  quillon.fleet.modem_config:
    device: 10.20.0.7:4370
    modem_dial_number: "*99#"
    redial_time_interval: "2"
    redial_count: "10"
    auth_server: true
    auto_up_log_time: "60"
    auth_server_ip_type: dns
    auth_dns: 10.20.0.1
    auth_url: checkin.example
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
  description: Keys whose value on the device differed (and were written, unless in check mode).
  returned: always
  type: list
  elements: str
  sample: [APN]
failed_keys:
  description: Keys that did not reach the device.
  returned: on failure
  type: list
  elements: str
before:
  description: The device's values of the changed keys before the task; secrets C((hidden)).
  returned: always
  type: dict
  sample: {APN: cmnet}
after:
  description: The values the task sets for the changed keys; secrets C((hidden)).
  returned: always
  type: dict
  sample: {APN: internet.example}
verified:
  description: With I(verify), whether the values read back after the restart matched.
  returned: always
  type: bool
duration_ms:
  description: Time the device took, in milliseconds.
  returned: always
  type: int
backup_path:
  description: The file with the values the task replaced (secrets protected).
  returned: when I(backup) is set and the task wrote to the device
  type: str
  sample: /home/ops/site/backup/10.20.0.7_4370_config.2026-12-16@23:40:12
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_cli import (
    CHOICE_VALUES,
    DEVICE_PARAMETERS,
    cli_failure,
    last_json_line,
    profile_from_params,
    run_cli,
)

from ansible_collections.quillon.fleet.plugins.module_utils.quillon_backup import (
    BACKUP_PARAMETERS,
    known_entry_ids,
    write_backup,
)
import json


def argument_spec():
    spec = dict(DEVICE_PARAMETERS)
    spec.update(BACKUP_PARAMETERS)
    spec.update(
        verify=dict(type="int"),
        modem_type=dict(type="int"),
        connect_modem=dict(type="bool"),
        apn=dict(type="str"),
        redial_time_interval=dict(type="str"),
        redial_count=dict(type="str"),
        modem_user_name=dict(type="str"),
        modem_password=dict(type="str", no_log=True),
        modem_dial_number=dict(type="str"),
        auth_server=dict(type="bool"),
        modem_keep_live=dict(type="bool"),
        auto_up_log_time=dict(type="str"),
        auth_server_check_mode=dict(type="str", choices=sorted(CHOICE_VALUES["auth_server_check_mode"])),
        auth_server_req=dict(type="str"),
        as_timeout=dict(type="str"),
        auth_server_ip_type=dict(type="str", choices=sorted(CHOICE_VALUES["auth_server_ip_type"])),
        auth_server_ip=dict(type="str"),
        auth_dns=dict(type="str"),
        auth_url=dict(type="str"),
    )
    return spec


def written(report, check_mode):
    """Whether the device was changed (or, in check mode, would be)."""
    if report["status"] == "changed":
        return True
    if report["status"] != "failed" or check_mode:
        return False
    # A failed batch still leaves the entries that did reach the device.
    return bool(set(report["changed_keys"]) - set(report["failed_keys"]))


def main():
    module = AnsibleModule(argument_spec=argument_spec(), supports_check_mode=True)
    params = module.params

    arguments = ["apply", "--profile", "-", "--device", params["device"],
                 "--device-number", str(params["device_number"]), "--json", "--diff"]
    if module.check_mode:
        arguments.append("--check")
    if params["verify"] is not None:
        arguments += ["--verify", str(params["verify"])]

    profile = json.dumps(profile_from_params(params))
    backing_up = params["backup"] and not module.check_mode
    known = known_entry_ids(module) if backing_up else set()
    rc, out, err = run_cli(module, arguments, data=profile)
    report = last_json_line(out) if rc != 1 else None
    if report is None:
        module.fail_json(msg=cli_failure(rc, err), rc=rc)

    diff = report.get("diff") or {}
    before = dict((key, entry["before"]) for key, entry in diff.items())
    after = dict((key, entry["after"]) for key, entry in diff.items())
    result = dict(
        changed=written(report, module.check_mode),
        status=report["status"],
        changed_keys=report["changed_keys"],
        failed_keys=report["failed_keys"],
        before=before,
        after=after,
        verified=report.get("verified"),
        duration_ms=report.get("duration_ms"),
    )
    if backing_up:
        backup_path = write_backup(module, known)
        if backup_path:
            result["backup_path"] = backup_path
    if module._diff:
        result["diff"] = dict(before=before, after=after)
    if report["status"] in ("failed", "unreachable"):
        error = report.get("error") or {}
        module.fail_json(msg=error.get("message") or report["status"],
                         error_status=error.get("status", report["status"]), **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()

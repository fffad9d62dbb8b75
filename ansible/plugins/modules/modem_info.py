#!/usr/bin/python
# -*- coding: utf-8 -*-
# Reads a terminal device's modem options through quillon-cli.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: modem_info
short_description: Read the modem options of a networked terminal device
version_added: "0.1.0"
description:
  - Opens a link to one terminal device with C(quillon-cli read), reads every
    key that the modem apply can write, and returns them as facts.
  - Secret values (the modem password and the hidden keys that begin with
    C(~)) are returned as C((hidden)).
  - "Run it on the controller, with C(delegate_to: localhost) or
    C(connection: local)."
extends_documentation_fragment:
  - quillon.fleet.device
attributes:
  check_mode:
    support: full
    description: Reads only, in every mode.
  diff_mode:
    support: none
    description: Nothing to compare.
author:
  - The Quillon developers
"""

EXAMPLES = r"""
- name: What does the device hold?
  quillon.fleet.modem_info:
    device: "{{ inventory_hostname }}"
  delegate_to: localhost

- ansible.builtin.debug:
    var: ansible_facts.quillon_modem.APN
"""

RETURN = r"""
ansible_facts:
  description: Facts about the device.
  returned: success
  type: complex
  contains:
    quillon_modem:
      description:
        - The device's value of every modem key, by key name; null for a key
          the device does not have; secrets C((hidden)).
      type: dict
      returned: success
      sample: {APN: cmnet, ModemPassword: (hidden), "~MODEM": (hidden)}
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_cli import (
    DEVICE_PARAMETERS,
    cli_failure,
    last_json_line,
    run_cli,
)


def main():
    module = AnsibleModule(argument_spec=dict(DEVICE_PARAMETERS), supports_check_mode=True)
    params = module.params
    rc, out, err = run_cli(module, ["read", params["device"], "--device-number",
                                    str(params["device_number"]), "--json"])
    values = last_json_line(out) if rc == 0 else None
    if values is None:
        status = "unreachable" if rc == 4 else "failed"
        module.fail_json(msg=cli_failure(rc, err), rc=rc, error_status=status)
    module.exit_json(changed=False, ansible_facts=dict(quillon_modem=values))


if __name__ == "__main__":
    main()

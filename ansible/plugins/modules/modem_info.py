#!/usr/bin/python
# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
#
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
    key that the modem apply can write, and returns them in I(config), keyed by
    the parameter names of M(quillon.fleet.modem_config). It sets no facts.
  - I(values) holds the same for one more release and is deprecated, as the
    name of a dictionary's method it cannot be read as C(info.values.apn).
  - Secret values (the modem password) are returned as C((hidden)). The
    hidden keys (C(modem_type), C(auth_server)) go scrambled on the wire but
    are returned like any other value.
  - "Run it on the controller, with C(delegate_to: localhost) or
    C(connection: local)."
extends_documentation_fragment:
  - quillon.fleet.device
options:
  wait:
    description:
      - Keep trying to take the link for up to this many seconds, 1 to 86400,
        until the device answers; for a device still restarting.
    type: int
attributes:
  check_mode:
    support: full
    description: Reads only, in every mode.
  diff_mode:
    support: none
    description: Nothing to compare.
author:
  - Quillon developers (@quillon)
"""

EXAMPLES = r"""
- name: What does the device hold?
  quillon.fleet.modem_info:
    device: "{{ inventory_hostname }}"
  delegate_to: localhost
  register: modem

- name: Its APN
  ansible.builtin.debug:
    msg: "{{ modem.config.apn }}"
"""

RETURN = r"""
config:
  description:
    - The device's value of every modem parameter, by parameter name, in the
      parameter's own form (numbers as numbers, switches as booleans, choices
      by name); null for a key the device does not have; secrets C((hidden)).
  returned: success
  type: dict
  sample: {apn: cmnet, redial_count: 3, connect_modem: true, modem_password: (hidden), modem_type: 2}
  version_added: "0.2.0"
values:
  description:
    - The same as I(config). Deprecated, to be removed in 0.3.0; use I(config).
  returned: success
  type: dict
  sample: {apn: cmnet, redial_count: 3, connect_modem: true, modem_password: (hidden), modem_type: 2}
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_cli import (
    DEVICE_PARAMETERS,
    cli_failure,
    last_json_line,
    run_cli,
)
from ansible_collections.quillon.fleet.plugins.module_utils.quillon_parameters import (
    by_parameter,
    range_errors,
)


def main():
    spec = dict(DEVICE_PARAMETERS)
    spec.update(wait=dict(type="int"))
    module = AnsibleModule(argument_spec=spec, supports_check_mode=True)
    params = module.params
    errors = range_errors(params, ["wait"])
    if errors:
        module.fail_json(msg="; ".join(errors))
    arguments = ["read", params["device"], "--device-number", str(params["device_number"]), "--json"]
    if params["wait"] is not None:
        arguments += ["--wait", str(params["wait"])]
    rc, out, err = run_cli(module, arguments)
    values = last_json_line(out) if rc == 0 else None
    if values is None:
        status = "unreachable" if rc == 4 else "failed"
        module.fail_json(msg=cli_failure(rc, err), rc=rc, error_status=status)
    config = by_parameter(values)
    module.deprecate("modem_info returns the values under 'config'; 'values' will be removed",
                     version="0.3.0", collection_name="quillon.fleet")
    module.exit_json(changed=False, config=config, values=config)


if __name__ == "__main__":
    main()

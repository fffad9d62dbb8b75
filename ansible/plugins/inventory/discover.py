# -*- coding: utf-8 -*-
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright: Quillon developers
# GNU General Public License v3.0+ (see LICENSE or https://www.gnu.org/licenses/gpl-3.0.txt)
# The devices that answer on the addresses (and serial ports) an inventory
# file names, found by "quillon-cli discover", as Ansible hosts.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
name: discover
short_description: Hosts for the terminal devices that answer on given addresses
description:
  - Runs C(quillon-cli discover) over the targets and adds one host for every
    address where a device answered, with C(device) set so that
    M(quillon.fleet.modem_config) and the other modules of the collection can
    run on it.
  - The search only reads (C(~OS), the modem type and the APN); it never
    writes to, disables or restarts a device.
  - Hosts are named after their address (serial devices after their path, with
    C(/) written as C(_)) and run with C(ansible_connection=local), since
    C(quillon-cli) reaches the device from the controller.
  - Host variables are C(device), C(device_number), C(quillon_os),
    C(quillon_modem_type) and C(quillon_apn).
extends_documentation_fragment:
  - constructed
options:
  plugin:
    description: Marks the file as one for this plugin.
    required: true
    choices: ["quillon.fleet.discover"]
  targets:
    description:
      - What to search, in the forms C(quillon-cli discover) takes; an IPv4
        address, a CIDR range (C(10.20.0.0/24)), a range
        (C(10.20.0.10-10.20.0.60)), C(serial) (every serial port), C(comN) or
        a serial device path.
    type: list
    elements: str
    required: true
  port:
    description: The TCP port searched on every address.
    type: int
    default: 4370
  device_number:
    description: The device number the session is opened with.
    type: int
    default: 1
  jobs:
    description: How many links are open at once.
    type: int
    default: 256
  timeout_ms:
    description: How long an address may take to answer.
    type: int
    default: 1000
  max_addresses:
    description: Needed to search more than 4096 addresses.
    type: int
  baud:
    description: The rates tried on serial ports, in order.
    type: list
    elements: int
  cli:
    description: The quillon-cli to run; found on the PATH by default.
    type: path
"""

EXAMPLES = r"""
# site.discover.yml
plugin: quillon.fleet.discover
targets:
  - 10.20.0.0/24
port: 4370
keyed_groups:
  - key: quillon_apn
    prefix: apn
compose:
  site: "'north' if device.startswith('10.20.0.') else 'other'"
"""

import json
import re
import shutil
import subprocess

from ansible.errors import AnsibleParserError
from ansible.plugins.inventory import BaseInventoryPlugin, Constructable
from ansible.utils.unsafe_proxy import wrap_var

FILE_ENDINGS = ("discover.yml", "discover.yaml")


def host_name(found):
    address = found["address"]
    if "port" in found:
        return address
    return "serial" + re.sub(r"[^A-Za-z0-9_.-]", "_", address)


class InventoryModule(BaseInventoryPlugin, Constructable):
    NAME = "quillon.fleet.discover"

    def verify_file(self, path):
        return super(InventoryModule, self).verify_file(path) and path.endswith(FILE_ENDINGS)

    def _command(self):
        cli = self.get_option("cli") or shutil.which("quillon-cli")
        if not cli:
            raise AnsibleParserError("quillon-cli was not found on the PATH; set the cli option")
        command = [cli, "discover"] + [str(t) for t in self.get_option("targets")] + [
            "--json",
            "--port", str(self.get_option("port")),
            "--device-number", str(self.get_option("device_number")),
            "--jobs", str(self.get_option("jobs")),
            "--timeout-ms", str(self.get_option("timeout_ms")),
        ]
        if self.get_option("max_addresses") is not None:
            command += ["--max-addresses", str(self.get_option("max_addresses"))]
        if self.get_option("baud"):
            command += ["--baud", ",".join(str(b) for b in self.get_option("baud"))]
        return command

    def _search(self):
        command = self._command()
        try:
            run = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, check=False)
        except OSError as error:
            raise AnsibleParserError("cannot run %s: %s" % (command[0], error))
        # 0: devices found, 3: none; anything else is a refusal of the input.
        if run.returncode not in (0, 3):
            # The reason is the first line; the usage follows it.
            reason = (run.stderr.decode("utf-8", "replace").strip().splitlines() or [""])[0]
            raise AnsibleParserError("quillon-cli discover failed (%d): %s"
                                     % (run.returncode, reason))
        found = []
        for line in run.stdout.decode("utf-8", "replace").splitlines():
            if line.startswith("{"):
                entry = json.loads(line)
                if entry.get("state") == "device":
                    found.append(entry)
        return found

    def parse(self, inventory, loader, path, cache=True):
        super(InventoryModule, self).parse(inventory, loader, path, cache)
        self._read_config_data(path)
        strict = self.get_option("strict")
        for entry in self._search():
            host = host_name(entry)
            self.inventory.add_host(host)
            # What a device answered is data: marked unsafe, Ansible never
            # templates it, in compose or in any play that uses it.
            variables = wrap_var({
                "device": entry["device"],
                "device_number": entry.get("device_number", 1),
                "quillon_os": entry.get("os", ""),
                "quillon_modem_type": entry.get("modem_type", ""),
                "quillon_apn": entry.get("apn", ""),
            })
            variables["ansible_connection"] = "local"
            for name, value in variables.items():
                self.inventory.set_variable(host, name, value)
            self._set_composite_vars(self.get_option("compose"), variables, host, strict=strict)
            self._add_host_to_composed_groups(self.get_option("groups"), variables, host,
                                              strict=strict)
            self._add_host_to_keyed_groups(self.get_option("keyed_groups"), variables, host,
                                           strict=strict)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# What Ansible's diff shows of a device: a secret that changes reads
# "(changed)" after it, so the change is seen, and neither value is shown;
# the other parameters stand as the report gives them.
#   ansible_secret_diff_test.py COLLECTION_DIR
import importlib
import os
import sys
import tempfile

sys.dont_write_bytecode = True


def collection_parameters(collection):
    root = tempfile.mkdtemp()
    namespace = os.path.join(root, "ansible_collections", "quillon")
    os.makedirs(namespace)
    os.symlink(os.path.abspath(collection), os.path.join(namespace, "fleet"))
    sys.path.insert(0, root)
    return importlib.import_module(
        "ansible_collections.quillon.fleet.plugins.module_utils.quillon_parameters")


# (the CLI's diff, the diff Ansible is to show)
ROWS = [
    ({"ModemPassword": {"before": "(hidden)", "after": "(hidden)"}},
     {"before": {"modem_password": "(hidden)"}, "after": {"modem_password": "(changed)"}}),
    ({"APN": {"before": "cmnet", "after": "internet"},
      "ModemPassword": {"before": "(hidden)", "after": "(hidden)"}},
     {"before": {"apn": "cmnet", "modem_password": "(hidden)"},
      "after": {"apn": "internet", "modem_password": "(changed)"}}),
    ({"APN": {"before": "cmnet", "after": "internet"}},
     {"before": {"apn": "cmnet"}, "after": {"apn": "internet"}}),
    ({}, {"before": {}, "after": {}}),
]


def main():
    parameters = collection_parameters(sys.argv[1])
    failures = []
    for cli_diff, expected in ROWS:
        before, after = parameters.diff_by_parameter(cli_diff)
        shown = parameters.shown_diff(before, after)
        if shown != expected:
            failures.append("%r: shown %r, expected %r" % (cli_diff, shown, expected))
        if before.get("modem_password") not in (None, "(hidden)"):
            failures.append("%r: the result's before changed to %r" % (cli_diff, before))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

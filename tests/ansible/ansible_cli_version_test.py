#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The collection's check of quillon-cli's version: what -V printed, and how
# the run ended, against the collection's minimum, row by row; the quillon-cli
# this tree builds passes it; and the minimum the module pages state is the
# one the check holds.
#   ansible_cli_version_test.py QUILLON_CLI COLLECTION_DIR
import importlib
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True


def collection_cli(collection):
    root = tempfile.mkdtemp()
    namespace = os.path.join(root, "ansible_collections", "quillon")
    os.makedirs(namespace)
    os.symlink(os.path.abspath(collection), os.path.join(namespace, "fleet"))
    sys.path.insert(0, root)
    return importlib.import_module("ansible_collections.quillon.fleet.plugins.module_utils.quillon_cli")


# (what -V printed, its exit status, the start of the problem or None)
ROWS = [
    ("", 127, "quillon-cli at /x/quillon-cli did not tell its version (quillon-cli -V ended with status 127: "
              "error while loading shared libraries)"),
    ("quillon-cli 0.1.0\n", 0, None),
    ("quillon-cli 0.2.0\n", 0, None),
    ("quillon-cli 0.10.0\n", 0, None),  # compared as numbers, not as text
    ("quillon-cli 1.0\n", 0, None),
    ("quillon-cli 0.0.9\n", 0, "quillon-cli 0.0.9 at /x/quillon-cli is too old: the quillon.fleet collection needs quillon-cli "),
    ("quillon-cli 0.1.0\n", 1, "quillon-cli at /x/quillon-cli did not tell its version (quillon-cli -V ended with status 1)"),
    ("", 0, "quillon-cli at /x/quillon-cli did not tell its version"),
    ("usage: something else 2.0\n", 0, "quillon-cli at /x/quillon-cli did not tell its version"),
    ("quillon-cli unknown\n", 0, "quillon-cli at /x/quillon-cli did not tell its version"),
]


def main():
    cli, collection = sys.argv[1], sys.argv[2]
    module = collection_cli(collection)
    failures = []
    for out, rc, expected in ROWS:
        err = "error while loading shared libraries\nmore" if rc == 127 else ""
        problem = module.cli_version_problem("/x/quillon-cli", rc, out, err)
        if expected is None:
            if problem is not None:
                failures.append("%r (status %d): refused: %s" % (out, rc, problem))
        elif problem is None or not problem.startswith(expected) or module.MINIMUM_CLI_VERSION not in problem:
            failures.append("%r (status %d): %r, expected it to start %r and name %s"
                            % (out, rc, problem, expected, module.MINIMUM_CLI_VERSION))

    run = subprocess.run([cli, "-V"], capture_output=True, text=True, timeout=60)
    problem = module.cli_version_problem(cli, run.returncode, run.stdout)
    if problem:
        failures.append("the quillon-cli built here is refused: " + problem)

    for page in ("plugins/doc_fragments/device.py", "plugins/modules/modem_fleet.py"):
        stated = set(re.findall(r"quillon-cli (\d+\.\d+\.\d+) or newer", open(os.path.join(collection, page)).read()))
        if stated != {module.MINIMUM_CLI_VERSION}:
            failures.append("%s states %s, the check needs %s" % (page, sorted(stated), module.MINIMUM_CLI_VERSION))

    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("%d versions checked against %s" % (len(ROWS), module.MINIMUM_CLI_VERSION))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

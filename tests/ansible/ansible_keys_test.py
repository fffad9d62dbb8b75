#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The collection's modem parameters against the program's key table: the
# module_utils' tables are generated from it (Ansible runs without building
# anything, so they are kept in the tree), and this holds what the modules
# use equal to `quillon-cli keys --json`: the same keys and
# parameter names, types, choices, ranges, and no_log exactly on the secrets,
# in the argument spec the modules use and in the options their pages show.
#   ansible_keys_test.py QUILLON_CLI COLLECTION_DIR
import importlib
import json
import os
import subprocess
import sys
import tempfile

import yaml

# The collection's folders stay as they are in the source tree.
sys.dont_write_bytecode = True

INT_MAX = 2147483647
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def table(cli):
    out = subprocess.run([cli, "keys", "--json"], check=True, capture_output=True, timeout=60)
    return json.loads(out.stdout)


def collection_modules(collection):
    """The collection importable as ansible_collections.quillon.fleet."""
    root = tempfile.mkdtemp()
    namespace = os.path.join(root, "ansible_collections", "quillon")
    os.makedirs(namespace)
    os.symlink(os.path.abspath(collection), os.path.join(namespace, "fleet"))
    sys.path.insert(0, root)
    prefix = "ansible_collections.quillon.fleet.plugins."
    return (importlib.import_module(prefix + "module_utils.quillon_cli"),
            importlib.import_module(prefix + "module_utils.quillon_parameters"),
            importlib.import_module(prefix + "doc_fragments.modem"),
            dict((name, importlib.import_module(prefix + "modules." + name))
                 for name in ("modem_config", "modem_fleet")))


def expected_type(row):
    """The Ansible type a key's parameter must have."""
    if row["kind"] in ("text", "address"):
        return "str"
    if row["kind"] == "number":
        return "int"
    if row["kind"] == "switch" or row.get("items") == ["N", "Y"]:
        return "bool"
    # A list with one item (the modem type) is given by the device's number.
    if row["kind"] == "list_position" and len(row["items"]) == 1:
        return "int"
    return "str"


def check_parameter(row, spec, documented, cli_module, parameters):
    name = row["parameter"]
    entry = spec.get(name)
    check(entry is not None, "%s: no parameter %s in the argument spec" % (row["key"], name))
    if entry is None:
        return
    kind = expected_type(row)
    check(entry.get("type") == kind, "%s: type %s, the table says %s" % (name, entry.get("type"), kind))
    check(bool(entry.get("no_log")) == row["secret"],
          "%s: no_log %s but secret is %s" % (name, entry.get("no_log"), row["secret"]))
    doc = documented.get(name, {})
    check(doc.get("type") == kind, "%s: documented type %s, the table says %s" % (name, doc.get("type"), kind))
    if kind == "int" and row["kind"] == "number":
        low, high = row["range"]
        check(parameters.RANGES.get(name) == (low, INT_MAX if high is None else high),
              "%s: range %s, the table says %s" % (name, parameters.RANGES.get(name), row["range"]))
    if kind == "int" and row["kind"] == "list_position":
        wanted = [int(c) for c in row["choices"]]
        check(entry.get("choices") == wanted,
              "%s: choices %s, the table says %s" % (name, entry.get("choices"), wanted))
        check(doc.get("choices") == wanted, "%s: documented choices %s" % (name, doc.get("choices")))
    if kind == "bool":
        check(cli_module.CHOICE_VALUES.get(name) == {True: "1", False: "0"},
              "%s: written as %s, the table says 0 and 1" % (name, cli_module.CHOICE_VALUES.get(name)))
    if kind == "str" and "choices" in row:
        written = sorted(cli_module.CHOICE_VALUES.get(name, {}).values())
        check(written == sorted(row["choices"]),
              "%s: written as %s, the table says %s" % (name, written, row["choices"]))
        check(sorted(entry.get("choices") or []) == sorted(cli_module.CHOICE_VALUES[name]),
              "%s: choices %s do not match its written values" % (name, entry.get("choices")))
    if kind == "str" and "choices" not in row:
        check(entry.get("choices") is None, "%s: choices on a free text" % name)


def main():
    cli, collection = sys.argv[1], sys.argv[2]
    rows = table(cli)
    cli_module, parameters, fragment, modules = collection_modules(collection)
    spec = parameters.profile_argument_spec()
    documented = yaml.safe_load(fragment.ModuleDocFragment.DOCUMENTATION)["options"]

    check(sorted(cli_module.PROFILE_PARAMETERS) == sorted((r["parameter"], r["key"]) for r in rows),
          "PROFILE_PARAMETERS %s differ from the table" % cli_module.PROFILE_PARAMETERS)
    check(sorted(spec) == sorted(r["parameter"] for r in rows),
          "the argument spec's parameters %s differ from the table" % sorted(spec))
    check(set(parameters.SECRET_PARAMETERS) == set(r["parameter"] for r in rows if r["secret"]),
          "SECRET_PARAMETERS %s are not the table's secrets" % (parameters.SECRET_PARAMETERS,))
    for row in rows:
        check_parameter(row, spec, documented, cli_module, parameters)

    # The modules take the shared spec as it stands (modem_fleet also per
    # device), and nothing else in them is kept out of the log.
    secrets = set(r["parameter"] for r in rows if r["secret"])
    specs = dict((name, module.argument_spec()) for name, module in modules.items())
    specs["modem_fleet devices"] = modules["modem_fleet"].entry_spec()
    for where, module_spec in specs.items():
        for name, entry in spec.items():
            check(module_spec.get(name) == entry, "%s: %s is not the shared parameter" % (where, name))
        logged_out = set(name for name, entry in module_spec.items() if entry.get("no_log"))
        check(logged_out == secrets,
              "%s: no_log on %s, the secrets are %s" % (where, sorted(logged_out), sorted(secrets)))

    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("the collection's %d modem parameters match quillon-cli keys" % len(rows))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

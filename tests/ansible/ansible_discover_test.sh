#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The quillon.fleet.discover inventory plugin through ansible-inventory --list:
# five simulated devices on 127.0.7.1 ... 127.0.7.5 (two with another APN)
# searched as 127.0.7.0/29 become five hosts with "device" set, grouped by
# keyed_groups and groups, with compose applied; a range where nothing
# listens gives no host; a target that is not one fails the inventory.
# Loopback only; every wait is bounded.
#   ansible_discover_test.sh QUILLON_TERMINAL QUILLON_CLI COLLECTION_DIR
set -euo pipefail

terminal=$1
cli=$2
collection=$3

if ! command -v ansible-inventory >/dev/null || ! /usr/bin/python3 -c 'import ansible' 2>/dev/null; then
  echo "ansible-core is not installed (.ci/ensure-packages installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$terminal" --fleet 5 --listen 127.0.7.1:0 --os "ZX 6" --set APN=main.apn --set '~MODEM=2' \
  --set-on 127.0.7.4:APN=other.apn --set-on 127.0.7.5:APN=other.apn >"$work/ready" &
pid=$!
for _ in $(seq 100); do grep -q '^listening ' "$work/ready" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^listening [^:]*:\([0-9]*\).*$/\1/p' "$work/ready")
[ -n "$port" ] || fail "the terminal did not start"

mkdir -p "$work/collections/ansible_collections/quillon" "$work/tmp" "$work/home"
ln -s "$collection" "$work/collections/ansible_collections/quillon/fleet"
export ANSIBLE_COLLECTIONS_PATHS="$work/collections" ANSIBLE_COLLECTIONS_PATH="$work/collections"
export ANSIBLE_LOCAL_TEMP="$work/tmp" HOME="$work/home" ANSIBLE_NOCOLOR=1
export ANSIBLE_INVENTORY_UNPARSED_FAILED=True ANSIBLE_INVENTORY_ANY_UNPARSED_IS_FAILED=True
export PATH="$(dirname "$cli"):$PATH"

cat >"$work/site.discover.yml" <<YML
plugin: quillon.fleet.discover
targets:
  - 127.0.7.0/29
port: $port
timeout_ms: 500
keyed_groups:
  - key: quillon_apn
    prefix: apn
groups:
  first_three: device.split(':')[0].split('.')[3] | int <= 3
compose:
  site: "'lab-' ~ quillon_modem_type"
YML

echo "five devices become five hosts"
timeout 120 ansible-inventory -i "$work/site.discover.yml" --list >"$work/list.json" 2>"$work/err.txt" \
  || { cat "$work/err.txt" >&2; fail "ansible-inventory failed"; }
/usr/bin/python3 - "$work/list.json" "$port" <<'PY' || fail "wrong inventory"
import json, sys
inventory = json.load(open(sys.argv[1]))
port = sys.argv[2]
hostvars = inventory["_meta"]["hostvars"]
hosts = sorted(hostvars)
assert hosts == ["127.0.7.%d" % n for n in range(1, 6)], hosts
for host, variables in hostvars.items():
    assert variables["device"] == "%s:%s" % (host, port), variables
    assert variables["device_number"] == 1, variables
    assert variables["quillon_os"] == "ZX 6", variables
    assert variables["quillon_modem_type"] == "2", variables
    assert variables["site"] == "lab-2", variables
    assert variables["ansible_connection"] == "local", variables
def members(group):
    return sorted(inventory.get(group, {}).get("hosts", []))
assert members("apn_main_apn") == ["127.0.7.1", "127.0.7.2", "127.0.7.3"], inventory
assert members("apn_other_apn") == ["127.0.7.4", "127.0.7.5"], inventory
assert members("first_three") == ["127.0.7.1", "127.0.7.2", "127.0.7.3"], inventory
PY

echo "nothing listening: no host"
sed -e 's#127.0.7.0/29#127.0.8.0/29#' "$work/site.discover.yml" >"$work/empty.discover.yml"
timeout 120 ansible-inventory -i "$work/empty.discover.yml" --list >"$work/list.json" 2>"$work/err.txt" \
  || { cat "$work/err.txt" >&2; fail "ansible-inventory failed on an empty range"; }
/usr/bin/python3 - "$work/list.json" <<'PY' || fail "hosts from an empty range"
import json, sys
assert json.load(open(sys.argv[1]))["_meta"]["hostvars"] == {}
PY

echo "a target that is not one fails the inventory"
sed -e 's#127.0.7.0/29#127.0.7.0/33#' "$work/site.discover.yml" >"$work/bad.discover.yml"
if timeout 120 ansible-inventory -i "$work/bad.discover.yml" --list >"$work/list.json" 2>"$work/err.txt"; then
  fail "a bad target was accepted"
fi
# Ansible wraps its warnings: the reason is looked for with lines joined.
tr -s '\n ' '  ' <"$work/err.txt" | grep -q "is not a CIDR range" || { cat "$work/err.txt" >&2; fail "the reason is not shown"; }
echo "ok"

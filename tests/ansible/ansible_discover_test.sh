#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The quillon.fleet.discover inventory plugin through ansible-inventory --list:
# five simulated devices on 127.0.7.1 ... 127.0.7.5 (two with another APN)
# searched as 127.0.7.0/29 become five hosts with "device" set, grouped by
# keyed_groups and groups, with compose applied; a range where nothing
# listens gives no host; a target that is not one fails the inventory. A
# device whose values look like templates has them back literally, in
# compose, in a play and through modem_info, and runs nothing.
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
planted_pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  if [ -n "$planted_pid" ]; then kill "$planted_pid" 2>/dev/null || true; wait "$planted_pid" 2>/dev/null || true; fi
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
# A device's values are marked unsafe; the listing shows them so marked.
def plain(value):
    return value.get("__ansible_unsafe", value) if isinstance(value, dict) else value
inventory = json.load(open(sys.argv[1]), object_hook=plain)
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
echo "a device's values that look like templates stay text"
cd "$work"
planted="{{ lookup('pipe', 'touch apn-ran') }}"
"$terminal" --listen 127.0.9.1:0 --os "{{ lookup('pipe', 'touch os-ran') }}" \
  --set "APN=$planted" --set "~MODEM={{ lookup('pipe', 'touch type-ran') }}" >"$work/planted-ready" &
planted_pid=$!
for _ in $(seq 100); do grep -q '^listening ' "$work/planted-ready" 2>/dev/null && break; sleep 0.1; done
planted_port=$(sed -n 's/^listening [^:]*:\([0-9]*\).*$/\1/p' "$work/planted-ready")
[ -n "$planted_port" ] || fail "the second terminal did not start"
cat >"$work/planted.discover.yml" <<YML
plugin: quillon.fleet.discover
targets:
  - 127.0.9.1
port: $planted_port
timeout_ms: 500
compose:
  apn_shown: quillon_apn ~ ' (' ~ quillon_os ~ ', ' ~ quillon_modem_type ~ ')'
YML
timeout 120 ansible-inventory -i "$work/planted.discover.yml" --list >"$work/list.json" 2>"$work/err.txt" \
  || { cat "$work/err.txt" >&2; fail "ansible-inventory failed on the planted device"; }
cat >"$work/planted.yml" <<'PLAY'
- hosts: all
  gather_facts: false
  tasks:
    - name: The device's values in a play
      ansible.builtin.copy:
        dest: "{{ playbook_dir }}/play-{{ inventory_hostname }}.txt"
        content: "{{ quillon_apn }}|{{ quillon_os }}|{{ quillon_modem_type }}|{{ apn_shown }}"
    - name: The same through modem_info
      quillon.fleet.modem_info:
        device: "{{ device }}"
      register: read
    - name: modem_info's values in a play
      ansible.builtin.copy:
        dest: "{{ playbook_dir }}/info-{{ inventory_hostname }}.txt"
        content: "{{ read['values']['apn'] }}"
PLAY
timeout 300 ansible-playbook -i "$work/planted.discover.yml" "$work/planted.yml" \
  -e ansible_python_interpreter=/usr/bin/python3 >"$work/play.txt" 2>&1 \
  || { cat "$work/play.txt" >&2; fail "the play on the planted device failed"; }
for marker in apn-ran os-ran type-ran; do
  [ ! -e "$work/$marker" ] || fail "a device's value ran a command ($marker)"
done
/usr/bin/python3 - "$work" "$planted" <<'PY' || fail "the device's values did not come back literally"
import json, sys
work, planted = sys.argv[1], sys.argv[2]
os_text = "{{ lookup('pipe', 'touch os-ran') }}"
type_text = "{{ lookup('pipe', 'touch type-ran') }}"
listing = json.load(open(work + "/list.json"))
variables = listing["_meta"]["hostvars"]["127.0.9.1"]
for name in ("quillon_apn", "quillon_os", "quillon_modem_type", "apn_shown"):
    assert set(variables[name]) == {"__ansible_unsafe"}, (name, variables[name])
    variables[name] = variables[name]["__ansible_unsafe"]
assert variables["quillon_apn"] == planted, variables
assert variables["apn_shown"] == "%s (%s, %s)" % (planted, os_text, type_text), variables
play = open(work + "/play-127.0.9.1.txt").read()
assert play == "|".join([planted, os_text, type_text, variables["apn_shown"]]), play
info = open(work + "/info-127.0.9.1.txt").read()
assert info == planted, info
PY
echo "ok"

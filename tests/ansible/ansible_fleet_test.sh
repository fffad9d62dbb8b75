#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Ansible collection against 20 simulated devices on 127.0.1.1 ... 127.0.1.20:
# a first play changes all of them, a second none; check mode with diff on a
# new APN reports 20 changes and no device sees a write; a device that refuses
# a write fails while the other 19 succeed; a value too long for the device
# fails before any link; verify 0 reads nothing back; a link lost part-way
# fails the task yet reports the change; the info module returns values by
# parameter name; merged leaves alone what a task does not name, replaced
# resets it; typed parameters fail with messages that name them; modem_fleet
# does all of it for the 20 in one task (check, diff, apply, idempotent second
# run, one failing device); ansible-doc renders every module. Loopback only;
# every wait is bounded.
#   ansible_fleet_test.sh QUILLON_TERMINAL QUILLON_CLI COLLECTION_DIR
set -euo pipefail

terminal=$1
cli=$2
collection=$3
devices=20
secret='Sim-Pass-7781'

if ! command -v ansible-playbook >/dev/null || ! /usr/bin/python3 -c 'import ansible' 2>/dev/null; then
  echo "ansible-core is not installed (.ci/ensure-packages installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The devices: one quillon-terminal in fleet mode when it has that mode (its
# journal names the device on every line and masks secrets), else one
# terminal per device. Either way device N listens on 127.0.1.N; a restart
# keeps the options (--store), and a device comes back 300 ms after one.
fleet_mode=0
if "$terminal" --help 2>/dev/null | grep -q -- '--fleet'; then fleet_mode=1; fi

declare -a ports terminal_pids
# Starts the terminal that serves device N (all of them in fleet mode) on
# PORT (0 = any free port), with extra options; records pid and port.
start_terminal() {
  local n=$1 port=$2; shift 2
  local out="$work/ready.$n"
  if [ $fleet_mode -eq 1 ]; then
    "$terminal" --fleet $devices --listen "127.0.1.1:$port" --restart-ms 300 \
      --journal "$work/journal.fleet" --store "$work/store" "$@" >"$out" &
  else
    "$terminal" --listen "127.0.1.$n:$port" --journal "$work/journal.$n" \
      --store "$work/store.$n" "$@" >"$out" &
  fi
  terminal_pids[$n]=$!
  pids+=("$!")
  for _ in $(seq 100); do
    if grep -q '^listening ' "$out" 2>/dev/null; then
      port=$(sed -n 's/^listening [^:]*:\([0-9]*\).*$/\1/p' "$out")
      if [ $fleet_mode -eq 1 ]; then
        for d in $(seq $devices); do ports[$d]=$port; done
      else
        ports[$n]=$port
      fi
      return 0
    fi
    sleep 0.1
  done
  fail "terminal $n did not start"
}
stop_terminal() {
  local n=$1
  kill "${terminal_pids[$n]}"
  wait "${terminal_pids[$n]}" 2>/dev/null || true
}
# The terminal that serves device N.
terminal_of() { if [ $fleet_mode -eq 1 ]; then echo 1; else echo "$1"; fi; }

if [ $fleet_mode -eq 1 ]; then
  start_terminal 1 0
else
  for n in $(seq $devices); do start_terminal "$n" 0; done
fi
echo "devices: $devices on 127.0.1.1 ... 127.0.1.$devices ($([ $fleet_mode -eq 1 ] && echo "one terminal in fleet mode" || echo "one terminal each"))"

mkdir -p "$work/collections/ansible_collections/quillon" "$work/tmp" "$work/home"
ln -s "$collection" "$work/collections/ansible_collections/quillon/fleet"
export ANSIBLE_COLLECTIONS_PATHS="$work/collections" ANSIBLE_COLLECTIONS_PATH="$work/collections"
export ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_REMOTE_TEMP="$work/tmp" HOME="$work/home"
export ANSIBLE_HOST_KEY_CHECKING=False ANSIBLE_RETRY_FILES_ENABLED=False ANSIBLE_NOCOLOR=1
export ANSIBLE_FORKS=$devices ANSIBLE_CALLBACK_PLUGINS="$(dirname "$0")/callback_plugins"
export ANSIBLE_CALLBACKS_ENABLED=task_results QUILLON_TASK_RESULTS="$work/results.json"
export PATH="$(dirname "$cli"):$PATH"

# YAML, so that the group can hold the entry modem_fleet collects per host.
write_inventory() {
  {
    echo "devices:"
    echo "  hosts:"
    for n in $(seq $devices); do
      printf '    dev%02d: {device: "127.0.1.%d:%d"}\n' "$n" "$n" "${ports[$n]}"
    done
    echo "  vars:"
    echo "    ansible_connection: local"
    echo "    ansible_python_interpreter: /usr/bin/python3"
    echo "    quillon_device:"
    echo "      name: \"{{ inventory_hostname }}\""
    echo "      device: \"{{ device }}\""
    echo "      modem_user_name: \"site-{{ inventory_hostname }}\""
  } >"$work/inventory.yml"
}
write_inventory

cat >"$work/apply.yml" <<PLAY
- hosts: devices
  gather_facts: false
  tasks:
    - name: Modem profile
      quillon.fleet.modem_config:
        device: "{{ device }}"
        modem_type: 2
        connect_modem: true
        apn: "{{ apn }}"
        redial_time_interval: 5
        redial_count: 3
        modem_user_name: "site-{{ inventory_hostname }}"
        modem_password: "$secret"
        modem_dial_number: "*99#"
        auth_server: false
PLAY

# Runs a play; leaves its output in $work/out.txt, the hosts' results in
# $work/results.json and the exit status in $play_status.
play() {
  play_status=0
  rm -f "$work/results.json"
  timeout 300 ansible-playbook -i "$work/inventory.yml" "$@" >"$work/out.txt" 2>&1 || play_status=$?
  [ -f "$work/results.json" ] || { cat "$work/out.txt" >&2; fail "the play left no results"; }
  if grep -q -- "$secret" "$work/out.txt" "$work/results.json"; then
    fail "the password appears in Ansible's output"
  fi
}

# "changed failed" over the hosts of the last play: hosts that succeeded with
# a change, and hosts that failed.
tally() {
  /usr/bin/python3 - "$work/results.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))
changed = sum(1 for r in results if r["outcome"] == "ok" and r["result"].get("changed"))
failed = sum(1 for r in results if r["outcome"] != "ok")
print(changed, failed)
PY
}

# Journal lines that write an option (12) or disable a device (1003), after
# the marks taken by journal_marks.
writes_since() {
  local total=0 file skip count
  while read -r file skip; do
    count=$(tail -n +"$((skip + 1))" "$file" | grep -cE ' request .*cmd=(12|1003)( |$)' || true)
    total=$((total + count))
  done <"$1"
  echo "$total"
}
journal_marks() {
  for file in "$work"/journal.*; do echo "$file $(wc -l <"$file")"; done >"$1"
}

echo "play 1: every device changes"
play "$work/apply.yml" -e apn=cmnet
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "play 1 ended with $play_status"; }
read -r changed failed < <(tally)
[ "$changed" -eq $devices ] && [ "$failed" -eq 0 ] || fail "play 1: $changed changed, $failed failed"

echo "play 2: the same profile changes nothing"
journal_marks "$work/marks"
play "$work/apply.yml" -e apn=cmnet
[ "$play_status" -eq 0 ] || fail "play 2 ended with $play_status"
read -r changed failed < <(tally)
[ "$changed" -eq 0 ] && [ "$failed" -eq 0 ] || fail "play 2: $changed changed, $failed failed"
[ "$(writes_since "$work/marks")" -eq 0 ] || fail "play 2 wrote to or disabled a device"

echo "check mode with diff: 20 would change, nothing is written"
journal_marks "$work/marks"
play "$work/apply.yml" -e apn=internet.example --check --diff
[ "$play_status" -eq 0 ] || fail "check play ended with $play_status"
read -r changed failed < <(tally)
[ "$changed" -eq $devices ] && [ "$failed" -eq 0 ] || fail "check play: $changed changed, $failed failed"
[ "$(writes_since "$work/marks")" -eq 0 ] || fail "check mode wrote to or disabled a device"
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "check play: wrong diff"
import json, sys
results = dict((r["host"], r["result"]) for r in json.load(open(sys.argv[1])))
assert len(results) == 20, sorted(results)
for host, result in results.items():
    assert result["changed_keys"] == ["APN"], (host, result["changed_keys"])
    assert result["before"] == {"apn": "cmnet"}, (host, result["before"])
    assert result["after"] == {"apn": "internet.example"}, (host, result["after"])
    assert result["diff"]["after"] == {"apn": "internet.example"}, (host, result["diff"])
PY

echo "a device that refuses a write fails, the other 19 succeed"
if [ $fleet_mode -eq 1 ]; then
  stop_terminal 1
  start_terminal 1 "${ports[1]}" --fail-write-on 127.0.1.7:APN
else
  stop_terminal 7
  start_terminal 7 "${ports[7]}" --fail-write APN
fi
play "$work/apply.yml" -e apn=internet.example
[ "$play_status" -eq 2 ] || fail "refused-write play ended with $play_status, not 2"
read -r changed failed < <(tally)
[ "$failed" -eq 1 ] && [ "$changed" -eq $((devices - 1)) ] || fail "refused-write play: $changed changed, $failed failed"
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "refused-write play: wrong failure"
import json, sys
entries = json.load(open(sys.argv[1]))
outcomes = dict((r["host"], r["outcome"]) for r in entries)
results = dict((r["host"], r["result"]) for r in entries)
bad = results["dev07"]
assert outcomes["dev07"] == "failed" and bad["status"] == "failed", bad
assert bad["failed_keys"] == ["APN"], bad["failed_keys"]
assert "Set fail!" in bad["msg"], bad["msg"]
for host, result in results.items():
    if host != "dev07":
        assert result["status"] == "changed", (host, result)
PY

echo "a value the device cannot take whole fails the task before any link"
journal_marks "$work/marks"
play "$work/apply.yml" --limit dev01 -e apn="$(printf 'a%.0s' $(seq 1020))"
[ "$play_status" -eq 2 ] || fail "over-long APN play ended with $play_status, not 2"
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "over-long APN: wrong failure"
import json, sys
entries = json.load(open(sys.argv[1]))
assert [r["outcome"] for r in entries] == ["failed"], entries
assert "APN: at most 1019 characters" in entries[0]["result"]["msg"], entries[0]["result"]["msg"]
PY
connects=0
while read -r file skip; do
  connects=$((connects + $(tail -n +"$((skip + 1))" "$file" | grep -c ' connect ' || true)))
done <"$work/marks"
[ "$connects" -eq 0 ] || fail "the over-long APN reached a device"

echo "verify: 0 reads nothing back"
cat >"$work/verify0.yml" <<PLAY
- hosts: devices
  gather_facts: false
  tasks:
    - quillon.fleet.modem_config:
        device: "{{ device }}"
        modem_type: 2
        connect_modem: true
        apn: internet.example
        redial_time_interval: "5"
        redial_count: "3"
        modem_user_name: "site-{{ inventory_hostname }}"
        modem_password: "$secret"
        modem_dial_number: "*99#"
        auth_server: false
        verify: 0
PLAY
play "$work/verify0.yml" --limit dev02
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "verify 0 play ended with $play_status"; }

echo "a link lost part-way: the task fails, yet reports the change it made"
# Open, "~OS", 17 compare reads and the disable are requests 1 to 20; "~MODEM"
# and "ConnectMODEM" are left as they are; the link drops once the APN write
# is answered, before the new user name can go.
if [ $fleet_mode -eq 1 ]; then
  stop_terminal 1
  start_terminal 1 "${ports[1]}" --close-after-on 127.0.1.5:21
else
  stop_terminal 5
  start_terminal 5 "${ports[5]}" --close-after 21
fi
sed -e 's/apn: "{{ apn }}"/apn: lost.example/' -e 's/site-{{ inventory_hostname }}/moved-{{ inventory_hostname }}/' \
  "$work/apply.yml" >"$work/lost.yml"
play "$work/lost.yml" --limit dev05
[ "$play_status" -eq 2 ] || fail "lost-link play ended with $play_status, not 2"
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "lost-link play: wrong result"
import json, sys
entries = json.load(open(sys.argv[1]))
assert [r["outcome"] for r in entries] == ["failed"], entries
result = entries[0]["result"]
assert result["changed"] is True, result
assert result["status"] == "failed", result
assert result["written_keys"] == ["APN"], result["written_keys"]
assert result["unknown_keys"] == ["ModemUserName"], result["unknown_keys"]
assert result["failed_keys"] == [], result["failed_keys"]
PY

# The devices without the refused write from here on; their options are kept.
restore_terminals() {
  if [ $fleet_mode -eq 1 ]; then
    stop_terminal 1
    start_terminal 1 "${ports[1]}"
  else
    stop_terminal 7
    start_terminal 7 "${ports[7]}"
  fi
}
restore_terminals

echo "the info module returns values by parameter name, secrets hidden, no facts"
cat >"$work/info.yml" <<'PLAY'
- hosts: devices
  gather_facts: false
  tasks:
    - quillon.fleet.modem_info:
        device: "{{ device }}"
        wait: 10
      register: modem
    - ansible.builtin.assert:
        that:
          - modem['values'].apn == "internet.example"
          - modem['values'].redial_count == 3
          - modem['values'].connect_modem is sameas true
          - modem['values'].modem_password == "(hidden)"
          - modem['values'].modem_user_name == "site-" + inventory_hostname
          - modem.config.apn == "internet.example"
          - modem.config == modem['values']
          - modem.ansible_facts is not defined
          - quillon_modem is not defined
PLAY
play "$work/info.yml" --limit 'dev01:dev02:dev20'
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "info play ended with $play_status"; }
# Ansible wraps its warnings: their words are looked for across lines.
tr -s '\n ' '  ' <"$work/out.txt" | grep -q "DEPRECATION WARNING.*'values' will be removed" ||
  { cat "$work/out.txt" >&2; fail "info: no deprecation of values"; }

echo "merged leaves alone what the task does not name; replaced resets it"
cat >"$work/state.yml" <<'PLAY'
- hosts: dev01:dev02
  gather_facts: false
  tasks:
    - name: Only the APN
      quillon.fleet.modem_config:
        device: "{{ device }}"
        state: "{{ state }}"
        apn: merged.example
        modem_dial_number: "*99#"
        redial_time_interval: 5
        redial_count: 3
        wait: 10
PLAY
journal_marks "$work/marks"
play "$work/state.yml" -e state=replaced --check
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "replaced check play ended with $play_status"; }
[ "$(writes_since "$work/marks")" -eq 0 ] || fail "check mode wrote to or disabled a device"
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "replaced: the left-out keys are not reset"
import json, sys
for entry in json.load(open(sys.argv[1])):
    keys = entry["result"]["changed_keys"]
    assert "ModemUserName" in keys and "ModemPassword" in keys and "APN" in keys, (entry["host"], keys)
PY
play "$work/state.yml" -e state=merged
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "merged play ended with $play_status"; }
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "merged: more than the APN changed"
import json, sys
for entry in json.load(open(sys.argv[1])):
    result = entry["result"]
    assert result["changed"] and result["changed_keys"] == ["APN"], (entry["host"], result)
    assert result["after"] == {"apn": "merged.example"}, (entry["host"], result["after"])
PY
journal_marks "$work/marks"
play "$work/state.yml" -e state=merged
read -r changed failed < <(tally)
[ "$changed" -eq 0 ] && [ "$failed" -eq 0 ] || fail "merged, again: $changed changed, $failed failed"
[ "$(writes_since "$work/marks")" -eq 0 ] || fail "merged, again: a device was written to"
cat >"$work/user.yml" <<'PLAY'
- hosts: dev01
  gather_facts: false
  tasks:
    - quillon.fleet.modem_info:
        device: "{{ device }}"
        wait: 10
      register: modem
    - ansible.builtin.assert:
        that:
          - modem['values'].apn == "merged.example"
          - modem['values'].modem_user_name == "site-dev01"
PLAY
play "$work/user.yml"
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "merged: the user name did not stay"; }

echo "typed parameters: messages name the parameter, no device is contacted"
cat >"$work/typed.yml" <<'PLAY'
- hosts: dev01
  gather_facts: false
  tasks:
    - quillon.fleet.modem_config:
        device: "{{ device }}"
        redial_count: 99
      ignore_errors: true
    - quillon.fleet.modem_config:
        device: "{{ device }}"
        redial_time_interval: 0
        as_timeout: -1
      ignore_errors: true
    - quillon.fleet.modem_config:
        device: "{{ device }}"
        redial_count: many
      ignore_errors: true
    - quillon.fleet.modem_config:
        device: "{{ device }}"
        auth_server_check_mode: wifi
      ignore_errors: true
    - quillon.fleet.modem_fleet:
        devices:
          - {device: "{{ device }}", name: one, redial_count: 11}
      ignore_errors: true
PLAY
journal_marks "$work/marks"
play "$work/typed.yml"
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "typed play ended with $play_status"; }
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "typed parameters: wrong messages"
import json, sys
results = [r for r in json.load(open(sys.argv[1]))]
assert [r["outcome"] for r in results] == ["failed"] * 5, [r["outcome"] for r in results]
messages = [r["result"]["msg"] for r in results]
assert messages[0] == "redial_count must be between 1 and 10, got 99", messages[0]
assert messages[1] == ("as_timeout must be at least 0, got -1; "
                       "redial_time_interval must be between 1 and 60, got 0"), messages[1]
assert "redial_count" in messages[2] and "int" in messages[2], messages[2]
assert "auth_server_check_mode" in messages[3] and "wifi" in messages[3], messages[3]
assert messages[4] == "devices[0] (one): redial_count must be between 1 and 10, got 11", messages[4]
PY
[ "$(writes_since "$work/marks")" -eq 0 ] || fail "a refused parameter reached a device"

echo "modem_fleet: the 20 devices in one task"
cat >"$work/fleet.yml" <<PLAY
- hosts: devices
  gather_facts: false
  tasks:
    - name: The group in one quillon-cli run
      quillon.fleet.modem_fleet:
        devices: "{{ ansible_play_hosts | map('extract', hostvars, 'quillon_device') | list }}"
        apn: "{{ apn }}"
        modem_password: "$secret"
        jobs: 8
        wait: 10
      run_once: true
      delegate_to: localhost
PLAY
# The same task in a play on the controller alone, the group from groups.
cat >"$work/fleet_local.yml" <<PLAY
- hosts: localhost
  gather_facts: false
  tasks:
    - name: The group in one quillon-cli run
      quillon.fleet.modem_fleet:
        devices: "{{ groups['devices'] | map('extract', hostvars, 'quillon_device') | list }}"
        apn: "{{ apn }}"
        modem_password: "$secret"
        jobs: 8
        wait: 10
PLAY
# The one result of the run_once task: "changed failed ok" over its devices.
fleet_tally() {
  /usr/bin/python3 - "$work/results.json" "$@" <<'PY'
import json, sys
entries = json.load(open(sys.argv[1]))
assert len(entries) == 1, entries
result = entries[0]["result"]
results = result["results"]
assert len(results) == 20, len(results)
assert [r["name"] for r in results] == ["dev%02d" % n for n in range(1, 21)], [r["name"] for r in results]
for extra in sys.argv[2:]:
    exec(extra)
print(sum(1 for r in results if r["changed"]), sum(1 for r in results if r["status"] in ("failed", "unreachable")),
      sum(1 for r in results if r["status"] == "ok"))
PY
}
journal_marks "$work/marks"
play "$work/fleet.yml" -e apn=fleet.example --check --diff
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "fleet check play ended with $play_status"; }
read -r changed failed ok < <(fleet_tally \
  'held = dict(dev01="merged.example", dev02="merged.example", dev05="lost.example", dev07="cmnet")' \
  'assert all(r["before"] == {"apn": held.get(r["name"], "internet.example")} for r in results), results' \
  'assert all(r["after"] == {"apn": "fleet.example"} for r in results), results' \
  'assert len(result["diff"]) == 20 and result["diff"][6]["before_header"] == "dev07", result["diff"]')
[ "$changed" -eq 20 ] && [ "$failed" -eq 0 ] || fail "fleet check: $changed changed, $failed failed"
[ "$(writes_since "$work/marks")" -eq 0 ] || fail "fleet check mode wrote to or disabled a device"
grep -q 'fleet.example' "$work/out.txt" || fail "fleet check: the diff is not shown"

play "$work/fleet.yml" -e apn=fleet.example
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "fleet apply ended with $play_status"; }
read -r changed failed ok < <(fleet_tally 'assert result["changed"] is True')
[ "$changed" -eq 20 ] && [ "$failed" -eq 0 ] || fail "fleet apply: $changed changed, $failed failed"

journal_marks "$work/marks"
play "$work/fleet_local.yml" -e apn=fleet.example
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "fleet again ended with $play_status"; }
read -r changed failed ok < <(fleet_tally 'assert result["changed"] is False')
[ "$changed" -eq 0 ] && [ "$ok" -eq 20 ] || fail "fleet again: $changed changed, $ok ok"
[ "$(writes_since "$work/marks")" -eq 0 ] || fail "fleet again wrote to or disabled a device"

echo "modem_fleet: one device refuses a write"
if [ $fleet_mode -eq 1 ]; then
  stop_terminal 1
  start_terminal 1 "${ports[1]}" --fail-write-on 127.0.1.7:APN
else
  stop_terminal 7
  start_terminal 7 "${ports[7]}" --fail-write APN
fi
play "$work/fleet.yml" -e apn=fleet2.example
[ "$play_status" -eq 2 ] || { cat "$work/out.txt" >&2; fail "fleet refused-write play ended with $play_status, not 2"; }
read -r changed failed ok < <(fleet_tally \
  'assert entries[0]["outcome"] == "failed", entries[0]["outcome"]' \
  'assert "dev07" in result["msg"] and "1 of 20" in result["msg"], result["msg"]' \
  'assert results[6]["status"] == "failed" and results[6]["failed_keys"] == ["APN"], results[6]')
[ "$changed" -eq 19 ] && [ "$failed" -eq 1 ] || fail "fleet refused-write: $changed changed, $failed failed"

echo "ansible-doc renders every module"
for module in modem_config modem_info modem_fleet; do
  doc=$(ansible-doc "quillon.fleet.$module" 2>&1) || fail "ansible-doc $module: $doc"
  grep -q "EXAMPLES" <<<"$doc" && grep -q "RETURN VALUES" <<<"$doc" || fail "ansible-doc $module lacks sections"
done

if [ $fleet_mode -eq 1 ] && grep -q -- "$secret" "$work"/journal.*; then
  fail "the password appears in the terminal's journal"
fi

echo "1 passed, 0 failed"

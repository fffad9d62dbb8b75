#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the modules claim, held against the simulated devices' journals: a
# restart the device refused fails the task that changed it; two devices on
# one serial line (a pseudo-terminal) are two results, the one that answered
# changed and backed up; a value given as "" for one device is not replaced
# by the task's; a history that cannot be kept fails the task with nothing
# written; a backup that cannot be written fails the task, one named by a
# FIFO is written into it, and none goes through a link left in its way;
# quillon-cli's warnings reach Ansible's. Loopback and pseudo-terminals only.
#   ansible_results_test.sh QUILLON_TERMINAL QUILLON_CLI COLLECTION_DIR
set -euo pipefail

terminal=$1
cli=$2
collection=$3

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

# Starts a terminal NAME with its journal in $work/journal.NAME; its ready
# line (address or pseudo-terminal) ends up in $work/ready.NAME.
start() {
  local name=$1; shift
  "$terminal" "$@" --journal "$work/journal.$name" >"$work/ready.$name" &
  pids+=("$!")
  for _ in $(seq 100); do
    grep -qE '^(listening|serial) ' "$work/ready.$name" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "terminal $name did not start"
}
port_of() { sed -n 's/^listening [^:]*:\([0-9]*\).*$/\1/p' "$work/ready.$1"; }

start refusing --listen 127.0.0.1:0 --refuse 1004
start plain --listen 127.0.0.1:0
start line --serial --device-number 1
line=$(sed -n 's/^serial //p' "$work/ready.line")
refusing="127.0.0.1:$(port_of refusing)"
plain="127.0.0.1:$(port_of plain)"

mkdir -p "$work/collections/ansible_collections/quillon" "$work/tmp" "$work/home"
ln -s "$collection" "$work/collections/ansible_collections/quillon/fleet"
export ANSIBLE_COLLECTIONS_PATHS="$work/collections" ANSIBLE_COLLECTIONS_PATH="$work/collections"
export ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_REMOTE_TEMP="$work/tmp" HOME="$work/home"
export ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=False
export ANSIBLE_CALLBACK_PLUGINS="$(dirname "$0")/callback_plugins"
export ANSIBLE_CALLBACKS_ENABLED=task_results QUILLON_TASK_RESULTS="$work/results.json"
export QUILLON_HISTORY_DIR="$work/history" XDG_CONFIG_HOME="$work/config"
export PATH="$(dirname "$cli"):$PATH"
printf 'localhost ansible_connection=local ansible_python_interpreter=/usr/bin/python3\n' >"$work/inventory"

# One modem_config task on DEVICE with the extra lines of YAML given.
config_play() { # device apn [extra YAML lines of the task]
  cat <<PLAY
- hosts: localhost
  gather_facts: false
  tasks:
    - name: Modem profile
      quillon.fleet.modem_config:
        device: "$1"
        apn: "$2"
        modem_dial_number: "*99#"
        redial_time_interval: 5
        redial_count: 3
${3:-}
PLAY
}
play() { # playbook
  rm -f "$work/results.json"
  timeout 300 ansible-playbook -i "$work/inventory" "$1" >"$work/out.txt" 2>&1 || true
  [ -f "$work/results.json" ] || { cat "$work/out.txt" >&2; fail "the play left no results"; }
}
check() { # python code on `entries` (the results) ...
  /usr/bin/python3 - "$work/results.json" "$@" <<'PY' || { cat "$work/out.txt" >&2; fail "$label"; }
import json, os, sys
entries = json.load(open(sys.argv[1]))
result = entries[-1]["result"]
outcome = entries[-1]["outcome"]
for code in sys.argv[2:]:
    exec(code)
PY
}
# Requests of command CMD in a journal, as lines.
requests() { grep -E " request cmd=$2 " "$work/journal.$1" || true; }

label="a restart the device refused fails the task that changed it"
echo "$label"
config_play "$refusing" refused.apn >"$work/refused.yml"
play "$work/refused.yml"
check 'assert outcome == "failed" and result["changed"], (outcome, result)' \
  'assert result["restart"] == "refused" and result["enable"] == "done", result' \
  'assert "did not confirm its restart" in result["msg"], result["msg"]' \
  'assert result["written_keys"] and result["device_number"] == 1, result' \
  'assert result["history"].startswith(os.environ["QUILLON_HISTORY_DIR"] + "/"), result["history"]'
[ -n "$(requests refusing 1004)" ] || fail "no restart was asked for"

label="two devices on one serial line: two results; the empty user name stays empty"
echo "$label"
cat >"$work/line.yml" <<PLAY
- hosts: localhost
  gather_facts: false
  tasks:
    - name: Two devices on one line
      quillon.fleet.modem_fleet:
        devices:
          - {device: "$line", device_number: 1, modem_user_name: ""}
          - {device: "$line", device_number: 2}
        apn: line.apn
        modem_user_name: fleetuser
        modem_dial_number: "*99#"
        redial_time_interval: 5
        redial_count: 3
        backup: true
        backup_options:
          dir_path: "$work/backups"
PLAY
play "$work/line.yml"
check 'assert outcome == "failed", outcome' \
  'one, two = result["results"]' \
  'assert (one["device_number"], one["status"], one["changed"]) == (1, "changed", True), one' \
  'assert (two["device_number"], two["status"], two["changed"]) == (2, "unreachable", False), two' \
  'assert one["backup_path"] and "backup_path" not in two, result["results"]' \
  'assert "device 2" in result["msg"] and "1 of 2" in result["msg"], result["msg"]'
[ -n "$(requests line 12)" ] || fail "device 1 was not written"
! grep -q 'fleetuser' "$work/journal.line" || fail "the task's user name replaced the empty one"
grep -q ' ignored .*device=2' "$work/journal.line" || fail "device 2 was never asked"

label="a history that cannot be kept: nothing written, the task fails"
echo "$label"
touch "$work/not-a-folder"
writes_before=$(requests plain 12 | wc -l)
config_play "$plain" unkept.apn '      environment:
        QUILLON_HISTORY_DIR: "'"$work"'/not-a-folder"' >"$work/unkept.yml"
play "$work/unkept.yml"
check 'assert outcome == "failed" and not result["changed"], (outcome, result)' \
  'assert result["msg"].startswith("history not kept: "), result["msg"]' \
  'assert result["history"] is None and result["enable"] is None, result'
[ "$(requests plain 12 | wc -l)" -eq "$writes_before" ] || fail "a value was written without its history"
[ -z "$(requests plain 1003)" ] || fail "the device was disabled without its history"

label="a backup that cannot be written fails the task that changed the device"
echo "$label"
config_play "$plain" backup.apn '        backup: true
        backup_options:
          dir_path: "'"$work"'/not-a-folder/backups"' >"$work/backup.yml"
play "$work/backup.yml"
check 'assert outcome == "failed" and result["changed"], (outcome, result)' \
  'assert result["msg"].startswith("backup not written: "), result["msg"]' \
  'assert result["status"] == "changed" and "backup_path" not in result, result'

label="a backup named by a FIFO is written into it, not over it"
echo "$label"
mkdir -p "$work/fifo-backups"
mkfifo "$work/fifo-backups/dev.json"
timeout 60 cat "$work/fifo-backups/dev.json" >"$work/fifo-read.json" &
pids+=("$!")
reader=$!
config_play "$plain" fifo.apn '        backup: true
        backup_options:
          dir_path: "'"$work"'/fifo-backups"
          filename: dev.json' >"$work/fifo.yml"
play "$work/fifo.yml"
check 'assert outcome == "ok" and result["backup_path"].endswith("/dev.json"), (outcome, result)'
wait "$reader" || fail "the FIFO's reader got nothing"
[ -p "$work/fifo-backups/dev.json" ] || fail "the FIFO was replaced by a file"
/usr/bin/python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["values"]' "$work/fifo-read.json" ||
  fail "the FIFO's reader did not get the backup"

label="a backup goes through no link left where its temporary file would be"
echo "$label"
mkdir -p "$work/link-backups"
: >"$work/outside"
ln -s "$work/outside" "$work/link-backups/dev.json.tmp"
config_play "$plain" linked.apn '        backup: true
        backup_options:
          dir_path: "'"$work"'/link-backups"
          filename: dev.json' >"$work/linked.yml"
play "$work/linked.yml"
check 'assert outcome == "ok" and result["backup_path"].endswith("/dev.json"), (outcome, result)'
[ ! -s "$work/outside" ] || fail "the backup was written through a link"
[ -f "$work/link-backups/dev.json" ] && [ ! -L "$work/link-backups/dev.json" ] ||
  fail "the backup is not a file of its own"

label="quillon-cli's warnings are Ansible's"
echo "$label"
history_file=$(/usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))[-1]["result"]["history"])' "$work/results.json")
[ -f "$history_file" ] || fail "no history file $history_file"
printf '{"entries": [ {"id": 3' >"$history_file"
config_play "$plain" warned.apn >"$work/warned.yml"
play "$work/warned.yml"
check 'assert outcome == "ok" and result["changed"], (outcome, result)' \
  'assert any("is damaged" in warning for warning in result.get("warnings", [])), result.get("warnings")'
echo "ok"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# backup: true on quillon.fleet.modem_config against one simulated device on
# loopback: a task that changes the device returns backup_path, a private file
# with the values it replaced (the password protected, never in clear), where
# backup_options put it; a task that changes nothing returns none. The same
# for quillon.fleet.modem_fleet, a file per device it changed. The files are
# written on the controller: by default in backup/ beside the playbook, named
# after the inventory host and the device; a folder that is a symbolic link,
# another user's or writable by others, and a file name with a folder in it,
# fail the task before the device is touched.
#   ansible_backup_test.sh QUILLON_TERMINAL QUILLON_CLI COLLECTION_DIR
set -euo pipefail

terminal=$1
cli=$2
collection=$3
secret='Sim-Pass-7781'
old_secret='Old-Pass-1234'

if ! command -v ansible-playbook >/dev/null || ! /usr/bin/python3 -c 'import ansible' 2>/dev/null; then
  echo "ansible-core is not installed (.ci/ensure-packages installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
terminal_pid=
cleanup() {
  if [ -n "$terminal_pid" ]; then kill "$terminal_pid" 2>/dev/null || true; wait "$terminal_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$terminal" --listen 127.0.0.1:0 --set APN=old.apn --set "ModemPassword=$old_secret" \
  --journal "$work/journal" >"$work/ready" &
terminal_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^listening [^:]*:\([0-9]*\).*$/\1/p' "$work/ready" 2>/dev/null)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the terminal did not start"

mkdir -p "$work/collections/ansible_collections/quillon" "$work/tmp" "$work/home"
ln -s "$collection" "$work/collections/ansible_collections/quillon/fleet"
export ANSIBLE_COLLECTIONS_PATHS="$work/collections" ANSIBLE_COLLECTIONS_PATH="$work/collections"
export ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_REMOTE_TEMP="$work/tmp" HOME="$work/home"
export ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=False
export ANSIBLE_CALLBACK_PLUGINS="$(dirname "$0")/callback_plugins"
export ANSIBLE_CALLBACKS_ENABLED=task_results QUILLON_TASK_RESULTS="$work/results.json"
export QUILLON_HISTORY_DIR="$work/history" XDG_CONFIG_HOME="$work/config"
export PATH="$(dirname "$cli"):$PATH"

printf '[devices]\ndev device=127.0.0.1:%s\n[devices:vars]\nansible_connection=local\nansible_python_interpreter=/usr/bin/python3\n' \
  "$port" >"$work/inventory"
cat >"$work/apply.yml" <<PLAY
- hosts: devices
  gather_facts: false
  tasks:
    - name: Modem profile, backed up
      quillon.fleet.modem_config:
        device: "{{ device }}"
        modem_type: 2
        connect_modem: true
        apn: cmnet
        redial_time_interval: "5"
        redial_count: "3"
        modem_user_name: tech
        modem_password: "$secret"
        modem_dial_number: "*99#"
        auth_server: false
        backup: true
        backup_options:
          dir_path: "$work/backups"
          filename: dev.json
PLAY

cat >"$work/fleet.yml" <<PLAY
- hosts: localhost
  gather_facts: false
  tasks:
    - name: The group, backed up
      quillon.fleet.modem_fleet:
        devices:
          - {device: "{{ hostvars['dev']['device'] }}", name: dev}
        apn: "{{ apn }}"
        backup: true
        backup_options:
          dir_path: "$work/fleet-backups"
PLAY

play() { # [playbook [extra arguments]]
  rm -f "$work/results.json"
  timeout 300 ansible-playbook -i "$work/inventory" "${1:-$work/apply.yml}" "${@:2}" >"$work/out.txt" 2>&1 ||
    { cat "$work/out.txt" >&2; fail "the play failed"; }
  ! grep -q -e "$secret" -e "$old_secret" "$work/out.txt" "$work/results.json" ||
    fail "a password appears in Ansible's output"
}

echo "a task that changes the device backs up what it replaced"
play
/usr/bin/python3 - "$work/results.json" "$work/backups/dev.json" <<'PY' || fail "first play"
import json, os, stat, sys
result = json.load(open(sys.argv[1]))[0]["result"]
assert result["changed"], result
assert result["backup_path"] == sys.argv[2], result
assert stat.S_IMODE(os.stat(sys.argv[2]).st_mode) == 0o600
backup = json.load(open(sys.argv[2]))
values = dict((v["key"], v) for v in backup["values"])
assert values["APN"]["value"] == "old.apn", values["APN"]
assert values["ModemPassword"]["protected"] and values["ModemPassword"]["value"], values
PY
! grep -q -e "$secret" -e "$old_secret" -r "$work/backups" "$work/history" ||
  fail "a password is in clear in a backup or the history"

echo "a task that changes nothing returns no backup"
rm -rf "$work/backups"
play
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "second play"
import json, sys
result = json.load(open(sys.argv[1]))[0]["result"]
assert not result["changed"] and "backup_path" not in result, result
PY
[ ! -e "$work/backups" ] || fail "a backup was written for a task that changed nothing"

echo "modem_fleet: a file per device it changed, none when nothing changes"
play "$work/fleet.yml" -e apn=fleet.apn
/usr/bin/python3 - "$work/results.json" "$work/fleet-backups" <<'PY' || fail "fleet play"
import json, os, stat, sys
result = json.load(open(sys.argv[1]))[0]["result"]
device = result["results"][0]
assert device["changed"], device
path = device["backup_path"]
assert os.path.dirname(path) == sys.argv[2], path
assert stat.S_IMODE(os.stat(path).st_mode) == 0o600
values = dict((v["key"], v) for v in json.load(open(path))["values"])
assert values["APN"]["value"] == "cmnet", values["APN"]
PY
rm -rf "$work/fleet-backups"
play "$work/fleet.yml" -e apn=fleet.apn
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "fleet play again"
import json, sys
device = json.load(open(sys.argv[1]))[0]["result"]["results"][0]
assert not device["changed"] and "backup_path" not in device, device
PY
[ ! -e "$work/fleet-backups" ] || fail "a fleet backup was written for a task that changed nothing"

echo "a backups' folder that others can write: nothing is sent"
for playbook in apply fleet; do
  mkdir -p "$work/open-backups"
  chmod 1777 "$work/open-backups"
  sed -e "s#$work/backups#$work/open-backups#; s#$work/fleet-backups#$work/open-backups#" \
    -e 's/apn: cmnet/apn: refused.apn/' "$work/$playbook.yml" >"$work/open-$playbook.yml"
  lines=$(wc -l <"$work/journal")
  if timeout 300 ansible-playbook -i "$work/inventory" "$work/open-$playbook.yml" -e apn=refused.apn \
    >"$work/out.txt" 2>&1; then
    fail "$playbook: a task backing up into a folder others can write succeeded"
  fi
  grep -q "the backup folder $work/open-backups may be written by others (mode 1777)" "$work/out.txt" ||
    { cat "$work/out.txt" >&2; fail "$playbook: the reason is not shown"; }
  [ "$(wc -l <"$work/journal")" = "$lines" ] || fail "$playbook: something was sent to the device"
  [ -z "$(ls -A "$work/open-backups")" ] || fail "$playbook: a file was kept in the open folder"
done
echo "by default: backup/ beside the playbook, named after the inventory host and the device"
mkdir -p "$work/playbooks"
cat >"$work/playbooks/default.yml" <<PLAY
- hosts: devices
  gather_facts: false
  tasks:
    - name: Modem profile, backed up where the playbook is
      quillon.fleet.modem_config:
        device: "{{ device }}"
        apn: "{{ apn }}"
        backup: true
        backup_options: "{{ options | default(omit) }}"
PLAY
(cd "$work/home" && play "$work/playbooks/default.yml" -e apn=default.apn)
/usr/bin/python3 - "$work/results.json" "$work/playbooks/backup" "dev_127.0.0.1_${port}_config." <<'PY' || fail "default place"
import json, os, stat, sys
result = json.load(open(sys.argv[1]))[0]["result"]
path = result["backup_path"]
assert os.path.dirname(path) == sys.argv[2] and os.path.basename(path).startswith(sys.argv[3]), path
folder = os.lstat(sys.argv[2])
assert stat.S_ISDIR(folder.st_mode) and stat.S_IMODE(folder.st_mode) == 0o700, oct(folder.st_mode)
assert stat.S_IMODE(os.lstat(path).st_mode) == 0o600
assert dict((v["key"], v["value"]) for v in json.load(open(path))["values"])["APN"] == "fleet.apn"
assert "__backup__" not in result, result
PY
[ ! -e "$work/home/backup" ] || fail "a backup went to the folder Ansible was started in"

echo "a relative dir_path is taken from the playbook's folder"
play "$work/playbooks/default.yml" -e apn=relative.apn -e '{"options": {"dir_path": "saved"}}'
/usr/bin/python3 - "$work/results.json" "$work/playbooks/saved" <<'PY' || fail "relative dir_path"
import json, os, sys
result = json.load(open(sys.argv[1]))[0]["result"]
assert os.path.dirname(result["backup_path"]) == sys.argv[2], result
PY

echo "a folder not the user's own, or a file name with a folder, fails before the device is touched"
mkdir -p "$work/elsewhere" "$work/shared" "$work/theirs"
ln -s "$work/elsewhere" "$work/link"
chmod 0777 "$work/shared"
cases=(
  "link|the backup folder $work/link is a symbolic link"
  "shared|the backup folder $work/shared may be written by others (mode 0777)"
  "filename|backup_options.filename must be a file name without a folder"
)
if [ "$(id -u)" -eq 0 ]; then
  chown 65534 "$work/theirs"
  cases+=("theirs|the backup folder $work/theirs belongs to user id 65534, not to you")
fi
for case in "${cases[@]}"; do
  folder=${case%%|*} expected=${case#*|}
  options="{\"options\": {\"dir_path\": \"$work/$folder\"}}"
  [ "$folder" != filename ] || options="{\"options\": {\"dir_path\": \"$work/elsewhere\", \"filename\": \"../up.json\"}}"
  rm -f "$work/results.json"
  timeout 300 ansible-playbook -i "$work/inventory" "$work/playbooks/default.yml" -e apn=refused.apn -e "$options" \
    >"$work/out.txt" 2>&1 && fail "$folder: the play did not fail"
  /usr/bin/python3 - "$work/results.json" "$expected" <<'PY' || { cat "$work/out.txt" >&2; fail "$folder: wrong failure"; }
import json, sys
entry = json.load(open(sys.argv[1]))[0]
assert entry["outcome"] == "failed" and not entry["result"]["changed"], entry
assert sys.argv[2] in entry["result"]["msg"], entry["result"]["msg"]
assert "status" not in entry["result"], entry["result"]
PY
done
[ -z "$(find "$work/elsewhere" "$work/shared" "$work/theirs" -mindepth 1)" ] && [ ! -e "$work/up.json" ] ||
  fail "a backup was written into a refused folder"
play "$work/playbooks/default.yml" -e apn=relative.apn
/usr/bin/python3 - "$work/results.json" <<'PY' || fail "a refused task changed the device"
import json, sys
result = json.load(open(sys.argv[1]))[0]["result"]
assert not result["changed"], result
PY
echo "ok"

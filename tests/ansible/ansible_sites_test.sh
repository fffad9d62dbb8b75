#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The collection across sites, over real SSH: four sites, each an sshd of its
# own on loopback (tests/support/ssh_sites.sh), two with five simulated
# devices each on their own loopback range, one whose quillon-cli is too old
# and one without any. A central play runs modem_fleet on every site's machine
# for that site's devices: the first play changes every device of the two
# good sites while the other two fail by name; a second changes nothing;
# check mode with diff writes nothing; backup: true puts the backups on the
# controller beside the playbook, none on the sites, whose history stays
# there; a device that refuses a write fails its own site alone. No password
# in any command line or environment of a program started on the controller or
# the sites (every execve traced), nor in Ansible's output.
#   ansible_sites_test.sh QUILLON_TERMINAL QUILLON_CLI COLLECTION_DIR
set -euo pipefail

terminal=$(realpath "$1")
cli=$(realpath "$2")
collection=$(realpath "$3")
secret='Site-Pass-4417'
new_secret='Site-Pass-9023'
devices=5

for tool in ansible-playbook /usr/sbin/sshd ssh ssh-keygen strace; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is not installed (.ci/ensure-packages installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
export WORK=$work
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=../support/ssh_sites.sh
source "$(dirname "$0")/../support/ssh_sites.sh"
cleanup() {
  stop_sites
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

sites_init "$work"
# A quillon-cli older than the collection needs: it tells its version and
# notes any other call, which must never come.
cat >"$work/old-quillon-cli" <<SCRIPT
#!/bin/sh
if [ "\$1" = -V ]; then echo "quillon-cli 0.0.9"; exit 0; fi
echo "\$*" >>"$work/old-calls"
exit 3
SCRIPT
chmod 0755 "$work/old-quillon-cli"

trace() { # file -> a wrapper that records every program started, with its arguments and environment
  echo strace -f -qq -v -s 65536 -e trace=execve -o "$1"
}
# LeakSanitizer cannot work in a process that is traced already: a sanitizer
# build's quillon-cli leaves leaks to the suite's other tests at these two.
traced_asan=${ASAN_OPTIONS:+$ASAN_OPTIONS:detect_leaks=0}
# shellcheck disable=SC2046
ASAN_OPTIONS=$traced_asan start_site site_a 1 "$cli" $(trace "$work/site_a.trace")
# shellcheck disable=SC2046
ASAN_OPTIONS=$traced_asan start_site site_b 2 "$cli" $(trace "$work/site_b.trace")
start_site site_old 3 "$work/old-quillon-cli"
start_site site_none 4 ""
start_fleet "$terminal" site_a $devices
start_fleet "$terminal" site_b $devices
# The passwords reach Ansible in files, never on its command line.
printf 'site_password: "%s"\n' "$secret" >"$work/secret.yml"
printf 'site_password: "%s"\n' "$new_secret" >"$work/new-secret.yml"
chmod 0600 "$work/secret.yml" "$work/new-secret.yml"
echo "sites: 4 sshd on 127.42.0.1 ... 127.42.0.4; $devices devices each at site_a and site_b"

mkdir -p "$work/collections/ansible_collections/quillon" "$work/tmp" "$work/home" "$work/play"
ln -s "$collection" "$work/collections/ansible_collections/quillon/fleet"
export ANSIBLE_COLLECTIONS_PATHS="$work/collections" ANSIBLE_COLLECTIONS_PATH="$work/collections"
export ANSIBLE_LOCAL_TEMP="$work/tmp" HOME="$work/home" ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=False
export ANSIBLE_CALLBACK_PLUGINS="$(realpath "$(dirname "$0")")/callback_plugins"
export ANSIBLE_CALLBACKS_ENABLED=task_results QUILLON_TASK_RESULTS="$work/results.json"
export ANSIBLE_FORKS=4

# A group of site machines; each site's devices in its host variables.
mkdir -p "$work/inventory/host_vars"
{
  echo "sites:"
  echo "  hosts:"
  for site in site_a site_b site_old site_none; do echo "    $site: $(site_host_vars "$site")"; done
} >"$work/inventory/sites.yml"
echo "quillon_devices: $(fleet_devices site_a a)" >"$work/inventory/host_vars/site_a.yml"
echo "quillon_devices: $(fleet_devices site_b b)" >"$work/inventory/host_vars/site_b.yml"
echo 'quillon_devices: [{device: "127.42.12.1:4370", name: old001}]' >"$work/inventory/host_vars/site_old.yml"
echo 'quillon_devices: [{device: "127.42.16.1:4370", name: none001}]' >"$work/inventory/host_vars/site_none.yml"

cat >"$work/play/sites.yml" <<PLAY
- hosts: sites
  gather_facts: false
  tasks:
    - name: The site's devices, from its own machine
      quillon.fleet.modem_fleet:
        devices: "{{ quillon_devices }}"
        apn: "{{ apn }}"
        modem_user_name: "{{ inventory_hostname }}"
        modem_password: "{{ site_password }}"
        modem_dial_number: "*99#"
        redial_time_interval: 5
        redial_count: 3
        jobs: $devices
        wait: 10
        backup: "{{ backup | default(false) }}"
PLAY

# Runs the play with its options; leaves the output in $work/out.txt, every
# host's result in $work/results.json and the exit status in $play_status.
play() { # secret-file [ansible-playbook options]
  local secrets=$1
  shift
  play_status=0
  rm -f "$work/results.json"
  # shellcheck disable=SC2046
  (cd "$work/play" && timeout 300 $(trace "$work/controller.trace.$((++plays))") \
    ansible-playbook -i "$work/inventory" -e "@$secrets" sites.yml "$@") >"$work/out.txt" 2>&1 || play_status=$?
  [ -f "$work/results.json" ] || { cat "$work/out.txt" >&2; fail "the play left no results"; }
  ! grep -q -e "$secret" -e "$new_secret" "$work/out.txt" "$work/results.json" ||
    fail "a password appears in Ansible's output"
}
plays=0

# Checks the last play's results: python statements over `results`
# (host -> the task's result) and `outcomes` (host -> ok/failed).
check() { # message statements...
  local message=$1
  shift
  /usr/bin/python3 - "$work/results.json" "$@" <<'PY' || { cat "$work/out.txt" >&2; fail "$message"; }
import json, sys
entries = json.load(open(sys.argv[1]))
results = dict((e["host"], e["result"]) for e in entries)
outcomes = dict((e["host"], e["outcome"]) for e in entries)
for statement in sys.argv[2:]:
    exec(statement)
PY
}

# Journal lines that write an option (12) or disable a device (1003) since
# the marks taken by journal_marks.
journal_marks() { for site in site_a site_b; do wc -l <"$(site_dir $site)/journal"; done >"$work/marks"; }
writes_since() {
  local total=0 site skip
  for site in site_a site_b; do
    read -r skip
    total=$((total + $(tail -n +"$((skip + 1))" "$(site_dir $site)/journal" | grep -cE ' request .*cmd=(12|1003)( |$)' || true)))
  done <"$work/marks"
  echo "$total"
}

echo "play 1: both sites' devices change; the too old and the missing quillon-cli fail by name"
play "$work/secret.yml" -e apn=cmnet
[ "$play_status" -eq 2 ] || fail "play 1 ended with $play_status, not 2"
check "play 1" \
  'assert outcomes == dict(site_a="ok", site_b="ok", site_old="failed", site_none="failed"), outcomes' \
  'for site in ("site_a", "site_b"):
    r = results[site]
    assert r["changed"] and r["summary"] == dict(ok=0, changed=5, failed=0, unreachable=0), (site, r)
    assert [d["name"] for d in r["results"]] == ["%s%03d" % (site[-1], n) for n in range(1, 6)], r["results"]' \
  'old = results["site_old"]["msg"]
assert old.startswith("quillon-cli 0.0.9 at ") and old.endswith(
    "is too old: the quillon.fleet collection needs quillon-cli 0.1.0 or newer"), old' \
  'none = results["site_none"]["msg"]
assert none.startswith("quillon-cli was not found on this host") and "needs quillon-cli 0.1.0 or newer" in none, none' \
  'assert "Traceback" not in json.dumps(results), results'
[ ! -e "$work/old-calls" ] || fail "the too old quillon-cli was run for more than its version: $(cat "$work/old-calls")"

echo "play 2: the same profile changes nothing"
journal_marks
play "$work/secret.yml" -e apn=cmnet --limit site_a:site_b
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "play 2 ended with $play_status"; }
check "play 2" 'for site in ("site_a", "site_b"):
    assert not results[site]["changed"] and results[site]["summary"]["ok"] == 5, results[site]'
[ "$(writes_since)" -eq 0 ] || fail "play 2 wrote to or disabled a device"

echo "check mode with diff: every device would change, none is written"
journal_marks
play "$work/secret.yml" -e apn=next.example --limit site_a:site_b --check --diff
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "the check play ended with $play_status"; }
check "check play" 'for site in ("site_a", "site_b"):
    r = results[site]
    assert r["changed"] and len(r["diff"]) == 5, r
    assert all(d["before"] == {"apn": "cmnet"} and d["after"] == {"apn": "next.example"} for d in r["results"]), r' \
  'assert not any("backup_path" in d for r in results.values() for d in r["results"]), results'
[ "$(writes_since)" -eq 0 ] || fail "check mode wrote to or disabled a device"
grep -q 'next.example' "$work/out.txt" || fail "the check play shows no diff"

echo "backup: true keeps the backups on the controller, beside the playbook (a new password too)"
play "$work/new-secret.yml" -e apn=next.example -e backup=true --limit site_a:site_b
[ "$play_status" -eq 0 ] || { cat "$work/out.txt" >&2; fail "the backup play ended with $play_status"; }
check "backup play" 'import os, re, stat
folder = os.path.join(os.environ["WORK"], "play", "backup")
info = os.lstat(folder)
assert stat.S_ISDIR(info.st_mode) and stat.S_IMODE(info.st_mode) == 0o700 and info.st_uid == os.geteuid(), oct(info.st_mode)
paths = []
for site in ("site_a", "site_b"):
    for device in results[site]["results"]:
        path = device["backup_path"]
        name = "%s_%s_config." % (site, re.sub(r"[^A-Za-z0-9._-]", "_", device["device"]))
        assert os.path.dirname(path) == folder and os.path.basename(path).startswith(name), (path, name)
        info = os.lstat(path)
        assert stat.S_ISREG(info.st_mode) and stat.S_IMODE(info.st_mode) == 0o600, (path, oct(info.st_mode))
        values = dict((v["key"], v) for v in json.load(open(path))["values"])
        assert values["APN"]["value"] == "cmnet", values["APN"]
        assert values["ModemPassword"]["protected"] and values["ModemPassword"]["value"], values
        assert "__backup__" not in device, device
        paths.append(path)
assert len(set(paths)) == 10 and sorted(os.listdir(folder)) == sorted(os.path.basename(p) for p in paths), paths'
! grep -rq -e "$secret" -e "$new_secret" "$work/play/backup" || fail "a backup holds a password in clear"
found=$(find "$(site_dir site_a)" "$(site_dir site_b)" -name '*_config.*' | head -3)
[ -z "$found" ] || fail "backups were written on a site: $found"
for site in site_a site_b; do
  [ -n "$(find "$(site_dir $site)/home" -path '*quillon/history*' -type f | head -1)" ] ||
    fail "$site keeps no history of its own"
  ! grep -rq -e "$secret" -e "$new_secret" "$(site_dir $site)/home" || fail "$site keeps a password in clear"
done

echo "a device that refuses a write fails its own site; the other site goes on"
stop_fleet site_b
start_fleet "$terminal" site_b $devices --fail-write-on "127.42.8.3:APN"
play "$work/new-secret.yml" -e apn=third.example --limit site_a:site_b
[ "$play_status" -eq 2 ] || { cat "$work/out.txt" >&2; fail "the refused-write play ended with $play_status, not 2"; }
check "refused-write play" \
  'assert outcomes == dict(site_a="ok", site_b="failed"), outcomes' \
  'assert results["site_a"]["summary"]["changed"] == 5, results["site_a"]' \
  'r = results["site_b"]
assert r["summary"] == dict(ok=0, changed=4, failed=1, unreachable=0), r["summary"]
assert "1 of 5" in r["msg"] and "b003" in r["msg"], r["msg"]
assert r["results"][2]["failed_keys"] == ["APN"], r["results"][2]'

echo "no password in a command line or an environment, on the controller or a site"
stop_sites
for file in "$work"/controller.trace.* "$work/site_a.trace" "$work/site_b.trace"; do
  ! grep -q -e "$secret" -e "$new_secret" "$file" || fail "a password was in a program's arguments or environment ($(basename "$file"))"
done
grep -q 'execve("[^"]*/quillon-cli", \["[^"]*quillon-cli", "apply"' "$work/site_a.trace" ||
  fail "the site's trace shows no quillon-cli apply: the check above saw nothing"
grep -q 'execve("[^"]*ssh", ' "$work/controller.trace.1" ||
  fail "the controller's trace shows no ssh: the check above saw nothing"
! grep -q -e "$secret" -e "$new_secret" "$work"/sites/*/sshd.log || fail "a password is in an sshd log"
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The collection at fleet scale, against simulated devices on loopback, with
# quillon-cli's own time as the baseline measured in the same run:
#   1. quillon-cli apply --inventory over N devices (1000 by default);
#   2. ansible-playbook with one modem_fleet task over the same N, the
#      devices from hostvars, in the two plays the module documents: a play
#      on localhost that takes the group from `groups` (goal: at most
#      2 x (1)), and one over the group's hosts with run_once (Ansible's own
#      cost for a play over N hosts comes on top: printed beside it);
#   3. ansible-playbook with modem_config per host over H of them (200 by
#      default, -f 50), with quillon-cli over the same H for comparison.
# After an untimed first run, every run changes every device (a new APN each
# time), so each does the same work; the rounds alternate and the best of ROUNDS is reported. A plain
# script, not a test: run it in a network namespace, under nice, and read its
# report (the load average is printed before and after, since the machine may
# be shared).
# JOBS (N by default) is the devices at once, for both; on a loaded machine
# fewer keep every device inside the batch's time-outs.
#   ansible_fleet_bench.sh QUILLON_TERMINAL QUILLON_CLI COLLECTION_DIR [N] [H] [ROUNDS] [JOBS]
set -euo pipefail

terminal=$(realpath "$1")
cli=$(realpath "$2")
collection=$(realpath "$3")
devices=${4:-1000}
per_host=${5:-200}
rounds=${6:-2}
jobs=${7:-$devices}

work=$(mktemp -d)
terminal_pid=
cleanup() {
  [ -n "$terminal_pid" ] && kill "$terminal_pid" 2>/dev/null && wait "$terminal_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$terminal" --fleet "$devices" --listen 127.0.1.1:0 --restart-ms 300 --store "$work/store" \
  >"$work/ready" 2>"$work/terminal.err" &
terminal_pid=$!
for _ in $(seq 300); do grep -q '^listening ' "$work/ready" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^listening [^:]*:\([0-9]*\).*$/\1/p' "$work/ready")
[ -n "$port" ] || fail "the terminal did not start"

# The fleet hands out consecutive addresses from 127.0.1.1 on.
addresses=()
base=$((1 * 256 + 1))
for n in $(seq 0 $((devices - 1))); do
  a=$((base + n))
  addresses+=("127.$((a / 65536)).$(((a / 256) % 256)).$((a % 256)):$port")
done

inventory_csv() { # count
  echo "device,name"
  for n in $(seq 0 $(($1 - 1))); do printf '%s,dev%04d\n' "${addresses[$n]}" "$((n + 1))"; done
}
inventory_csv "$devices" >"$work/all.csv"
inventory_csv "$per_host" >"$work/some.csv"

inventory_yml() { # count
  echo "terminals:"
  echo "  hosts:"
  for n in $(seq 0 $(($1 - 1))); do printf '    dev%04d: {device: "%s"}\n' "$((n + 1))" "${addresses[$n]}"; done
  cat <<'VARS'
  vars:
    ansible_connection: local
    ansible_python_interpreter: /usr/bin/python3
    quillon_device:
      name: "{{ inventory_hostname }}"
      device: "{{ device }}"
VARS
}
inventory_yml "$devices" >"$work/all.yml"
inventory_yml "$per_host" >"$work/some.yml"

mkdir -p "$work/collections/ansible_collections/quillon" "$work/tmp" "$work/home"
ln -s "$collection" "$work/collections/ansible_collections/quillon/fleet"
export ANSIBLE_COLLECTIONS_PATH="$work/collections" ANSIBLE_COLLECTIONS_PATHS="$work/collections"
export ANSIBLE_LOCAL_TEMP="$work/tmp" HOME="$work/home" ANSIBLE_NOCOLOR=1
export ANSIBLE_HOST_KEY_CHECKING=False ANSIBLE_RETRY_FILES_ENABLED=False
export PATH="$(dirname "$cli"):$PATH"

fleet_play() { # hosts devices-expression [task lines]
  cat <<PLAY
- hosts: $1
  gather_facts: false
  tasks:
    - quillon.fleet.modem_fleet:
        devices: "{{ $2 | map('extract', hostvars, 'quillon_device') | list }}"
        apn: "{{ apn }}"
        modem_dial_number: "*99#"
        redial_time_interval: 5
        redial_count: 3
        jobs: $jobs
        wait: 30
PLAY
  [ $# -lt 3 ] || printf '%s\n' "${@:3}"
}
fleet_play terminals ansible_play_hosts "      run_once: true" "      delegate_to: localhost" >"$work/fleet.yml"
fleet_play localhost "groups['terminals']" >"$work/fleet_local.yml"
# Ansible's own cost of a play over the N hosts, with nothing of ours in it.
cat >"$work/hosts_only.yml" <<'PLAY'
- hosts: terminals
  gather_facts: false
  tasks:
    - ansible.builtin.debug:
        msg: "{{ ansible_play_hosts | length }} hosts"
      run_once: true
      delegate_to: localhost
PLAY
cat >"$work/per_host.yml" <<'PLAY'
- hosts: terminals
  gather_facts: false
  tasks:
    - quillon.fleet.modem_config:
        device: "{{ device }}"
        apn: "{{ apn }}"
        modem_dial_number: "*99#"
        redial_time_interval: 5
        redial_count: 3
        wait: 30
PLAY

now() { date +%s.%N; }
seconds_since() { echo "$(now) - $1" | bc -l; }
changed_lines() { grep -c '"status":"changed"' "$1" || true; }
# The processor time the children of a sub-shell used, from its `times`.
cpu_of_children() { awk 'NR == 2 { split($1, u, "m"); split($2, s, "m"); printf "%.2f\n", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' | tr -d s; }
# Each run sets a new APN; the runs happen in command substitutions, so the
# count lives in a file.
echo 0 >"$work/apn"
next_apn() { local n=$(($(cat "$work/apn") + 1)); echo "$n" >"$work/apn"; echo "bench$n.example"; }

cli_run() { # inventory count -> seconds
  local start apn
  apn=$(next_apn)
  start=$(now)
  (
    echo "{\"APN\":\"$apn\",\"ModemDialNumber\":\"*99#\",\"RedialTimeInterval\":5,\"RedialCount\":3}" |
      "$cli" apply --profile - --inventory "$1" --merge --jobs "$jobs" --wait 30 \
        --json >"$work/cli.out" 2>"$work/cli.err" || true
    times >"$work/times"
  )
  local took; took=$(seconds_since "$start")
  echo "$(cpu_of_children <"$work/times")" >>"$work/cpu.cli"
  # A loaded machine can push devices past the batch's time-outs: say so.
  [ "$(changed_lines "$work/cli.out")" -eq "$2" ] ||
    echo "note: quillon-cli changed $(changed_lines "$work/cli.out") of $2" >&2
  echo "$took"
}
play_run() { # playbook inventory forks count -> seconds
  local start apn
  apn=$(next_apn)
  start=$(now)
  (
    ansible-playbook -i "$2" -f "$3" "$1" -e "apn=$apn" >"$work/play.out" 2>&1 ||
      echo "note: $1 ended with $? ($(grep -c 'failed' "$work/play.out") lines name a failure)" >&2
    times >"$work/times"
  )
  local took; took=$(seconds_since "$start")
  echo "$(cpu_of_children <"$work/times")" >>"$work/cpu.$(basename "$1" .yml)"
  grep -qE "changed=(1|$4) " "$work/play.out" || echo "note: $1 did not report every device changed" >&2
  echo "$took"
}
best() { printf '%s\n' "$@" | sort -g | head -1; }

# A fresh device holds none of the values: one untimed run gives every device
# the profile, so each timed run writes the APN alone.
for _ in 1 2 3; do cli_run "$work/all.csv" "$devices" >/dev/null 2>&1; done
: >"$work/cpu.cli"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores); $jobs jobs"
cli_times=() local_times=() fleet_times=() hosts_times=()
for _ in $(seq "$rounds"); do
  cli_times+=("$(cli_run "$work/all.csv" "$devices")")
  local_times+=("$(play_run "$work/fleet_local.yml" "$work/all.yml" 5 "$devices")")
  fleet_times+=("$(play_run "$work/fleet.yml" "$work/all.yml" 5 "$devices")")
  start=$(now)
  ansible-playbook -i "$work/all.yml" "$work/hosts_only.yml" >"$work/hosts.out" 2>&1 || true
  hosts_times+=("$(seconds_since "$start")")
done
cli_best=$(best "${cli_times[@]}")
local_best=$(best "${local_times[@]}")
fleet_best=$(best "${fleet_times[@]}")
hosts_best=$(best "${hosts_times[@]}")
printf 'quillon-cli, %d devices:            %6.2f s (runs: %s)\n' "$devices" "$cli_best" "${cli_times[*]}"
printf 'ansible modem_fleet, localhost play: %6.2f s (runs: %s)\n' "$local_best" "${local_times[*]}"
printf 'ratio modem_fleet / quillon-cli:     %6.2f (goal: at most 2)\n' "$(echo "$local_best / $cli_best" | bc -l)"
printf 'ansible modem_fleet, run_once over the %d hosts: %6.2f s (runs: %s), ratio %.2f\n' \
  "$devices" "$fleet_best" "${fleet_times[*]}" "$(echo "$fleet_best / $cli_best" | bc -l)"
printf '  of which Ansible alone, a run_once debug over the same hosts: %6.2f s (runs: %s)\n' \
  "$hosts_best" "${hosts_times[*]}"
echo "processor time (user + system, s): quillon-cli $(paste -sd' ' "$work/cpu.cli"); localhost play $(paste -sd' ' "$work/cpu.fleet_local"); run_once play $(paste -sd' ' "$work/cpu.fleet")"

if [ "$per_host" -gt 0 ]; then
  some_cli=$(cli_run "$work/some.csv" "$per_host")
  per_host_time=$(play_run "$work/per_host.yml" "$work/some.yml" 50 "$per_host")
  printf 'quillon-cli, %d devices:             %6.2f s\n' "$per_host" "$some_cli"
  printf 'ansible modem_config per host, %d (-f 50): %6.2f s, ratio to quillon-cli %.1f\n' \
    "$per_host" "$per_host_time" "$(echo "$per_host_time / $some_cli" | bc -l)"
  printf '  (%d devices per host at that rate: %.0f s)\n' "$devices" "$(echo "$per_host_time * $devices / $per_host" | bc -l)"
  echo "processor time (user + system, s): modem_config play $(paste -sd' ' "$work/cpu.per_host")"
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

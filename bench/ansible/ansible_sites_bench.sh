#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The collection across sites at scale: SITES site machines (10 by default),
# each an sshd of its own on loopback (tests/support/ssh_sites.sh) with
# DEVICES simulated devices (1000 by default) on its own loopback range, and
# one play from the controller that runs modem_fleet on every site's machine
# over SSH for that site's devices, FORKS (at least SITES) at once. Baseline,
# measured in the same run: each site's own quillon-cli apply of its devices,
# alone, the way the module runs it there; the slowest of them is what the
# play is held against (goal: at most 2 x, plus Ansible's own start, which is
# measured too: the same play with a ping in place of modem_fleet). Since
# here every site shares one machine, every site's quillon-cli at once,
# without Ansible, is timed as well: what the sites cost one another.
# After three untimed runs every device holds the profile, and every timed run
# changes the APN alone, on every device (a new one each time); rounds
# alternate and the best of ROUNDS is reported. A plain script, not a test:
# run it by hand in a network namespace (the sshd of the sites listen there),
# under nice, and read its report; the load average is printed before and
# after, since the machine may be shared. Nothing of it runs in ./test.
#   unshare -n -p -f --mount-proc bash -c 'ip link set lo up && \
#     bench/ansible/ansible_sites_bench.sh build/bin/quillon-terminal build/bin/quillon-cli ansible'
#   ansible_sites_bench.sh QUILLON_TERMINAL QUILLON_CLI COLLECTION_DIR [SITES] [DEVICES] [ROUNDS] [JOBS] [FORKS]
set -euo pipefail

terminal=$(realpath "$1")
cli=$(realpath "$2")
collection=$(realpath "$3")
sites=${4:-10}
devices=${5:-1000}
rounds=${6:-2}
jobs=${7:-$devices}
forks=${8:-$sites}
[ "$forks" -ge "$sites" ] || { echo "FORKS ($forks) must be at least SITES ($sites)" >&2; exit 2; }
[ "$devices" -le 1020 ] && [ "$sites" -le 60 ] || { echo "at most 60 sites of 1020 devices" >&2; exit 2; }

work=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=../../tests/support/ssh_sites.sh
source "$(dirname "$0")/../../tests/support/ssh_sites.sh"
cleanup() {
  stop_sites
  rm -rf "$work"
}
trap cleanup EXIT

sites_init "$work"
names=()
for n in $(seq "$sites"); do
  name=$(printf 'site%02d' "$n")
  names+=("$name")
  start_site "$name" "$n" "$cli"
  start_fleet "$terminal" "$name" "$devices"
done

mkdir -p "$work/collections/ansible_collections/quillon" "$work/tmp" "$work/home" "$work/inventory/host_vars" "$work/play"
ln -s "$collection" "$work/collections/ansible_collections/quillon/fleet"
export ANSIBLE_COLLECTIONS_PATHS="$work/collections" ANSIBLE_COLLECTIONS_PATH="$work/collections"
export ANSIBLE_LOCAL_TEMP="$work/tmp" HOME="$work/home" ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=False

{
  echo "sites:"
  echo "  hosts:"
  for name in "${names[@]}"; do echo "    $name: $(site_host_vars "$name")"; done
} >"$work/inventory/sites.yml"
for name in "${names[@]}"; do
  echo "quillon_devices: $(fleet_devices "$name" d)" >"$work/inventory/host_vars/$name.yml"
  # The same devices as quillon-cli's inventory, for the site alone.
  /usr/bin/python3 - "$work/inventory/host_vars/$name.yml" >"$(site_dir "$name")/devices.csv" <<'PY'
import sys, yaml
print("device,name")
for entry in yaml.safe_load(open(sys.argv[1]))["quillon_devices"]:
    print("%s,%s" % (entry["device"], entry["name"]))
PY
done

cat >"$work/play/sites.yml" <<PLAY
- hosts: sites
  gather_facts: false
  tasks:
    - name: The site's devices, from its own machine
      quillon.fleet.modem_fleet:
        devices: "{{ quillon_devices }}"
        apn: "{{ apn }}"
        modem_dial_number: "*99#"
        redial_time_interval: 5
        redial_count: 3
        jobs: $jobs
        wait: 30
PLAY
# Ansible's own cost of a play over the sites: a module run on each over SSH.
cat >"$work/play/ping.yml" <<'PLAY'
- hosts: sites
  gather_facts: false
  tasks:
    - ansible.builtin.ping:
PLAY

now() { date +%s.%N; }
seconds_since() { echo "$(now) - $1" | bc -l; }
echo 0 >"$work/apn"
next_apn() { local n=$(($(cat "$work/apn") + 1)); echo "$n" >"$work/apn"; echo "bench$n.example"; }

site_run() { # name apn -> seconds; quillon-cli at the site, in its own environment, as the module runs it
  local name=$1 start dir
  dir=$(site_dir "$name")
  start=$(now)
  # shellcheck disable=SC2046
  echo "{\"APN\":\"$2\",\"ModemDialNumber\":\"*99#\",\"RedialTimeInterval\":5,\"RedialCount\":3}" |
    env -i $(site_environment "$name") "$cli" apply --profile - --inventory "$dir/devices.csv" --merge \
      --jobs "$jobs" --wait 30 --json >"$dir/cli.out" 2>"$dir/cli.err" || true
  local took; took=$(seconds_since "$start")
  local changed; changed=$(grep -c '"status":"changed"' "$dir/cli.out" || true)
  [ "$changed" -eq "$devices" ] || echo "note: quillon-cli at $name changed $changed of $devices" >&2
  echo "$took"
}
play_run() { # playbook [options] -> seconds
  local start
  start=$(now)
  (cd "$work/play" && ansible-playbook -i "$work/inventory" -f "$forks" "$@") >"$work/play.out" 2>&1 ||
    echo "note: $1 ended with $? ($(grep -cE 'failed=[1-9]|unreachable=[1-9]' "$work/play.out") sites failed)" >&2
  seconds_since "$start"
}
all_sites_run() { # apn -> seconds; every site's quillon-cli at once, no Ansible
  local start name
  start=$(now)
  for name in "${names[@]}"; do site_run "$name" "$1" >/dev/null & done
  wait
  seconds_since "$start"
}
best() { printf '%s\n' "$@" | sort -g | head -1; }
worst() { printf '%s\n' "$@" | sort -g | tail -1; }

# A fresh device holds none of the values: untimed runs give every device the
# profile, so each timed run writes the APN alone.
for _ in 1 2 3; do play_run sites.yml -e "apn=$(next_apn)" >/dev/null; done
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores); $sites sites x $devices devices, $jobs jobs a site, -f $forks"
declare -A site_best
play_times=() ping_times=() together_times=()
for _ in $(seq "$rounds"); do
  apn=$(next_apn)
  for name in "${names[@]}"; do
    took=$(site_run "$name" "$apn")
    if [ -z "${site_best[$name]:-}" ] || [ "$(echo "$took < ${site_best[$name]}" | bc -l)" -eq 1 ]; then
      site_best[$name]=$took
    fi
  done
  play_times+=("$(play_run sites.yml -e "apn=$(next_apn)")")
  grep -qE "changed=1 .*failed=0" "$work/play.out" && [ "$(grep -cE 'changed=1 .*failed=0' "$work/play.out")" -eq "$sites" ] ||
    echo "note: not every site reported its devices changed" >&2
  ping_times+=("$(play_run ping.yml)")
  together_times+=("$(all_sites_run "$(next_apn)")")
done
slowest=$(worst "${site_best[@]}")
play_best=$(best "${play_times[@]}")
ping_best=$(best "${ping_times[@]}")
printf 'each site alone, quillon-cli apply of its %d (best of %d):  %s s\n' "$devices" "$rounds" \
  "$(for name in "${names[@]}"; do printf '%.2f ' "${site_best[$name]}"; done)"
printf 'slowest site alone:                     %6.2f s\n' "$slowest"
printf 'play, %d sites x %d devices (-f %d):    %6.2f s (runs: %s)\n' "$sites" "$devices" "$forks" "$play_best" "${play_times[*]}"
printf 'ratio play / slowest site alone:        %6.2f (goal: at most 2, plus Ansible own start)\n' \
  "$(echo "$play_best / $slowest" | bc -l)"
printf '  Ansible own start, a ping over the %d sites: %6.2f s (runs: %s)\n' "$sites" "$ping_best" "${ping_times[*]}"
printf '  ratio (play - that) / slowest site alone:    %6.2f\n' "$(echo "($play_best - $ping_best) / $slowest" | bc -l)"
together_best=$(best "${together_times[@]}")
printf "  every site's quillon-cli at once, no Ansible: %6.2f s (runs: %s), what one machine for all of them costs\n" \
  "$together_best" "${together_times[*]}"
printf '  ratio play / that:                           %6.2f\n' "$(echo "$play_best / $together_best" | bc -l)"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

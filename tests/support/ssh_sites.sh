# SPDX-License-Identifier: GPL-3.0-or-later
# Sites for the collection's tests and benches, reached over real SSH: each
# site is an sshd of its own on a loopback address and port (127.42.0.N),
# with its own host key, home, PATH and state folders, all in a temporary
# folder; the controller logs in with a client key made there too. No
# terminal is ever granted (PermitTTY no), so no login records are written,
# and only key logins are taken. Run inside a network namespace of the
# caller's own, as ./test runs the suite; the package's sshd service is never
# used. Sourced by bash scripts that define fail().
#   sites_init WORK          keys and the controller's SSH options
#   start_site NAME N CLI    site NAME on 127.42.0.N; CLI is the quillon-cli
#                            its PATH gives ("" for none); sets site_port
#   site_dir NAME            the site's folder (home/, bin/, sshd.log)
#   site_environment NAME    the environment a login there has (VAR=value ...)
#   start_fleet TERMINAL NAME COUNT [OPTIONS]
#                            COUNT (at most 1020) simulated devices for site
#                            NAME (number N) from 127.42.4N.1 on, one port;
#                            sets fleet_port
#   fleet_devices NAME PREFIX  the site's devices as a YAML flow list
#   stop_fleet NAME          ends the site's simulated devices
#   stop_sites               ends every sshd and fleet started

sites_work=
site_pids=()
declare -A site_ports

sites_init() {
  sites_work=$1/sites
  mkdir -p "$sites_work"
  ssh-keygen -q -t ed25519 -N '' -C controller -f "$sites_work/client_key" ||
    fail "ssh-keygen could not make the client key"
  cp "$sites_work/client_key.pub" "$sites_work/authorized_keys"
  chmod 0600 "$sites_work/authorized_keys"
  : >"$sites_work/known_hosts"
  # Every host key is known beforehand: a host that shows another is refused.
  export ANSIBLE_SSH_ARGS="-F /dev/null -o ControlMaster=no -o ControlPath=none -o BatchMode=yes \
-o IdentitiesOnly=yes -o StrictHostKeyChecking=yes -o UserKnownHostsFile=$sites_work/known_hosts \
-o GlobalKnownHostsFile=/dev/null"
  export ANSIBLE_SSH_USETTY=False ANSIBLE_PIPELINING=True ANSIBLE_HOST_KEY_CHECKING=True
}

site_dir() { echo "$sites_work/$1"; }

# The inventory variables that reach site NAME.
site_host_vars() {
  printf '{ansible_host: 127.42.0.%s, ansible_port: %s, ansible_user: %s, ansible_connection: ssh, ' \
    "${site_numbers[$1]}" "${site_ports[$1]}" "$(id -un)"
  printf 'ansible_ssh_private_key_file: "%s", ansible_python_interpreter: /usr/bin/python3, ' "$sites_work/client_key"
  printf 'ansible_remote_tmp: "%s"}' "$(site_dir "$1")/home/.ansible/tmp"
}
declare -A site_numbers

# Waits, at most 30 s, for a line with PATTERN on the pipe PIPE that a program
# just started writes to; the rest goes on to LOG (drained, so the writer
# never blocks).
wait_for_line() { # pipe pattern log
  local fd line found=1
  exec {fd}<"$1"
  while IFS= read -r -t 30 -u "$fd" line; do
    echo "$line" >>"$3"
    if [[ $line == *"$2"* ]]; then found=0; break; fi
  done
  cat <&"$fd" >>"$3" &
  exec {fd}<&-
  return $found
}

# The environment a login at site NAME has: its own home, PATH, keys and
# history (quillon-cli keeps history beside itself when run from a build).
site_environment() {
  local dir name
  dir=$(site_dir "$1")
  local environment=(HOME="$dir/home" PATH="$dir/bin" LANG=C.UTF-8 XDG_CONFIG_HOME="$dir/home/.config"
    XDG_STATE_HOME="$dir/home/.local/state" QUILLON_HISTORY_DIR="$dir/home/.local/state/quillon/history")
  # A sanitizer build's quillon-cli runs at the site with the suite's options.
  for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!name:-}" ] || environment+=("$name=${!name}")
  done
  echo "${environment[*]}"
}

start_site() { # name number cli [wrapper...]
  local name=$1 number=$2 cli=$3 dir
  shift 3
  dir=$(site_dir "$name")
  mkdir -p "$dir/home" "$dir/bin"
  chmod 0700 "$dir" "$dir/home"
  # The site's PATH: the tools Ansible's shell commands use, and quillon-cli
  # only when the site has one.
  for tool in sh sleep mkdir rm chmod cat echo python3; do
    ln -sf "$(command -v "$tool")" "$dir/bin/$tool"
  done
  [ -z "$cli" ] || ln -sf "$cli" "$dir/bin/quillon-cli"
  ssh-keygen -q -t ed25519 -N '' -C "$name" -f "$dir/host_key" || fail "ssh-keygen could not make $name's host key"
  local address=127.42.0.$number port
  port=$(/usr/bin/python3 -c 'import socket, sys
s = socket.socket()
s.bind((sys.argv[1], 0))
print(s.getsockname()[1])' "$address") || fail "no free port on $address"
  cat >"$dir/sshd_config" <<CONFIG
ListenAddress $address:$port
HostKey $dir/host_key
AuthorizedKeysFile $sites_work/authorized_keys
PidFile $dir/sshd.pid
StrictModes no
UsePAM no
PubkeyAuthentication yes
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
PermitTTY no
PrintMotd no
PrintLastLog no
UseDNS no
PermitUserEnvironment no
AllowTcpForwarding no
AllowAgentForwarding no
X11Forwarding no
MaxStartups 100
MaxSessions 100
Subsystem sftp internal-sftp
SetEnv $(site_environment "$name")
CONFIG
  mkfifo "$dir/sshd.pipe"
  # As root sshd wants its privilege separation folder, /run/sshd, which only
  # the package's service makes: a private /run of its own stands in for it.
  if [ "$(id -u)" -eq 0 ]; then
    unshare -m sh -c 'mount -t tmpfs -o mode=0755 tmpfs /run && mkdir -m 0755 /run/sshd && shift && exec "$@"' \
      sh - "$@" /usr/sbin/sshd -D -e -f "$dir/sshd_config" 2>"$dir/sshd.pipe" &
  else
    "$@" /usr/sbin/sshd -D -e -f "$dir/sshd_config" 2>"$dir/sshd.pipe" &
  fi
  site_pids+=("$!")
  wait_for_line "$dir/sshd.pipe" "Server listening on $address port $port" "$dir/sshd.log" ||
    { cat "$dir/sshd.log" >&2; fail "the sshd of $name did not start"; }
  echo "[$address]:$port $(cut -d' ' -f1,2 "$dir/host_key.pub")" >>"$sites_work/known_hosts"
  site_ports[$name]=$port
  site_numbers[$name]=$number
  site_port=$port
}

declare -A fleet_pids fleet_ports fleet_counts

start_fleet() { # terminal name count [options]
  local terminal=$1 name=$2 count=$3 dir
  shift 3
  dir=$(site_dir "$name")
  rm -f "$dir/fleet.pipe"
  mkfifo "$dir/fleet.pipe"
  "$terminal" --fleet "$count" --listen "127.42.$((4 * ${site_numbers[$name]})).1:${fleet_ports[$name]:-0}" \
    --restart-ms 300 --store "$dir/store" --journal "$dir/journal" "$@" >"$dir/fleet.pipe" 2>"$dir/fleet.err" &
  fleet_pids[$name]=$!
  wait_for_line "$dir/fleet.pipe" "listening " "$dir/fleet.out" ||
    { cat "$dir/fleet.err" >&2; fail "the devices of $name did not start"; }
  fleet_port=$(sed -n 's/^listening [^:]*:\([0-9]*\).*$/\1/p' "$dir/fleet.out" | tail -1)
  fleet_ports[$name]=$fleet_port
  fleet_counts[$name]=$count
}

stop_fleet() {
  local pid=${fleet_pids[$1]:-}
  [ -z "$pid" ] && return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  fleet_pids[$1]=
}

# Device n of a fleet is 127.42.4N.1 + n - 1 (the terminal hands them out so).
fleet_devices() { # name prefix
  local name=$1 n a base=1 sep=
  printf '['
  for n in $(seq "${fleet_counts[$name]}"); do
    a=$((base + n - 1))
    printf '%s{device: "127.42.%d.%d:%d", name: %s%03d}' "$sep" \
      "$((4 * ${site_numbers[$name]} + a / 256))" "$((a % 256))" "${fleet_ports[$name]}" "$2" "$n"
    sep=', '
  done
  printf ']'
}

stop_sites() {
  local name
  for name in "${!fleet_pids[@]}"; do stop_fleet "$name"; done
  local pid file
  # The sshd itself, which a wrapper (strace) may not pass a signal on to.
  for file in "$sites_work"/*/sshd.pid; do
    [ -f "$file" ] && kill "$(cat "$file")" 2>/dev/null || true
  done
  for pid in "${site_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${site_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  site_pids=()
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Asks the bash completion of quillon-cli and quillon-terminal what it offers
# for a few typed lines, as bash would when Tab is pressed at the line's end.
# As root the rows that list serial devices run in a mount namespace of their
# own whose /dev holds only a few made-up ports, so what they expect does not
# depend on the machine; elsewhere those rows are skipped.
# Usage: completion_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
bash_completion=/usr/share/bash-completion/bash_completion
[ -r "$bash_completion" ] || { echo "FAIL: $bash_completion is missing (apt-get install bash-completion)"; exit 1; }

if [ -z "${QUILLON_COMPLETION_FAKE_DEV:-}" ] && [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  # A private /dev: a tmpfs with /dev/null and /dev/fd (which bash's process
  # substitution needs) and the made-up ports.
  exec unshare -m bash -c '
    set -e
    real=$(mktemp -d)
    mount --bind /dev "$real"
    mount -t tmpfs tmpfs /dev
    touch /dev/null && mount --bind "$real/null" /dev/null
    ln -s /proc/self/fd /dev/fd
    mkdir -p /dev/serial/by-id
    touch /dev/ttyS0 /dev/ttyUSB0 /dev/serial/by-id/usb-Example_Adapter_A1-if00-port0
    QUILLON_COMPLETION_FAKE_DEV=1 exec bash "$0" "$@"' "$0" "$@"
fi

# shellcheck source=/dev/null
source "$bash_completion"
# shellcheck source=/dev/null
source "$source_dir/packaging/completion/quillon-cli"
# shellcheck source=/dev/null
source "$source_dir/packaging/completion/quillon-terminal"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir reports
touch profile.json fleet.ini journal.log

# The candidates for LINE with the cursor at its end, sorted, one a line.
# The line is split into words as bash splits it, "=" being a word of its own.
candidates() {
  local line=$1 program function
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"${line//=/ = }"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  program=${COMP_WORDS[0]}
  function=$(complete -p "$program" | sed -E 's/.*-F ([^ ]+).*/\1/')
  "$function" "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  ((${#COMPREPLY[@]})) && printf '%s\n' "${COMPREPLY[@]}" | sort
}

status=0
# Rows: a name, the typed line, how to compare (exact: these and nothing
# else; has: at least these; lacks: none of these; "-" for no candidates),
# the words.
row() {
  local name=$1 line=$2 how=$3 got word
  shift 3
  got=$(candidates "$line")
  local -a want=("$@")
  case $how in
    exact)
      [ "$got" = "$(printf '%s\n' "${want[@]}" | sort)" ] || {
        echo "FAIL: $name: '$line' offers [$(echo $got)], not [${want[*]}]"
        status=1
      }
      ;;
    has | lacks)
      for word in "${want[@]}"; do
        if grep -qxF -- "$word" <<<"$got"; then
          [ "$how" = lacks ] && { echo "FAIL: $name: '$line' offers $word"; status=1; }
        else
          [ "$how" = has ] && { echo "FAIL: $name: '$line' does not offer $word (offers [$(echo $got)])"; status=1; }
        fi
      done
      ;;
    none)
      [ -z "$got" ] || { echo "FAIL: $name: '$line' offers [$(echo $got)], expected nothing"; status=1; }
      ;;
  esac
}

row "commands" "quillon-cli " exact apply discover history keys read restore
row "keys options" "quillon-cli keys --" exact --help --json
row "command prefix" "quillon-cli rea" exact read
row "options before a command" "quillon-cli -" exact --help -h --version -V
row "read options" "quillon-cli read --" exact --device-number --help --json --show-secrets --wait
row "apply option prefix" "quillon-cli apply --pro" exact --profile
row "apply flag after a value" "quillon-cli apply --device-number 3 --ch" exact --check
row "profile is a file" "quillon-cli apply --profile " has profile.json fleet.ini reports
row "profile=FILE" "quillon-cli apply --profile=pro" exact profile.json
row "inventory is a file" "quillon-cli apply --inventory fl" exact fleet.ini
row "report is a file" "quillon-cli apply --report rep" exact reports
row "discover's inventory is a file" "quillon-cli discover --csv rep" exact reports
row "restore picks an entry" "quillon-cli restore --en" exact --entry
row "history takes a device" "quillon-cli history com9" has com9 com99
row "no files for a number" "quillon-cli apply --jobs " none
row "COM ports" "quillon-cli apply --device com2" has com2 com25 com256
row "COM ports by prefix" "quillon-cli apply --device com2" lacks com1 com257 profile.json
row "read takes a device" "quillon-cli read com9" exact com9 com90 com91 com92 com93 com94 com95 com96 com97 com98 com99
row "no options after --" "quillon-cli read -- --" none
row "terminal options" "quillon-terminal --fail" exact --fail-write --fail-write-on
row "terminal store is a file" "quillon-terminal --store pro" exact profile.json
row "terminal journal is a file" "quillon-terminal --journal jo" exact journal.log
row "terminal address is typed" "quillon-terminal --listen " none
row "terminal version" "quillon-terminal --vers" exact --version

if [ -n "${QUILLON_COMPLETION_FAKE_DEV:-}" ]; then
  row "serial paths" "quillon-cli read /dev/tty" exact /dev/ttyS0 /dev/ttyUSB0
  row "serial by id" "quillon-cli apply --device /dev/ser" exact /dev/serial/by-id/usb-Example_Adapter_A1-if00-port0
  row "devices when nothing is typed" "quillon-cli read " has com1 com256 /dev/ttyS0 /dev/serial/by-id/usb-Example_Adapter_A1-if00-port0
else
  echo "note: not root, or no mount namespace here: the rows that list /dev were skipped"
fi

[ $status -eq 0 ] && echo "PASS: completion"
exit $status

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each catalogue is current: lupdate run over the sources on a copy of it
# finds no new text and drops none (the copy stays byte for byte the same),
# and the catalogue holds no unfinished, obsolete or vanished entry, so
# lrelease reports every text finished. A new text cannot land untranslated.
# Then the check itself is shown to fail on a source with a text no
# catalogue has.
# Usage: catalogue_test.sh LUPDATE LRELEASE SOURCE_LIST "LUPDATE_OPTIONS" CATALOGUE...
set -uo pipefail
lupdate=$1 lrelease=$2 sources=$3
read -r -a options <<<"$4"
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# check LIST CATALOGUE: prints what is wrong, returns non-zero when anything is.
check() {
  local list=$1 catalogue=$2 copy problems=0
  copy=$work/$(basename "$catalogue")
  cp "$catalogue" "$copy"
  local found
  found=$("$lupdate" "@$list" -ts "$copy" "${options[@]}" 2>&1)
  if ! grep -Eq 'Found [0-9]+ source text\(s\) \(0 new and [0-9]+ already existing\)' <<<"$found"; then
    echo "$catalogue: lupdate finds texts it does not hold: $found"
    problems=1
  fi
  if ! cmp -s "$catalogue" "$copy"; then
    echo "$catalogue: not what lupdate makes of the sources (run: cmake --build build --target update_translations):"
    diff -u "$catalogue" "$copy" | head -40
    problems=1
  fi
  if grep -En 'type="(unfinished|obsolete|vanished)"' "$catalogue"; then
    echo "$catalogue: entries above are unfinished, obsolete or vanished"
    problems=1
  fi
  local released
  released=$("$lrelease" "$catalogue" -qm "$work/check.qm" 2>&1)
  if ! grep -Eq 'Generated [0-9]+ translation\(s\) \([0-9]+ finished and 0 unfinished\)' <<<"$released" ||
    grep -q 'Ignored' <<<"$released"; then
    echo "$catalogue: lrelease: $released"
    problems=1
  fi
  return $problems
}

for catalogue in "$@"; do
  check "$sources" "$catalogue" || failed=1
done

# A text that no catalogue holds must make the check fail.
mkdir -p "$work/fresh"
printf '%s\n' '#include <QCoreApplication>' \
  'QString t() { return QCoreApplication::translate("Messages", "A text no catalogue has"); }' \
  >"$work/fresh/added.cpp"
cp "$sources" "$work/with-new.lst"
echo "$work/fresh/added.cpp" >>"$work/with-new.lst"
if check "$work/with-new.lst" "$1" >/dev/null; then
  echo "the check passed a source text that $1 does not hold"
  failed=1
fi

[ "$failed" -eq 0 ] && echo "catalogues current: $*"
exit "$failed"

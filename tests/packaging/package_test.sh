#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages from a clean copy of the tree with
# dpkg-buildpackage (packaging/build-deb) and checks what a user gets: the
# files in each package, the dependencies between them, Debian's checks
# (lintian --pedantic: every tag it shows must be an override that says why),
# the desktop entry and AppStream data, and that the unpacked programs run
# with the packaged library.
# Runs only on request, as ./test asks for it:
#   QUILLON_PACKAGE_TEST=1 ctest -R package_deb
# A compiler cache named in the environment (CMAKE_CXX_COMPILER_LAUNCHER, as
# ./test sets it) makes a rebuild of unchanged sources cheap.
# Usage: package_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ "${QUILLON_PACKAGE_TEST:-}" = 1 ] || skip "set QUILLON_PACKAGE_TEST=1 to build and check the packages"
for tool in dpkg-buildpackage dh fakeroot lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (apt-get install dpkg-dev debhelper fakeroot lintian desktop-file-utils appstream)"
done

source_dir=$1
work_dir=$2
build_dir=$work_dir/build
root=$work_dir/root
mkdir -p "$work_dir"
rm -rf "$root"

"$source_dir/packaging/build-deb" "$build_dir" >"$work_dir/build.log" 2>&1 ||
  { tail -n 40 "$work_dir/build.log"; fail "packaging/build-deb failed (log: $work_dir/build.log)"; }
arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
deb() { echo "$build_dir/${1}_${version}_$2.deb"; }
packages=(quillon quillon-cli quillon-terminal libcommpro0 libcommpro-dev)
for package in "${packages[@]}"; do
  [ -f "$(deb "$package" "$arch")" ] || fail "no $(deb "$package" "$arch")"
done

status=0
expect_files() { # package, then the paths (extended regular expressions) it must hold
  local package=$1 listing path
  shift
  listing=$(dpkg-deb -c "$(deb "$package" "$arch")" | awk '{print $6}' | sed 's|^\./|/|')
  for path in "$@"; do
    grep -qxE "$path" <<<"$listing" || { echo "FAIL: $package lacks $path"; status=1; }
  done
}
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
collection=/usr/share/ansible/collections/ansible_collections/quillon/fleet
expect_files quillon /usr/bin/quillon \
  /usr/share/applications/io.github.quillon.Quillon.desktop \
  /usr/share/metainfo/io.github.quillon.Quillon.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/quillon.svg \
  /usr/share/icons/hicolor/16x16/apps/quillon.png \
  /usr/share/icons/hicolor/256x256/apps/quillon.png \
  /usr/share/man/man1/quillon.1.gz \
  /usr/share/doc/quillon/copyright /usr/share/doc/quillon/changelog.Debian.gz
expect_files quillon-cli /usr/bin/quillon-cli /usr/share/man/man1/quillon-cli.1.gz \
  /usr/share/bash-completion/completions/quillon-cli \
  /usr/share/metainfo/io.github.quillon.Quillon.Cli.metainfo.xml \
  "$collection/galaxy.yml" \
  "$collection/plugins/modules/modem_config.py" \
  "$collection/plugins/modules/modem_info.py" \
  "$collection/plugins/module_utils/quillon_cli.py" \
  "$collection/plugins/doc_fragments/device.py" \
  /usr/share/doc/quillon-cli/copyright
expect_files quillon-terminal /usr/bin/quillon-terminal /usr/share/man/man1/quillon-terminal.1.gz \
  /usr/share/bash-completion/completions/quillon-terminal \
  /usr/share/metainfo/io.github.quillon.Quillon.Terminal.metainfo.xml \
  /usr/lib/systemd/user/quillon-terminal.service
expect_files libcommpro0 "/usr/lib/$multiarch/libcommpro\.so\.0" \
  "/usr/lib/$multiarch/libcommpro\.so\.0\.[0-9]+\.[0-9]+"
expect_files libcommpro-dev /usr/include/libcommpro/commpro.h "/usr/lib/$multiarch/libcommpro\.so"

# Every file of the collection's source tree is in the package, whatever
# plugins it has grown, and nothing else of the tree is.
while IFS= read -r path; do
  expect_files quillon-cli "$collection/${path//./\\.}"
done < <(cd "$source_dir/ansible" && find . -type f ! -name LICENSE ! -name '*.pyc' ! -path '*/__pycache__/*' | sed 's|^\./||')

# Only the library package holds the library, and each program finds it
# through the package relationship that dpkg-shlibdeps and the symbols file
# give (libcommpro0 (>= the version the symbols file names)).
field() { dpkg-deb -f "$(deb "$1" "$arch")" "$2"; }
for package in quillon quillon-cli; do
  grep -qE '(^|, )libcommpro0 \(>= [^)]+\)' <<<"$(field "$package" Depends)" ||
    { echo "FAIL: $package Depends is '$(field "$package" Depends)', without libcommpro0"; status=1; }
done
grep -q 'libqt6widgets6' <<<"$(field quillon Depends)" ||
  { echo "FAIL: quillon Depends lacks the Qt libraries"; status=1; }
grep -q 'libqt6widgets6\|libqt6gui6' <<<"$(field quillon-cli Depends)" &&
  { echo "FAIL: quillon-cli depends on Qt Widgets or Gui: $(field quillon-cli Depends)"; status=1; }
grep -qx "libcommpro0 (= $version)" <<<"$(field libcommpro-dev Depends | tr ',' '\n' | sed 's/^ *//')" ||
  { echo "FAIL: libcommpro-dev does not depend on libcommpro0 (= $version)"; status=1; }
# The carrier list is wanted, not needed: without it only "Choose…" is unavailable.
grep -q 'mobile-broadband-provider-info' <<<"$(field quillon Recommends)" ||
  { echo "FAIL: quillon does not recommend mobile-broadband-provider-info"; status=1; }
# Files that the one old quillon package held move without a conflict.
for package in quillon-cli quillon-terminal libcommpro0; do
  for relation in Breaks Replaces; do
    grep -qE 'quillon \(<< [^)]+\)' <<<"$(field "$package" "$relation")" ||
      { echo "FAIL: $package lacks $relation: quillon (<< ...)"; status=1; }
  done
done
# The library's symbols file made it into the package.
control_files=$(dpkg-deb --ctrl-tarfile "$(deb libcommpro0 "$arch")" | tar -tf -)
grep -qx '\./symbols' <<<"$control_files" || { echo "FAIL: libcommpro0 has no symbols file"; status=1; }

# Lintian at its most pedantic: any tag shown is one without an override.
debs=()
for package in "${packages[@]}"; do debs+=("$(deb "$package" "$arch")"); done
lintian_out=$(lintian --allow-root --pedantic --display-info --tag-display-limit 0 "${debs[@]}" 2>&1)
if [ -n "$lintian_out" ]; then
  echo "FAIL: lintian shows tags without an override:"
  echo "$lintian_out"
  status=1
fi

for package in "${packages[@]}"; do dpkg-deb -x "$(deb "$package" "$arch")" "$root"; done
desktop-file-validate "$root"/usr/share/applications/io.github.quillon.Quillon.desktop ||
  { echo "FAIL: desktop-file-validate"; status=1; }
for metainfo in "$root"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" || { echo "FAIL: appstreamcli validate $metainfo"; status=1; }
done

# An installed program finds libcommpro in the system library directory, so
# it must not carry a run path of its own (Debian forbids it).
for program in quillon quillon-terminal quillon-cli; do
  if readelf -d "$root/usr/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
    echo "FAIL: $program carries a run path"
    status=1
  fi
done
# The command-line tool runs where no display exists: no Qt widgets or GUI.
if readelf -d "$root/usr/bin/quillon-cli" | grep -qE 'NEEDED.*libQt6(Widgets|Gui)'; then
  echo "FAIL: quillon-cli links Qt Widgets or Gui"
  status=1
fi

# A first installation enables no user unit. The terminal's postinst runs
# with stand-ins for the systemd helpers on PATH that answer as a system that
# never had the package does (not installed before, "was enabled" by default)
# and note what they were asked; none is asked to enable anything.
helpers=$work_dir/systemd-helpers
rm -rf "$helpers" "$work_dir/postinst"
mkdir -p "$helpers" "$work_dir/postinst"
for helper in deb-systemd-helper deb-systemd-invoke systemctl; do
  cat >"$helpers/$helper" <<HELPER
#!/bin/sh
echo "$helper \$*" >>"$helpers/calls"
case " \$* " in *" debian-installed "*) exit 1 ;; esac
exit 0
HELPER
  chmod +x "$helpers/$helper"
done
dpkg-deb -e "$(deb quillon-terminal "$arch")" "$work_dir/postinst"
if [ -f "$work_dir/postinst/postinst" ]; then
  PATH=$helpers:$PATH DPKG_MAINTSCRIPT_PACKAGE=quillon-terminal DPKG_MAINTSCRIPT_NAME=postinst \
    sh "$work_dir/postinst/postinst" configure "" ||
    { echo "FAIL: quillon-terminal's postinst failed"; status=1; }
fi
if grep -qE '(^| )(enable|start|restart)( |$)' "$helpers/calls" 2>/dev/null; then
  echo "FAIL: installing quillon-terminal enables or starts a unit:"
  cat "$helpers/calls"
  status=1
fi

libdir=$root/usr/lib/$multiarch
for program in quillon quillon-terminal quillon-cli; do
  for flag in --version -V; do
    out=$(LD_LIBRARY_PATH=$libdir timeout 10 "$root/usr/bin/$program" "$flag" 2>&1) ||
      { echo "FAIL: $program $flag: $out"; status=1; }
    grep -qF "${version%-*}" <<<"$out" ||
      { echo "FAIL: $program $flag says '$out', not the version ${version%-*}"; status=1; }
  done
done

# Ansible finds the installed collection and renders its modules.
if command -v ansible-doc >/dev/null; then
  for module in modem_config modem_info; do
    ANSIBLE_COLLECTIONS_PATHS="$root/usr/share/ansible/collections" HOME="$root" \
      timeout 60 ansible-doc "quillon.fleet.$module" >/dev/null ||
      { echo "FAIL: ansible-doc does not render the installed quillon.fleet.$module"; status=1; }
  done
fi

[ $status -eq 0 ] && echo "PASS: packages ${packages[*]} $version"
exit $status

#!/usr/bin/env bash
# Builds the Debian packages the documented way and checks what a user gets:
# the files, Debian's checks (lintian), the desktop entry and AppStream data,
# and that the unpacked simulated terminal runs with the packaged library.
# Slow (a second, release build of the program), so it runs only on request:
#   QUILLON_PACKAGE_TEST=1 ctest -R package
# Usage: package_test.sh SOURCE_DIR WORK_DIR
set -uo pipefail
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ "${QUILLON_PACKAGE_TEST:-}" = 1 ] || skip "set QUILLON_PACKAGE_TEST=1 to build and check the package"
command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"
for tool in lintian desktop-file-validate appstreamcli dpkg-shlibdeps; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (apt-get install lintian desktop-file-utils appstream dpkg-dev)"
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
version=$(dpkg-deb -f "$build_dir"/quillon_*_"$arch".deb Version)
main_deb=$build_dir/quillon_${version}_${arch}.deb
dev_deb=$build_dir/quillon-dev_${version}_${arch}.deb
[ -f "$main_deb" ] || fail "no $main_deb"
[ -f "$dev_deb" ] || fail "no $dev_deb"

status=0
expect_files() { # deb, then the paths it must hold
  local deb=$1 listing path
  shift
  listing=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
  for path in "$@"; do
    grep -qxE "$path" <<<"$listing" || { echo "FAIL: $(basename "$deb") lacks $path"; status=1; }
  done
}
multiarch='[a-z0-9_]+-linux-gnu[a-z0-9_]*'
expect_files "$main_deb" \
  /usr/bin/quillon /usr/bin/quillon-terminal /usr/bin/quillon-cli \
  "/usr/lib/$multiarch/libcommpro\.so\.[0-9]+(\.[0-9]+)*" \
  /usr/share/applications/io.github.quillon.Quillon.desktop \
  /usr/share/metainfo/io.github.quillon.Quillon.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/quillon.svg \
  /usr/share/icons/hicolor/16x16/apps/quillon.png \
  /usr/share/icons/hicolor/256x256/apps/quillon.png \
  /usr/share/man/man1/quillon.1.gz /usr/share/man/man1/quillon-terminal.1.gz \
  /usr/share/man/man1/quillon-cli.1.gz \
  /usr/share/ansible/collections/ansible_collections/quillon/fleet/galaxy.yml \
  /usr/share/ansible/collections/ansible_collections/quillon/fleet/plugins/modules/modem_config.py \
  /usr/share/ansible/collections/ansible_collections/quillon/fleet/plugins/modules/modem_info.py \
  /usr/share/ansible/collections/ansible_collections/quillon/fleet/plugins/module_utils/quillon_cli.py \
  /usr/share/ansible/collections/ansible_collections/quillon/fleet/plugins/doc_fragments/device.py \
  /usr/lib/systemd/user/quillon-terminal.service \
  /usr/share/doc/quillon/copyright /usr/share/doc/quillon/changelog.gz
expect_files "$dev_deb" /usr/include/libcommpro/commpro.h "/usr/lib/$multiarch/libcommpro\.so" \
  /usr/share/doc/quillon-dev/copyright

# dpkg-shlibdeps ran: the program depends on the Qt it was linked against.
depends=$(dpkg-deb -f "$main_deb" Depends)
echo "Depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "FAIL: Depends lacks the Qt libraries"; status=1; }
# The carrier list is wanted, not needed: without it only "Choose…" is unavailable.
recommends=$(dpkg-deb -f "$main_deb" Recommends)
grep -qx 'mobile-broadband-provider-info' <<<"$recommends" ||
  { echo "FAIL: Recommends is '$recommends', not mobile-broadband-provider-info"; status=1; }

lintian_out=$(lintian --allow-root --tag-display-limit 0 "$main_deb" "$dev_deb" 2>&1)
if [ -n "$lintian_out" ]; then
  echo "lintian said:"
  echo "$lintian_out"
fi
grep -q '^E: ' <<<"$lintian_out" && { echo "FAIL: lintian reports errors"; status=1; }

dpkg-deb -x "$main_deb" "$root"
dpkg-deb -x "$dev_deb" "$root"
desktop-file-validate "$root"/usr/share/applications/io.github.quillon.Quillon.desktop ||
  { echo "FAIL: desktop-file-validate"; status=1; }
appstreamcli validate --no-net "$root"/usr/share/metainfo/io.github.quillon.Quillon.metainfo.xml ||
  { echo "FAIL: appstreamcli validate"; status=1; }

# An installed program finds libcommpro in the system library directory, so
# it must not carry a run path of its own (Debian forbids it).
for program in quillon quillon-terminal quillon-cli; do
  if readelf -d "$root/usr/bin/$program" | grep -qE 'RPATH|RUNPATH'; then
    echo "FAIL: $program carries a run path"
    status=1
  fi
done

libdir=$(dirname "$(find "$root/usr/lib" -name 'libcommpro.so.*' -print -quit)")
version_out=$(LD_LIBRARY_PATH=$libdir timeout 10 "$root/usr/bin/quillon-terminal" --version 2>&1) ||
  { echo "FAIL: quillon-terminal --version: $version_out"; status=1; }
echo "quillon-terminal --version: $version_out"
grep -qF "$version" <<<"$version_out" ||
  { echo "FAIL: the terminal does not report the package version $version"; status=1; }

# The command-line tool runs where no display exists: no Qt widgets or GUI.
if readelf -d "$root/usr/bin/quillon-cli" | grep -qE 'NEEDED.*libQt6(Widgets|Gui)'; then
  echo "FAIL: quillon-cli links Qt Widgets or Gui"
  status=1
fi

# Ansible finds the installed collection and renders its modules.
if command -v ansible-doc >/dev/null; then
  for module in modem_config modem_info; do
    ANSIBLE_COLLECTIONS_PATHS="$root/usr/share/ansible/collections" HOME="$root" \
      timeout 60 ansible-doc "quillon.fleet.$module" >/dev/null ||
      { echo "FAIL: ansible-doc does not render the installed quillon.fleet.$module"; status=1; }
  done
fi

[ $status -eq 0 ] && echo "PASS: packages $(basename "$main_deb") $(basename "$dev_deb")"
exit $status

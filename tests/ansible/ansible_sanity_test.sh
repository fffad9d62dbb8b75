#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The collection by Ansible's own checks, offline and with Debian's Python:
# every ansible-test sanity test that needs nothing from the network, then the
# tests whose virtual environments ansible-test would download, run through
# ansible-test's own checkers with Debian's packages instead (validate-modules,
# yamllint with its configurations, pep8 with its settings, ansible-doc and
# the import of every plugin); and the collection's own files (licence,
# changelog, runtime metadata, galaxy links, author and licence header of
# every plugin).
#   ansible_sanity_test.sh COLLECTION_DIR
set -euo pipefail

collection=$(cd "$1" && pwd)
python=/usr/bin/python3
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in ansible-test ansible-doc yamllint pycodestyle; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (.ci/ensure-packages installs it)"
done
$python -c 'import voluptuous' 2>/dev/null || fail "python3-voluptuous is not installed (.ci/ensure-packages installs it)"
sanity_root=$($python -c 'import ansible_test, os; print(os.path.join(os.path.dirname(ansible_test.__file__), "_util", "controller", "sanity"))')
version=$($python -c 'import sys; print("%d.%d" % sys.version_info[:2])')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# ansible-test wants the collection at ansible_collections/NAMESPACE/NAME.
tree="$work/ansible_collections/quillon/fleet"
mkdir -p "$(dirname "$tree")"
cp -r "$collection" "$tree"
rm -rf "$tree/tests/output"
cd "$tree"
export HOME="$work/home" ANSIBLE_LOCAL_TEMP="$work/tmp" ANSIBLE_NOCOLOR=1
export ANSIBLE_COLLECTIONS_PATH="$work" ANSIBLE_COLLECTIONS_PATHS="$work" PYTHONPATH="$work"
mkdir -p "$HOME" "$ANSIBLE_LOCAL_TEMP"

# ansible-test's tests that run in a virtual environment of their own need
# pip from the network; the rest run here as they are.
needs_venv=(ansible-doc changelog import pep8 pylint runtime-metadata validate-modules yamllint)
skips=()
for test in "${needs_venv[@]}"; do skips+=(--skip-test "$test"); done
echo "ansible-test sanity (offline tests)"
ansible-test sanity --local --python "$version" "${skips[@]}" >"$work/sanity.txt" 2>&1 ||
  { cat "$work/sanity.txt" >&2; fail "ansible-test sanity"; }
grep -E '^Running sanity test' "$work/sanity.txt" | sed 's/^/  /'

modules=(plugins/modules/*.py)
plugins=(plugins/module_utils/*.py plugins/doc_fragments/*.py)
# Controller plugins, imported through Ansible's own collection loader as the
# controller imports them.
controller_plugins=(plugins/plugin_utils/*.py plugins/action/*.py)

echo "validate-modules"
$python "$sanity_root/validate-modules/validate.py" --format json --arg-spec \
  --collection ansible_collections/quillon/fleet \
  --collection-version "$(sed -n 's/^version: *//p' galaxy.yml)" "${modules[@]}" >"$work/validate.json" ||
  { cat "$work/validate.json" >&2; fail "validate-modules did not run"; }
$python - "$work/validate.json" <<'PY' || fail "validate-modules reports errors"
import json, sys
report = json.load(open(sys.argv[1]))
errors = [(path, e["code"], e["msg"]) for path, found in report.items() for e in found["errors"]]
for error in errors:
    print("  %s: %s: %s" % error)
sys.exit(1 if errors else 0)
PY

echo "yamllint (ansible-test's configurations, documentation included)"
find . \( -name '*.yml' -o -name '*.yaml' -o -path './plugins/*.py' \) -printf '%P\n' | sort |
  $python "$sanity_root/yamllint/yamllinter.py" >"$work/yamllint.json"
$python - "$work/yamllint.json" <<'PY' || fail "yamllint reports problems"
import json, sys
messages = json.load(open(sys.argv[1]))["messages"]
for m in messages:
    print("  %s:%s:%s: %s %s" % (m["path"], m["line"], m["column"], m["code"], m["message"]))
sys.exit(1 if messages else 0)
PY

echo "pep8 (ansible-test's settings)"
ignore=$(grep -v '^#' "$sanity_root/pep8/current-ignore.txt" | grep . | sort | paste -sd, -)
pycodestyle --max-line-length 160 --ignore "$ignore" plugins || fail "pep8"

echo "ansible-doc and the import of every plugin"
for module in "${modules[@]}"; do
  name=$(basename "$module" .py)
  ansible-doc -t module "quillon.fleet.$name" >/dev/null 2>"$work/doc.err" ||
    { cat "$work/doc.err" >&2; fail "ansible-doc $name"; }
done
for plugin in "${modules[@]}" "${plugins[@]}"; do
  dotted=ansible_collections.quillon.fleet.$(echo "${plugin%.py}" | tr / .)
  $python -c "import $dotted" || fail "import $dotted"
done
for plugin in "${controller_plugins[@]}"; do
  dotted=ansible_collections.quillon.fleet.$(echo "${plugin%.py}" | tr / .)
  $python -c "from ansible.utils.collection_loader._collection_finder import _AnsibleCollectionFinder
_AnsibleCollectionFinder(paths=['$work'])._install()
import $dotted" || fail "import $dotted"
done

echo "the collection's own files"
[ -f LICENSE ] && grep -q 'GNU GENERAL PUBLIC LICENSE' LICENSE && grep -q 'Version 3' LICENSE || fail "LICENSE"
$python - <<'PY' || fail "changelog, runtime metadata, galaxy.yml or plugin headers"
import glob, yaml

def check(condition, message):
    if not condition:
        raise SystemExit(message)

changelog = yaml.safe_load(open("changelogs/changelog.yaml"))
check(isinstance(changelog.get("releases"), dict) and changelog["releases"], "changelog.yaml has no releases")
check("changes_file" in yaml.safe_load(open("changelogs/config.yaml")), "changelogs/config.yaml")
fragments = glob.glob("changelogs/fragments/*.yml") + glob.glob("changelogs/fragments/*.yaml")
sections = set(s for s, _ in yaml.safe_load(open("changelogs/config.yaml"))["sections"]) | {"trivial", "release_summary"}
for fragment in fragments:
    content = yaml.safe_load(open(fragment))
    check(isinstance(content, dict) and set(content) <= sections, "fragment %s: unknown section" % fragment)
    check(all(isinstance(v, list) and all(isinstance(i, str) for i in v) for k, v in content.items() if k != "release_summary"),
          "fragment %s: a section must be a list of texts" % fragment)
runtime = yaml.safe_load(open("meta/runtime.yml"))
check(str(runtime.get("requires_ansible", "")).startswith(">="), "meta/runtime.yml: requires_ansible")
galaxy = yaml.safe_load(open("galaxy.yml"))
for key in ("repository", "documentation", "issues", "homepage"):
    check(str(galaxy.get(key, "")).startswith("https://"), "galaxy.yml: no %s link" % key)
check(galaxy.get("license") == ["GPL-3.0-or-later"], "galaxy.yml: licence")
for path in glob.glob("plugins/*/*.py"):
    head = "".join(open(path).readlines()[:10])
    check("GNU General Public License v3.0+" in head, "%s: no licence header" % path)
    if "/modules/" in path:
        doc = yaml.safe_load(open(path).read().split('DOCUMENTATION = r"""')[1].split('"""')[0])
        check(doc["author"] == ["Quillon developers (@quillon)"], "%s: author" % path)
PY

echo "1 passed, 0 failed"

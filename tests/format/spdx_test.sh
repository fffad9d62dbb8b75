#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs .ci/spdx on a small tree of its own: each kind of source file gets the
# licence of its folder in its own comment style, in the right line, once;
# a second run changes nothing; data is left alone; --check names a file
# whose line is gone.
# Usage: spdx_test.sh SOURCE_DIR
set -uo pipefail
spdx=$1/.ci/spdx
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree" || exit 1
git init -q .
mkdir -p libcommpro cli ansible/plugins/modules fuzz/corpus
printf 'int main() {}\n' >cli/main.cpp
printf '#pragma once\n' >cli/main.h
printf '#include "x.h"\n' >libcommpro/api.cpp
printf '#ifndef X\n' >libcommpro/commpro.h
printf '{ global: *; };\n' >libcommpro/commpro.map
printf '#!/usr/bin/python\n# -*- coding: utf-8 -*-\nimport os\n' >ansible/plugins/modules/m.py
printf '#!/usr/bin/env bash\necho hi\n' >run
chmod +x run
printf 'add_subdirectory(cli)\n' >CMakeLists.txt
printf '.TH X 1\n' >cli/x.1
printf 'int main() {}\r\n' >cli/crlf.cpp
printf '\x01\x02\x03 noise' >fuzz/corpus/seed
printf '{"a": 1}\n' >data.json
printf '// SPDX-License-Identifier: MIT\nint x;\n' >cli/own.cpp
git add -A

"$spdx" "$tree" || { echo "FAIL: the sweep failed"; exit 1; }
status=0
expect_line() { # file, line number, text
  local got
  got=$(sed -n "$2p" "$1")
  [ "$got" = "$3" ] || { echo "FAIL: $1 line $2 is '$got', not '$3'"; status=1; }
}
gpl=GPL-3.0-or-later
lgpl=LGPL-2.1-or-later
expect_line cli/main.cpp 1 "// SPDX-License-Identifier: $gpl"
expect_line cli/main.cpp 2 "int main() {}"
expect_line cli/main.h 1 "/* SPDX-License-Identifier: $gpl */"
expect_line libcommpro/api.cpp 1 "// SPDX-License-Identifier: $lgpl"
expect_line libcommpro/commpro.h 1 "/* SPDX-License-Identifier: $lgpl */"
expect_line libcommpro/commpro.map 1 "/* SPDX-License-Identifier: $lgpl */"
expect_line ansible/plugins/modules/m.py 1 "#!/usr/bin/python"
expect_line ansible/plugins/modules/m.py 2 "# -*- coding: utf-8 -*-"
expect_line ansible/plugins/modules/m.py 3 "# SPDX-License-Identifier: $gpl"
expect_line run 1 "#!/usr/bin/env bash"
expect_line run 2 "# SPDX-License-Identifier: $gpl"
expect_line CMakeLists.txt 1 "# SPDX-License-Identifier: $gpl"
expect_line cli/x.1 1 ".\\\" SPDX-License-Identifier: $gpl"
expect_line cli/own.cpp 1 "// SPDX-License-Identifier: MIT"
[ -x run ] || { echo "FAIL: run lost its executable bit"; status=1; }
[ "$(grep -c $'\r$' cli/crlf.cpp)" = 2 ] ||
  { echo "FAIL: a CRLF file got a line of another ending"; status=1; }
git diff --quiet -- fuzz/corpus/seed data.json || { echo "FAIL: data files were changed"; status=1; }
[ "$(grep -c SPDX cli/own.cpp)" = 1 ] || { echo "FAIL: a file with its own licence line got a second"; status=1; }

git add -A
"$spdx" "$tree"
git diff --quiet || { echo "FAIL: a second run changed files:"; git diff --stat; status=1; }
"$spdx" --check "$tree" >/dev/null || { echo "FAIL: --check fails after the sweep"; status=1; }

sed -i 1d cli/main.cpp
out=$("$spdx" --check "$tree") && { echo "FAIL: --check passes a file without the line"; status=1; }
grep -q '^cli/main.cpp: ' <<<"$out" || { echo "FAIL: --check does not name cli/main.cpp: $out"; status=1; }
git diff --quiet -- cli/main.h || { echo "FAIL: --check changed a file"; status=1; }

[ $status -eq 0 ] && echo "PASS: spdx"
exit $status

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The German catalogue keeps up with the sources: every message marked for
# translation (translated, forTranslation, note) has a German entry in
# po/de.po, and the printer's plain-words lines, which the error screen
# shows in German from the code, say on standard error what the screen says.
#   tests/packaging/catalogue_check.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
xgettext --keyword=translated --keyword=forTranslation --keyword=note:2 --from-code=UTF-8 -C --no-location \
  -o "$work/taxameter.pot" $(grep -rlE 'translated\(|forTranslation\(' src --include='*.cpp')
msgcmp po/de.po "$work/taxameter.pot"
if [[ -n $(msgattrib --untranslated po/de.po) || -n $(msgattrib --only-fuzzy po/de.po) ]]; then
  echo "po/de.po has untranslated or fuzzy entries" >&2
  exit 1
fi
msgfmt --check -o /dev/null po/de.po
python3 - "$root/src/services/program_end/printer_trouble.cpp" "$root/po/de.po" <<'PY'
import ast, re, sys
source, po = (open(p, encoding="latin-1" if i == 0 else "utf-8").read() for i, p in enumerate(sys.argv[1:]))
catalogue = {}
for msgid, msgstr in re.findall(r'^msgid ((?:".*"\n)+)msgstr ((?:".*"\n?)+)', po, re.M):
    join = lambda block: "".join(ast.literal_eval(line) for line in block.strip().split("\n"))
    catalogue[join(msgid)] = join(msgstr)
pairs = re.findall(r'forTranslation\("([^"]*)"\),\s*"([^"]*)"', source)
assert pairs, "no lines found in printer_trouble.cpp"
for english, german in pairs:
    screen = german.encode("latin-1").decode("unicode_escape").encode("latin-1").decode("cp437")
    if catalogue.get(english) != screen:
        sys.exit(f"po/de.po has {catalogue.get(english)!r} for {english!r}; the screen says {screen!r}")
PY
echo "catalogue: ok"

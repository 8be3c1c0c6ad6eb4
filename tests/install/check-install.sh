#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program
# as a user would: from another working directory, with a new data folder.
# Usage: check-install.sh BUILD-DIR LSAN-SUPPRESSIONS
set -euo pipefail
build=$1
suppressions=$2
prefix=$(mktemp -d)
home=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$prefix" "$home" "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/envelopia" ] || fail "no command envelopia on bin"
for f in share/applications/envelopia.desktop share/mime/packages/envelopia.xml \
         share/icons/hicolor/scalable/apps/envelopia.svg share/icons/hicolor/48x48/apps/envelopia.png \
         share/icons/hicolor/256x256/apps/envelopia.png lib/envelopia/envelopia lib/envelopia/ENVUS.DAT \
         lib/envelopia/LABUS.DAT lib/envelopia/SHEETS.TXT lib/envelopia/DEFAULT.ADD lib/envelopia/Logos/DOVE.BMP lib/envelopia/help/index.html \
         share/doc/envelopia/copyright share/man/man1/envelopia.1.gz \
         share/metainfo/org.example.envelopia.Envelopia.metainfo.xml; do
  [ -f "$prefix/$f" ] || fail "the installed tree lacks $f"
done
desktop-file-validate "$prefix/share/applications/envelopia.desktop" || fail "desktop-file-validate"
# The MIME entry is one the desktop's database takes.
update-mime-database "$prefix/share/mime" || fail "update-mime-database"
[ -f "$prefix/share/mime/application/x-envelopia-address-book.xml" ] || fail "no address book type"

before=$(cd "$prefix/lib/envelopia" && find . -printf '%p %s %T@\n' | sort)
cd "$work"
# The leak checker's thread-local scan is off for the child, as in the
# other tests that start the program (tests/support/ProgramRun.h says why).
export LSAN_OPTIONS="suppressions=$suppressions:use_tls=0"
export QT_QPA_PLATFORM=offscreen
HOME="$home" "$prefix/bin/envelopia" --print-envelope --slot 1 --pdf "$work/out.pdf" "Mary Smith" "Springfield, IL 62704" \
  || fail "the installed program did not print"
[ -s "$work/out.pdf" ] || fail "no PDF written"
[ -f "$home/Documents/Envelopia/ENVUS.DAT" ] || fail "the data folder was not seeded from the installed program folder"
after=$(cd "$prefix/lib/envelopia" && find . -printf '%p %s %T@\n' | sort)
[ "$before" == "$after" ] || fail "the program wrote into its program folder"

"$prefix/bin/envelopia" --version | grep -q '^envelopia [0-9]' || fail "--version"
"$prefix/bin/envelopia" --help | grep -q -- '--print-labels' || fail "--help"
status=0
"$prefix/bin/envelopia" --frobnicate 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an unknown option exits with $status, not 2"
# The manual page names every option the program's usage texts name.
manual=$(zcat "$prefix/share/man/man1/envelopia.1.gz")
options=$( { "$prefix/bin/envelopia" --help; "$prefix/bin/envelopia" --print-envelope --no-such 2>&1 || true; } \
  | grep -oE -- '--[a-z][a-z0-9-]*' | grep -v -- '--no-such' | sort -u)
[ -n "$options" ] || fail "no options found in the usage texts"
for option in $options; do
  grep -qF -- "${option//-/\\-}" <<<"$manual" || fail "the manual page lacks $option"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.example.envelopia.Envelopia.metainfo.xml" >/dev/null \
    || fail "appstreamcli validate"
fi
echo "installed tree and installed program are sound"

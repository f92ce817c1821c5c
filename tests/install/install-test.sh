#!/usr/bin/env bash
# Installs the build tree into a scratch DESTDIR and plays the installed game
# from elsewhere, as a player who was given the package would:
#   install-test.sh BUILD_DIR SOURCE_DIR VERSION [SANITIZED]
set -euo pipefail
build=$1 source=$2 version=$3 sanitized=${4:-OFF}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

# Stripped, as the package installs it: what is left is what the program reads.
DESTDIR=$scratch/root cmake --install "$build" --prefix /usr --strip >/dev/null
usr=$scratch/root/usr
game=$usr/bin/rollway
app=net.rollway.Rollway
for f in bin/rollway share/rollway/assets/Scenes/Main.json share/rollway/generated_assets/my_levels \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/man/man6/rollway.6.gz \
         share/icons/hicolor/{64x64,128x128,256x256,512x512}/apps/$app.png; do
  [[ -e $usr/$f ]] || fail "nothing installed at $f"
done

# The installed program knows nothing of the trees it was built from. (A
# sanitizer build keeps its source paths for its own error reports.)
if [[ $sanitized != ON ]]; then
  for tree in "$build" "$source"; do
    if grep -qaF -- "$tree/" "$game"; then fail "the installed program names $tree"; fi
  done
fi

[[ $("$game" --version) == "rollway $version" ]] || fail "--version says '$("$game" --version)'"

mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$game" --headless --autoplay sky:1-1 --data-dir "$scratch/save" --report "$scratch/report.json" \
  || fail "the installed game did not win Sky level 1 (exit $?)"
grep -q '"won": *true' "$scratch/report.json" || fail "the report shows no win: $(cat "$scratch/report.json")"

# A data folder that is not there: one clear line naming it, exit code 1.
set +e
message=$(ROLLWAY_DATA_DIR=$scratch/nowhere "$game" --headless --frames 1 2>&1)
code=$?
set -e
[[ $code -eq 1 ]] || fail "a missing data folder exits with $code"
[[ $message == *"$scratch/nowhere"* ]] || fail "a missing data folder is not named: $message"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/setup.sh installs it)"
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (scripts/setup.sh installs it)"
desktop-file-validate "$usr/share/applications/$app.desktop"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$app.metainfo.xml"
echo "install test: installed, played and validated"

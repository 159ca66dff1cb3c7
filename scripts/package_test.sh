#!/usr/bin/env bash
# Builds the Debian package from a clean copy of the tree and checks it: lintian, the files it
# installs, the validators on those files, and the installed game starting headless. As root it
# also installs the package with apt-get, finds `nomvia` on a user's PATH, starts it and removes
# the package again, checking that nothing of it is left behind.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/package.sh
out=$PWD/build-package
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
deb=$(ls "$out"/nomvia_"$version"_*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

echo "== lintian"
lintian --fail-on error,warning,info --display-info "$out"/nomvia_"$version"_*.changes

echo "== installed files"
icon_sizes=(16 22 24 32 48 64 128 256 512)
icons=""
for size in "${icon_sizes[@]}"; do
  icons+="/usr/share/icons/hicolor/${size}x${size}/apps/com.nomvia.nomvia.png"$'\n'
done
expected=$(sort <<LIST
/usr/games/nomvia
/usr/share/applications/com.nomvia.nomvia.desktop
/usr/share/doc/nomvia/changelog.gz
/usr/share/doc/nomvia/copyright
${icons%$'\n'}
/usr/share/lintian/overrides/nomvia
/usr/share/man/man6/nomvia.6.gz
/usr/share/metainfo/com.nomvia.nomvia.metainfo.xml
LIST
)
files=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's#^\./#/#' | sort)
if [ "$files" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$files") >&2 || true
  fail "the package's files differ from the list (< expected, > packaged)"
fi

echo "== validators"
root=$work/root
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/com.nomvia.nomvia.desktop"
metainfo=$root/usr/share/metainfo/com.nomvia.nomvia.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo"
# The newest release the software centre shows is the package's, of the same day.
release=$(grep -o -m1 '<release version="[^"]*" date="[^"]*"' "$metainfo")
released=$(date -u -d "$(dpkg-parsechangelog -l debian/changelog -S Date)" +%F)
[ "$release" = "<release version=\"$version\" date=\"$released\"" ] ||
  fail "the metainfo's newest release is $release, debian/changelog's $version of $released"
# The menu entry and the software centre's text speak every language of po/.
for lang in $(grep -v '^#' po/LINGUAS); do
  grep -q "^Comment\[$lang\]=" "$root/usr/share/applications/com.nomvia.nomvia.desktop" ||
    fail "the menu entry has no $lang comment"
  grep -q "<summary xml:lang=\"$lang\">" "$metainfo" || fail "the metainfo has no $lang summary"
done
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man6/nomvia.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"
manual=$(zcat "$root/usr/share/man/man6/nomvia.6.gz" | sed 's/\\-/-/g')
for flag in $("$root/usr/games/nomvia" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -q -- "$flag" <<<"$manual" || fail "the man page does not know $flag of --help"
done
for size in "${icon_sizes[@]}"; do
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$root/usr/share/icons/hicolor/${size}x${size}/apps/com.nomvia.nomvia.png")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done

# The installed game finds its fonts and draws a frame without a window.
starts_headless() {
  local program=$1 dir=$work/run-$RANDOM
  mkdir -p "$dir"
  printf 'frames 3\nshot %s/frame.png\nquit\n' "$dir" >"$dir/script"
  SDL_AUDIODRIVER=dummy "$program" --headless --data-dir "$dir/data" --script "$dir/script" 2>"$dir/err" ||
    fail "$program --headless: exit $?: $(cat "$dir/err")"
  [ ! -s "$dir/err" ] || fail "$program --headless said: $(cat "$dir/err")"
  [ -s "$dir/frame.png" ] || fail "$program --headless drew no frame"
  [ "$("$program" --version)" = "nomvia $version" ] || fail "$program --version: $("$program" --version)"
}
echo "== the packaged program"
starts_headless "$root/usr/games/nomvia"

if [ "$(id -u)" -ne 0 ]; then
  echo "== apt-get install and remove: not tried (needs root)"
  exit 0
fi
if dpkg-query -W -f='${Status}' nomvia 2>/dev/null | grep -q "install ok installed"; then
  echo "== apt-get install and remove: not tried (a nomvia package is already installed here)"
  exit 0
fi
echo "== apt-get install"
apt=(apt-get -o DPkg::Lock::Timeout=600 -y)
DEBIAN_FRONTEND=noninteractive "${apt[@]}" install "$deb"
removed=false
remove() { $removed || DEBIAN_FRONTEND=noninteractive "${apt[@]}" remove nomvia; removed=true; }
trap 'remove; rm -rf "$work"' EXIT
# The PATH Debian gives its users (root's own leaves out the games).
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs 2>/dev/null || true)
user_path=${user_path:-/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games}
found=$(PATH=$user_path command -v nomvia || echo nothing)
[ "$found" = /usr/games/nomvia ] || fail "nomvia on a user's PATH ($user_path) is $found"
starts_headless /usr/games/nomvia
for file in /usr/share/applications/com.nomvia.nomvia.desktop /usr/share/icons/hicolor/48x48/apps/com.nomvia.nomvia.png; do
  [ -f "$file" ] || fail "$file is not installed"
done
echo "== apt-get remove"
remove
left=""
while IFS= read -r file; do [ ! -e "$file" ] || left+=" $file"; done <<<"$files"
[ ! -e /usr/share/doc/nomvia ] || left+=" /usr/share/doc/nomvia"
[ -z "$left" ] || fail "left behind after apt-get remove:$left"
status=$(dpkg-query -W -f='${db:Status-Status}' nomvia 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "after apt-get remove dpkg still knows nomvia as $status"
echo "package test: ok ($deb)"

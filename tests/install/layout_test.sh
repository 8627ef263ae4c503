#!/usr/bin/env bash
# The installed program as a desktop sees it: `cmake --install` into a fresh
# prefix gives exactly the expected files; the desktop entry and the metainfo
# pass their validators without a message; the icons have their sizes; the
# manual page formats without a warning and documents every option; and one
# version, with one date, runs through the program, the metainfo, the manual
# page and the Debian changelog.
#
# Usage: bash layout_test.sh <build directory> <source directory> <version> <release date>
set -euo pipefail

[[ $# -eq 4 && -d $1 && -d $2 ]] || {
  echo "usage: bash $0 <build directory> <source directory> <version> <release date>" >&2
  exit 2
}
build=$(realpath "$1")
source=$(realpath "$2")
version=$3
release_date=$4
readonly id=example.norvane.xinglan

tmp=$(mktemp -d "${TMPDIR:-/tmp}/xinglan-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { echo "ok: $*"; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$tmp/install.log")"

# --- the layout ------------------------------------------------------------------
expected=$(
  cat <<LIST
bin/xinglan
lib/xinglan/xinglan-x11.so
share/applications/$id.desktop
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/16x16/apps/$id.png
share/icons/hicolor/24x24/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/man/man6/xinglan.6
share/metainfo/$id.metainfo.xml
LIST
)
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[[ $actual == "$expected" ]] || fail "installed files differ from the expected:
$(diff <(echo "$expected") <(echo "$actual") || true)"
[[ -x $prefix/bin/xinglan ]] || fail "bin/xinglan is not executable"
ok "cmake --install gives the $(wc -l <<<"$actual") expected files"

# The X11 platform's module keeps everything but its entry to itself: the
# toolkit's layers linked into it do not stand in for the program's own.
exported=$(nm -D --defined-only "$prefix/lib/xinglan/xinglan-x11.so" | awk '{print $3}')
[[ $exported == xinglan_make_x11_platform ]] || fail "the X11 module exports more than its entry: $exported"
ok "the X11 module exports its entry alone"

# --- the desktop entry -----------------------------------------------------------
desktop=$prefix/share/applications/$id.desktop
messages=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate failed: $messages"
[[ -z $messages ]] || fail "desktop-file-validate has messages: $messages"
ok "desktop-file-validate: no message"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(entry Exec) == xinglan ]] || fail "Exec is \"$(entry Exec)\", expected the program's name"
[[ $(entry Icon) == "$id" ]] || fail "Icon is \"$(entry Icon)\", expected $id"
[[ $(entry Terminal) == false ]] || fail "Terminal is \"$(entry Terminal)\""
[[ $(entry Name) == 星澜宝镜 ]] || fail "the default Name is \"$(entry Name)\""
[[ -n $(entry 'Name\[en\]') && -n $(entry 'Comment\[en\]') && -n $(entry Comment) ]] ||
  fail "the entry lacks a Chinese Comment or an English Name or Comment"
[[ $(entry Categories) == *Game\;* && -n $(entry Keywords) ]] || fail "no Game category or no keywords"
ok "desktop entry: Exec, Icon, names, comment, categories and keywords"

# --- the metainfo -----------------------------------------------------------------
metainfo=$prefix/share/metainfo/$id.metainfo.xml
status=0
messages=$(appstreamcli validate --no-net "$metainfo" 2>&1) || status=$?
((status == 0)) || fail "appstreamcli validate failed (status $status): $messages"
! grep -Eq '^[EW]:' <<<"$messages" || fail "appstreamcli validate has errors or warnings: $messages"
ok "appstreamcli validate --no-net: no error or warning"

tag() { sed -n "s|^ *<$1>\(.*\)</$1>$|\1|p" "$metainfo" | head -n 1; }
[[ $(tag id) == "$id" ]] || fail "metainfo id is \"$(tag id)\""
[[ $(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo") == "$id.desktop" ]] ||
  fail "the metainfo does not launch $id.desktop"
[[ $(tag project_license) == MIT && $(tag metadata_license) == CC0-1.0 ]] || fail "licences are not MIT / CC0-1.0"
ok "metainfo: id, launchable and licences"

# --- the icons ---------------------------------------------------------------------
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [[ $(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$icon is not a PNG"
  [[ $(png_size "$icon") == "${size}x$size" ]] || fail "$icon is $(png_size "$icon"), expected ${size}x$size"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
! grep -q '<image' "$svg" || fail "the scalable icon embeds a bitmap"
rsvg-convert -w 48 -h 48 "$svg" -o "$tmp/svg.png" || fail "librsvg cannot draw the scalable icon"
[[ $(png_size "$tmp/svg.png") == 48x48 ]] || fail "the scalable icon drew at $(png_size "$tmp/svg.png")"
ok "icons: PNGs at 16 to 256 pixels, an SVG that librsvg draws"

# --- the manual page --------------------------------------------------------------
man=$prefix/share/man/man6/xinglan.6
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "the manual page has warnings: $warnings"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/xinglan" --help)
options=$(grep -Eo '^ +--[a-z-]+' <<<"$help" | tr -d ' ')
[[ -n $options ]] || fail "--help lists no option: $help"
for option in $options; do
  grep -Eq "^\.BI? ${option//-/\\\\-}\b" "$man" || fail "the manual page does not document $option"
done
ok "manual page: formats without warnings, documents $(echo $options)"

# --- one version ------------------------------------------------------------------
program_version=$(env -u DISPLAY "$prefix/bin/xinglan" --version | head -n 1 | awk '{print $NF}')
release=$(sed -n 's|.*<release version="\([^"]*\)" date="\([^"]*\)".*|\1 \2|p' "$metainfo" | head -n 1)
man_line=$(grep '^\.TH ' "$man")
changelog_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
[[ $program_version == "$version" ]] || fail "xinglan --version says $program_version, the build $version"
[[ $release == "$version $release_date" ]] || fail "the metainfo's newest release is \"$release\", the build $version $release_date"
[[ $man_line == ".TH XINGLAN 6 \"$release_date\" \"xinglan $version\""* ]] || fail "the manual page's title line: $man_line"
[[ $changelog_version == "$version" && $changelog_date == "$release_date" ]] ||
  fail "debian/changelog has $changelog_version of $changelog_date, the build $version of $release_date"
ok "version $version of $release_date in the program, the metainfo, the manual page and debian/changelog"

#!/usr/bin/env bash
# The Debian package, built as a user would build it (dpkg-buildpackage -us
# -uc -b) from a copy of the repository's files: lintian finds no error and
# no warning, the program sits in /usr/games with its desktop files and its
# X11 module in a private folder of the library directory, the
# dependencies name the fonts and xdg-utils, and the packaged program runs.
#
# Usage: bash debian_package_test.sh <source directory> <version>
set -euo pipefail

[[ $# -eq 2 && -d $1/debian ]] || { echo "usage: bash $0 <source directory> <version>" >&2; exit 2; }
source=$(realpath "$1")
version=$2
readonly id=example.norvane.xinglan

tmp=$(mktemp -d "${TMPDIR:-/tmp}/xinglan-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { echo "ok: $*"; }

# The repository's files as git knows them, committed or not, without any build.
tree=$tmp/xinglan-$version
mkdir "$tree"
git -C "$source" ls-files -z --cached --others --exclude-standard |
  (cd "$source" && xargs -0 tar -cf - --) | tar -xf - -C "$tree"

start=$(date +%s)
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b) \
  >"$tmp/build.log" 2>&1 ||
  fail "dpkg-buildpackage failed:
$(tail -n 40 "$tmp/build.log")"
deb=$(ls "$tmp"/xinglan_"$version"_*.deb)
ok "dpkg-buildpackage -us -uc -b: $(basename "$deb") in $(($(date +%s) - start)) s"

status=0
lintian --fail-on error,warning --display-info --pedantic "$tmp"/xinglan_"$version"_*.changes \
  >"$tmp/lintian.txt" 2>&1 || status=$?
tags=$(grep -v '^running with root privileges' "$tmp/lintian.txt" || true)
[[ -z $tags ]] || echo "$tags"
((status == 0)) || fail "lintian reports errors or warnings, or failed (status $status)"
ok "lintian: no error and no warning ($(grep -c '^[IPX]: ' <<<"$tags" || true) informational or pedantic tags)"

files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|')
for path in /usr/games/xinglan /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
  /usr/share/man/man6/xinglan.6.gz /usr/share/icons/hicolor/scalable/apps/$id.svg \
  /usr/share/icons/hicolor/16x16/apps/$id.png /usr/share/icons/hicolor/256x256/apps/$id.png \
  /usr/share/doc/xinglan/copyright /usr/lib/"$(dpkg-architecture -qDEB_HOST_MULTIARCH)"/xinglan/xinglan-x11.so; do
  grep -qx "$path" <<<"$files" || fail "the package lacks $path"
done
! grep -q '^/usr/bin/' <<<"$files" || fail "the package puts something in /usr/bin"
ok "the program in /usr/games, with its X11 module, desktop entry, metainfo, icons, manual page and copyright"

depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-wqy-zenhei fonts-arphic-ukai xdg-utils libsdl2-2.0-0 libpangocairo-1.0-0; do
  grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
ok "Depends: $depends"

dpkg-deb -x "$deb" "$tmp/root"
first=$(env -u DISPLAY "$tmp/root/usr/games/xinglan" --version | head -n 1)
[[ $first == "xinglan (星澜宝镜) $version" ]] || fail "the packaged program says \"$first\""
ok "the packaged program: $first"

#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that a desktop finds the
# editor there: the launcher, the program, its data, the desktop entry, the
# MIME types and the icon; and that the installed quib-tool works on a map.
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/quib bin/quib-tool lib/quib/quib lib/quib/quib-tool-render share/quib/Quib.inf share/quib/gfx/splash.bmp \
         share/applications/quib.desktop share/mime/packages/quib.xml \
         share/icons/hicolor/scalable/apps/quib.svg; do
    [ -e "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
[ -x "$prefix/bin/quib" ] || { echo "bin/quib is not executable"; exit 1; }
grep -q '^Exec=quib %f$' "$prefix/share/applications/quib.desktop"
grep -q 'MimeType=application/x-quib-multiplayer-map;application/x-quib-singleplayer-map;' \
    "$prefix/share/applications/quib.desktop"
grep -q 'pattern="\*.mpr"' "$prefix/share/mime/packages/quib.xml"
grep -q 'pattern="\*.map"' "$prefix/share/mime/packages/quib.xml"
# The installed tool reads the installed database.
(cd "$prefix/share/quib" && "$prefix/bin/quib-tool" types >/dev/null)
# Its render command starts the installed renderer.
printf '[Map]\r\nSize=0,0,10,10\r\n\r\n' >"$prefix/small.map"
(cd "$prefix/share/quib" && "$prefix/bin/quib-tool" render "$prefix/small.map" "$prefix/small.png" --size 32x32 >/dev/null 2>&1)
[ -s "$prefix/small.png" ] || { echo "the installed quib-tool render wrote no picture"; exit 1; }
# No program, built or installed, looks for its libraries in the working
# directory: an empty entry of a run path (such as CMake's placeholder row of
# colons) means just that to the loader.
for f in "$build/quib" "$build/quib-tool" "$build/quib-tool-render" \
         "$prefix/lib/quib/quib" "$prefix/bin/quib-tool" "$prefix/lib/quib/quib-tool-render"; do
    path=$(readelf -d "$f" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
    case ":$path:" in
        ::) ;;
        *::*) echo "$f: its run path [$path] has an empty entry, the working directory"; exit 1 ;;
    esac
done
echo "install layout: ok"

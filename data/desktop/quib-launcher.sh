#!/bin/sh
# Starts the installed editor in its data folder (Quib reads Quib.inf and
# gfx/ from the folder it is started in); a file to open is made absolute
# first.
prefix=$(dirname "$(dirname "$(readlink -f "$0")")")
if [ $# -gt 0 ]; then
    file=$(readlink -f -- "$1")
    cd "$prefix/share/quib" || exit 1
    exec "$prefix/lib/quib/quib" "$file"
fi
cd "$prefix/share/quib" || exit 1
exec "$prefix/lib/quib/quib"

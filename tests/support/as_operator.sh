#!/bin/sh
# as_operator.sh PROGRAM [ARG...]: runs PROGRAM as an operator without special rights. Under root
# a folder without write bits stops nothing, so root hands the run to the user "nobody"; the
# program is copied to a fresh folder first, since the build tree may be out of that user's reach.
set -eu
[ "$(id -u)" -ne 0 ] && exec "$@"
program="$1"
shift
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
chmod 755 "$dir"
cp "$program" "$dir/"
status=0
HOME="$dir" setpriv --reuid=65534 --regid=65534 --clear-groups -- \
    "$dir/$(basename "$program")" "$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# check_package.sh BUILD_DIR VERSION APP_ID
# Makes the Debian package from the build folder and checks it as a user meets it: lintian, the
# desktop entry and AppStream validators, the contents, and both programs started from the
# unpacked package, away from the build tree, as an operator who cannot write /usr/bin.
set -euo pipefail

build="$1"
version="$2"
app_id="$3"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli readelf \
    setpriv; do
    command -v "$tool" >/dev/null || {
        echo "missing $tool: scripts/zb test installs it (apt-get install lintian" \
            "desktop-file-utils appstream dpkg-dev)" >&2
        exit 1
    }
done

work="$(mktemp -d)"
stopped=""
cleanup() {
    [ -n "$stopped" ] && kill "$stopped" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work" # the operator below must reach the unpacked programs

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Only what the system gives: no library path into the build tree, no display, no Qt settings.
clean_env() {
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$home/run" LANG=C.UTF-8 "$@"
}
# The operator: root hands the run to "nobody", for whom /usr/bin is not writable.
as_operator() {
    if [ "$(id -u)" -eq 0 ]; then
        clean_env setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"
    else
        clean_env "$@"
    fi
}

echo "== package"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
deb="$work/out/zb-test_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || {
    ls "$work/out" >&2
    echo "FAIL: no $(basename "$deb")" >&2
    exit 1
}
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6; do
    [[ ",$depends" == *", $library "* || ",$depends" == *",$library "* ]] ||
        fail "Depends does not name $library"
done

echo "== lintian"
# Its own status covers errors and a lintian that could not look at the package at all.
lintian_status=0
lintian --display-info "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || lintian_status=$?
cat "$work/lintian.txt"
[ "$lintian_status" -eq 0 ] || fail "lintian: status $lintian_status $(cat "$work/lintian.err")"
grep -q '^E:' "$work/lintian.txt" && fail "lintian reports errors"

echo "== contents"
# Files only (directories follow from them), with their modes.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $6 }' | sort >"$work/contents.txt"
{
    echo "-rwxr-xr-x ./usr/bin/zb_test"
    echo "-rwxr-xr-x ./usr/bin/zbctl"
    echo "-rw-r--r-- ./usr/share/applications/$app_id.desktop"
    echo "-rw-r--r-- ./usr/share/doc/zb-test/changelog.gz"
    echo "-rw-r--r-- ./usr/share/doc/zb-test/copyright"
    for size in 16 22 24 32 48 64 128 256; do
        echo "-rw-r--r-- ./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    done
    echo "-rw-r--r-- ./usr/share/man/man1/zb_test.1.gz"
    echo "-rw-r--r-- ./usr/share/man/man1/zbctl.1.gz"
    echo "-rw-r--r-- ./usr/share/metainfo/$app_id.metainfo.xml"
} | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/contents.txt" || fail "contents differ (- expected, + packaged)"
dpkg-deb -c "$deb" | awk '{ print $2 }' | grep -qv '^root/root$' && fail "files not owned by root"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for size in 16 48 256; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $size: $(file -b "$icon")"
done

echo "== desktop-file-validate, appstreamcli"
desktop_out="$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1)" ||
    fail "desktop-file-validate failed"
[ -z "$desktop_out" ] || fail "desktop-file-validate: $desktop_out"
appstream_status=0
appstream_out="$(appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" 2>&1)" ||
    appstream_status=$?
echo "$appstream_out"
[ "$appstream_status" -eq 0 ] || fail "appstreamcli validate: status $appstream_status"
grep -q '^[EW]:' <<<"$appstream_out" && fail "appstreamcli reports warnings or errors"

echo "== programs from the unpacked package"
home="$work/home"
mkdir -p "$home/run"
chmod 700 "$home/run"
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$home"
chmod 555 "$root/usr/bin" # as installed: the operator cannot write there
bin="$root/usr/bin"
readelf -d "$bin/zb_test" "$bin/zbctl" | grep -E 'RPATH|RUNPATH' && fail "a library path is built in"

answer="$(as_operator "$bin/zb_test" --version 2>&1)" || fail "zb_test --version: status $?"
[ "$answer" = "Zb Test $version" ] || fail "zb_test --version: \"$answer\""
answer="$(as_operator "$bin/zbctl" --version 2>&1)" || fail "zbctl --version: status $?"
[ "$answer" = "zbctl $version" ] || fail "zbctl --version: \"$answer\""
echo "versions: $version"

# Without a display, --help still answers, and names the operator's data folder for the log.
log_folder="$home/.local/share/Zb Test"
help="$(as_operator "$bin/zb_test" --help 2>&1)" || fail "zb_test --help: status $?"
grep -qF "$log_folder/Zb_Test_Log.txt" <<<"$help" || fail "zb_test --help does not name the log in the data folder: $help"
[ -e "$log_folder" ] && fail "--help made the log's folder"

# A real start, offscreen: it makes the log's folder, then waits for the decoder number.
as_operator env QT_QPA_PLATFORM=offscreen "$bin/zb_test" >"$work/start.txt" 2>&1 &
stopped=$!
for _ in $(seq 100); do
    [ -d "$log_folder" ] && break
    kill -0 "$stopped" 2>/dev/null || break
    sleep 0.1
done
sleep 1
if [ -d "$log_folder" ] && kill -0 "$stopped" 2>/dev/null; then
    echo "zb_test came up, log folder: $log_folder"
else
    fail "zb_test did not start, or made no log folder: $(cat "$work/start.txt")"
fi
kill "$stopped" 2>/dev/null || true
wait "$stopped" 2>/dev/null || true
stopped=""
[ -n "$(ls -A "$bin" | grep -v '^zb_test$\|^zbctl$')" ] && fail "the program wrote into usr/bin"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"

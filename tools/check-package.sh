#!/usr/bin/env bash
# Builds the Debian package from a plain build and checks it: its contents,
# its computed Depends line, the desktop entry and metainfo validators, and
# the unpacked programs themselves.
#   tools/check-package.sh [build-dir]
set -euo pipefail
ZELVO_ROOT=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$ZELVO_ROOT/build}" && pwd)

fail() { echo "check-package: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb="$build/zelvo-pro_${version}_${arch}.deb"
rm -f "$deb"
(cd "$build" && cpack -G DEB >/dev/null) || fail "cpack -G DEB failed"
[ -f "$deb" ] || fail "missing $deb"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's#^\./#/#')
for path in \
    /usr/bin/zelvo-pro \
    /usr/bin/zelvo-run \
    /usr/share/applications/zelvo-pro.desktop \
    /usr/share/icons/hicolor/scalable/apps/zelvo-pro.svg \
    /usr/share/metainfo/org.example.ZelvoPro.metainfo.xml \
    /usr/share/man/man1/zelvo-pro.1.gz \
    /usr/share/man/man1/zelvo-run.1.gz \
    /usr/share/zelvo-pro/examples/somma.pro \
    /usr/share/zelvo-pro/examples/somma.nas; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
# Only what a user needs: no test, benchmark or header.
if grep -E '/(tst_|bench_)|\.h$' <<<"$contents"; then
    fail "the package holds files it should not"
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6core6 libqt6widgets6 libqt6gui6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/zelvo-pro.desktop" \
    || fail "desktop-file-validate refuses the desktop entry"
grep -qx 'Exec=zelvo-pro %f' "$root/usr/share/applications/zelvo-pro.desktop" \
    || fail "the desktop entry does not pass the file"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.ZelvoPro.metainfo.xml" >/dev/null \
    || fail "appstreamcli refuses the metainfo"
for page in zelvo-pro zelvo-run; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q '^\.SH NOME' || fail "$page(1) is not the manual page"
done

"$root/usr/bin/zelvo-run" --version | grep -qx "zelvo-run $version" || fail "the unpacked zelvo-run --version"
result=$(cd "$root" && "$root/usr/bin/zelvo-run" "$root/usr/share/zelvo-pro/examples/somma.pro")
grep -q '^esito=FINITO .* nastro=11111$' <<<"$result" || fail "the unpacked zelvo-run on somma.pro: $result"

echo "check-package: $(basename "$deb") ok (Depends: $depends)"

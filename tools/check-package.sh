#!/usr/bin/env bash
# Builds the Debian package from a build and checks it: its contents, its
# computed Depends line, the desktop entry and metainfo validators, the MIME
# types of the machine files, lintian, and the unpacked programs themselves.
#   tools/check-package.sh [build-dir]
#   tools/check-package.sh --build DIR    first builds the two programs alone in DIR
set -euo pipefail
ZELVO_ROOT=$(cd "$(dirname "$0")/.." && pwd)

fail() { echo "check-package: $*" >&2; exit 1; }

if [ "${1:-}" = --build ]; then
    build=${2:?check-package.sh --build DIR}
    # A build of what the package holds and nothing more: no tests, no
    # benchmarks, no sanitizers, whatever the build that calls it uses.
    cmake -S "$ZELVO_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DZELVO_TESTS=OFF -DZELVO_BENCH=OFF -DZELVO_SANITIZE=OFF >/dev/null
    cmake --build "$build" --parallel "$(nproc)" || fail "the build of the programs failed"
fi
build=$(cd "${build:-${1:-$ZELVO_ROOT/build}}" && pwd)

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
    /usr/share/metainfo/io.github.zelvopro.ZelvoPro.metainfo.xml \
    /usr/share/mime/packages/zelvo-pro.xml \
    /usr/share/doc/zelvo-pro/copyright \
    /usr/share/doc/zelvo-pro/changelog.gz \
    /usr/share/doc/zelvo-pro/guida.md \
    /usr/share/man/man1/zelvo-pro.1.gz \
    /usr/share/man/man1/zelvo-run.1.gz \
    /usr/share/zelvo-pro/examples/somma.pro \
    /usr/share/zelvo-pro/examples/somma.nas; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
# The modules loaded when first needed, in a private folder of /usr/lib.
for module in layout yaml svg; do
    grep -qE "^/usr/lib/(.*/)?zelvo-pro/modules/zelvo-$module\.so$" <<<"$contents" \
        || fail "the package lacks the module zelvo-$module.so"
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
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.zelvopro.ZelvoPro.metainfo.xml" >/dev/null \
    || fail "appstreamcli refuses the metainfo"
grep -qx 'MimeType=application/x-zelvo-program;' "$root/usr/share/applications/zelvo-pro.desktop" \
    || fail "the desktop entry does not name the machine files' MIME type"

# The MIME types, in a database of their own beside the standard one: the
# example machines are programs by their content, a qmake project named
# *.pro is not taken over, and a tape is a tape by its name.
mime=$root/mime-check
mkdir -p "$mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/zelvo-pro.xml" "$mime/mime/packages/"
update-mime-database "$mime/mime" >/dev/null 2>&1 || fail "update-mime-database refuses the MIME types"
for type in application/x-zelvo-program application/x-zelvo-tape; do
    [ -f "$mime/mime/$type.xml" ] || fail "the MIME database lacks $type"
done
grep -q 'application/x-zelvo-program' "$mime/mime/magic" || fail "no content match for the programs"
grep -q '^[0-9]*:application/x-zelvo-tape:\*\.nas$' "$mime/mime/globs2" || fail "no glob for the tapes"
! grep -q 'application/x-zelvo-program:' "$mime/mime/globs2" || fail "the programs are matched by name"
# The type GLib's file managers give FILE with only that database.
mime_type() {
    XDG_DATA_DIRS=$mime XDG_DATA_HOME=$mime/none gio info -a standard::content-type "$1" \
        | sed -n 's/^ *standard::content-type: //p'
}
mkdir -p "$mime/files"
for program in "$root"/usr/share/zelvo-pro/examples/*.pro; do
    # Under a name without an extension too: the content decides.
    cp "$program" "$mime/files/$(basename "$program" .pro)"
    for file in "$program" "$mime/files/$(basename "$program" .pro)"; do
        [ "$(mime_type "$file")" = application/x-zelvo-program ] \
            || fail "$(basename "$file") is $(mime_type "$file"), not a machine program"
    done
done
printf 'TEMPLATE = app\r\nSOURCES += main.cpp\r\n# defines no stop, start\r\n' >"$mime/files/progetto.pro"
[ "$(mime_type "$mime/files/progetto.pro")" = text/plain ] \
    || fail "a qmake project is taken for $(mime_type "$mime/files/progetto.pro")"
[ "$(mime_type "$root/usr/share/zelvo-pro/examples/somma.nas")" = application/x-zelvo-tape ] \
    || fail "somma.nas is $(mime_type "$root/usr/share/zelvo-pro/examples/somma.nas"), not a tape"

# lintian: no error. The warnings it still gives are explained in
# CONTRIBUTING.md; a new one shows in this output.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
echo "$lintian_out" | grep -v '^$' | sed 's/^/lintian: /'
! grep -q '^E: ' <<<"$lintian_out" || fail "lintian reports errors"
for page in zelvo-pro zelvo-run; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q '^\.SH NOME' || fail "$page(1) is not the manual page"
done

"$root/usr/bin/zelvo-run" --version | grep -qx "zelvo-run $version" || fail "the unpacked zelvo-run --version"
result=$(cd "$root" && "$root/usr/bin/zelvo-run" "$root/usr/share/zelvo-pro/examples/somma.pro")
grep -q '^esito=FINITO .* nastro=11111$' <<<"$result" || fail "the unpacked zelvo-run on somma.pro: $result"
# The unpacked programs find their modules: the diagram laid out with
# Graphviz and written as SVG, the machine written as YAML.
(cd "$root" && "$root/usr/bin/zelvo-run" --diagramma "$root/somma.svg" --esporta yaml "$root/somma.yaml" \
    "$root/usr/share/zelvo-pro/examples/somma.pro" >/dev/null 2>&1) || fail "the unpacked zelvo-run with its modules"
grep -q '<svg' "$root/somma.svg" || fail "the unpacked zelvo-run drew no SVG diagram"
grep -q '^table:' "$root/somma.yaml" || fail "the unpacked zelvo-run wrote no YAML"

echo "check-package: $(basename "$deb") ok (Depends: $depends)"

# Shared by run.sh and test.sh: installs what the build needs when it is
# missing (on Debian 12, as root, or through sudo).
set -euo pipefail

zelvo_packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgraphviz-dev libgl-dev fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n libyaml-cpp-dev lld)
# What the test suite needs besides: clang and its libFuzzer for the fuzz
# targets in fuzz/; dpkg-dev (dpkg-shlibdeps), desktop-file-utils and
# appstream, lintian, shared-mime-info and libglib2.0-bin (gio) to build
# and check the Debian package.
zelvo_test_packages=(clang libclang-rt-dev dpkg-dev desktop-file-utils appstream lintian shared-mime-info libglib2.0-bin)

# zelvo_install_missing [more packages...]
zelvo_install_missing() {
    local missing=()
    for p in "${zelvo_packages[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installazione dei pacchetti mancanti: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

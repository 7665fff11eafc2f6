# Shared by run.sh and test.sh: installs what the build needs when it is
# missing (on Debian 12, as root) and builds into the folder given.
set -euo pipefail

zelvo_packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgraphviz-dev libgl-dev fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n)
# What the test suite needs besides: clang and its libFuzzer for the fuzz
# targets in fuzz/; dpkg-dev (dpkg-shlibdeps), desktop-file-utils and
# appstream to build and check the Debian package.
zelvo_test_packages=(clang libclang-rt-dev dpkg-dev desktop-file-utils appstream)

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

# zelvo_build DIR [cmake options...]
zelvo_build() {
    local dir=$1
    shift
    cmake -S "$ZELVO_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

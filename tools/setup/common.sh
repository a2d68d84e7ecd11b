# Shared by tools/run and tools/test: install what is missing, configure and
# build with a preset. Sourced, not run.

set -euo pipefail

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
package_list="$project_root/tools/setup/debian-packages.txt"

say() { printf '==> %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" = 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: '$*' needs root, and sudo is not available" >&2
        exit 1
    fi
}

install_packages() {
    local wanted missing=()
    wanted=$(grep -v '^\s*#' "$package_list" | grep -v '^\s*$')
    for package in $wanted; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        say "Debian packages: all present"
        return
    fi
    say "Installing Debian packages: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_preset() {
    local preset=$1
    say "Configuring (preset $preset)"
    cmake --preset "$preset" -S "$project_root" >/dev/null
    say "Building (preset $preset)"
    cmake --build --preset "$preset"
}

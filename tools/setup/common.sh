# Shared by tools/run, tools/test, tools/package, tools/lint and bench/run:
# install what is missing, configure and build with a preset, check the
# formatting. Sourced, not run; each script sets its own shell options.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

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

# install_packages LIST: the Debian packages named in LIST (one a line, # for
# comments) that are not installed yet.
install_packages() {
    local package_list=$1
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

# build_preset CONFIGURE [BUILD]: configures with one preset and builds with
# the build preset of the same name, or with BUILD.
build_preset() {
    local preset=$1 build=${2:-$1}
    say "Configuring (preset $preset)"
    cmake --preset "$preset" -S "$project_root" >/dev/null
    say "Building (preset $build)"
    # A build preset is looked up in the current folder.
    (cd "$project_root" && cmake --build --preset "$build")
}

# Every C++ file of ours as clang-format-14 leaves it (.clang-format at the
# root); lists the files it would change and fails if there are any.
check_format() {
    local files unformatted=()
    mapfile -t files < <(cd "$project_root" && find src tests tools bench \
        -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
    say "Checking the formatting of ${#files[@]} C++ files"
    for file in "${files[@]}"; do
        if ! (cd "$project_root" && clang-format-14 --dry-run --Werror "$file" >/dev/null 2>&1); then
            unformatted+=("$file")
        fi
    done
    if [ ${#unformatted[@]} -ne 0 ]; then
        echo "error: not formatted (run clang-format-14 -i on them):" >&2
        printf '    %s\n' "${unformatted[@]}" >&2
        return 1
    fi
}

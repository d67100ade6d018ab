# Shared by the scripts: installs the missing Debian packages of the lists in
# scripts/ (deps.txt, test-deps.txt, tidy-deps.txt), as root or through sudo.
# Without either, it prints the apt-get line to run as root and stops.
# shellcheck shell=bash

root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Prints, one per line, the packages of the given lists (file names in scripts/)
# that are not installed.
missing_packages() {
    local list pkg
    for list in "$@"; do
        while read -r pkg; do
            [[ -z "$pkg" || "$pkg" == \#* ]] && continue
            if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
                echo "$pkg"
            fi
        done <"$root_dir/scripts/$list"
    done
}

# True when sudo exists and lets this user run commands: without a password, or
# with one typed now where there is a terminal to type it on.
has_working_sudo() {
    command -v sudo >/dev/null 2>&1 || return 1
    sudo -n true 2>/dev/null && return 0
    [[ -t 0 ]] && sudo -v
}

# install_deps [LIST...]: installs the missing packages of the named lists, by
# default deps.txt and test-deps.txt (building, playing, tests and benchmarks).
# Without root or a working sudo it prints the exact apt-get line for them and
# exits with status 1.
install_deps() {
    local lists=("$@")
    [[ ${#lists[@]} -eq 0 ]] && lists=(deps.txt test-deps.txt)
    local missing
    mapfile -t missing < <(missing_packages "${lists[@]}")
    [[ ${#missing[@]} -eq 0 ]] && return 0

    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! has_working_sudo; then
            {
                echo "Missing Debian packages: ${missing[*]}"
                echo "Installing them needs root, and this user has no working sudo. As root, run:"
                echo
                echo "    apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
                echo
                echo "then run $0 again."
            } >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

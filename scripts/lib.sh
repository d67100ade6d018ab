# Shared by the scripts: installs the missing Debian packages of the lists in
# scripts/ (deps.txt, test-deps.txt, tidy-deps.txt), as root or through sudo.
# Without either, it prints the apt-get line to run as root and stops. Also lists
# the checkout's files for the checks and compares them with .clang-format.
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

# tracked_files ARRAY WHAT BASE... [-- NARROW...]: fills the array named ARRAY with
# the files of the checkout that match one of the BASE pathspecs (git's pathspecs,
# from the checkout's top: 'src/*.cpp' matches in every directory below src/) and,
# when NARROW pathspecs follow, one of those too. The files are the ones git tracks
# plus the new ones it does not ignore, as they are in the working tree. WHAT names
# the kind of file in messages. Stops the script when there is nothing to check, or
# when a NARROW pathspec matches none of the files (a typo, or a directory without
# that kind of file), so that no run can pass by checking nothing.
tracked_files() {
    local -n selected=$1
    local what=$2
    shift 2
    local base=() narrow=() arg
    while (($#)) && [[ $1 != -- ]]; do
        base+=("$1")
        shift
    done
    (($#)) && shift
    narrow=("$@")

    local listed=()
    list_checkout_files listed "${base[@]}"
    selected=()
    if ((${#narrow[@]} == 0)); then
        selected=("${listed[@]}")
    else
        local -A in_base=() taken=()
        local file matched
        for file in "${listed[@]}"; do
            in_base[$file]=1
        done
        for arg in "${narrow[@]}"; do
            matched=()
            list_checkout_files matched "$arg"
            local count=0
            for file in "${matched[@]}"; do
                [[ -n ${in_base[$file]:-} ]] || continue
                count=$((count + 1))
                if [[ -z ${taken[$file]:-} ]]; then
                    taken[$file]=1
                    selected+=("$file")
                fi
            done
            if ((count == 0)); then
                echo "$(basename "$0"): '$arg' matches no $what" >&2
                exit 1
            fi
        done
    fi
    if ((${#selected[@]} == 0)); then
        echo "$(basename "$0"): found no $what to check" >&2
        exit 1
    fi
}

# list_checkout_files ARRAY PATHSPEC...: the files git tracks, and the new ones it does
# not ignore, that match the pathspecs and exist in the working tree.
list_checkout_files() {
    local -n out=$1
    shift
    local all=() file
    mapfile -d '' -t all < <(git -C "$root_dir" ls-files -z --cached --others \
        --exclude-standard --deduplicate -- "$@")
    if ! wait $!; then
        echo "$(basename "$0"): git cannot list the files of $root_dir (is it a git checkout?)" >&2
        exit 1
    fi
    out=()
    for file in "${all[@]}"; do
        [[ -f "$root_dir/$file" ]] && out+=("$file")
    done
    return 0
}

# check_format [PATHSPEC...]: compares every C++ file (or those the pathspecs
# select) with what clang-format 14, Debian 12's clang-format, makes of it under
# .clang-format. Prints the difference for each file that differs and fails;
# prints the count of files checked otherwise.
check_format() {
    if [[ ! -f "$root_dir/.clang-format" ]]; then
        echo "$(basename "$0"): no .clang-format at the checkout's top" >&2
        return 1
    fi
    if ! command -v clang-format-14 >/dev/null; then
        echo "$(basename "$0"): clang-format-14 is missing (Debian 12's clang-format package)" >&2
        return 1
    fi
    local files=() differing=() report status=0
    tracked_files files "C++ file (.cpp or .hpp)" '*.cpp' '*.hpp' -- "$@"
    # One run over all the files: each start of clang-format costs a tenth of a second.
    report=$(cd "$root_dir" && printf '%s\0' "${files[@]}" |
        xargs -0 clang-format-14 --style=file --dry-run -Werror --ferror-limit=1 2>&1) ||
        status=$?
    mapfile -t differing < <(sed -n \
        's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*$/\1/p' <<<"$report" |
        sort -u)
    if ((status != 0 && ${#differing[@]} == 0)); then
        printf '%s\n' "$report" >&2
        echo "$(basename "$0"): clang-format-14 failed" >&2
        return 1
    fi
    if ((${#differing[@]} > 0)); then
        local file
        for file in "${differing[@]}"; do
            (cd "$root_dir" && clang-format-14 --style=file "$file" | diff -u "$file" - >&2) || true
        done
        echo "Formatting: ${#differing[@]} of ${#files[@]} C++ files differ from .clang-format" \
            "(clang-format-14 -i FILE rewrites one):" >&2
        printf '    %s\n' "${differing[@]}" >&2
        return 1
    fi
    echo "Formatting: ${#files[@]} C++ files match .clang-format (clang-format 14)"
}

# The set-up that the other scripts share. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages: to build the library, on top of those to test it, and to time it.
build_packages=(
    gcc g++ cmake ninja-build
    libtiff-dev libjpeg-dev libpng-dev zlib1g-dev libgif-dev libboost-regex-dev
    default-jdk-headless
)
test_packages=(
    libgtest-dev libgmock-dev libzint-dev pkgconf python3
    qpdf poppler-utils libtiff-tools
    libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-freefont-ttf
)
benchmark_packages=(libbenchmark-dev)
# Only for the fuzz targets of scripts/fuzz and scripts/test fuzz: clang with its sanitizer and fuzzer runtimes. Clang 14
# cannot compile the ranges of GCC 12's library.
fuzz_packages=(
    clang-16 libclang-rt-16-dev
)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# install_packages PACKAGE...: installs those that are missing.
install_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian, so nothing is installed. The build needs what Debian calls: $*" >&2
        return
    fi
    local package missing=()
    for package; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing ${missing[*]}" >&2
    quietly as_root apt-get update
    quietly as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# quietly COMMAND...: shows the command's output only when it fails.
quietly() {
    local output
    if ! output=$("$@" 2>&1); then
        echo "$output" >&2
        return 1
    fi
}

is_configured() {
    [ -f "$root/$1/CMakeCache.txt" ]
}

# configure_for linux|windows FOLDER [CMAKE_OPTION...]: prepares a build folder for that system, with all that the
# library loads at run time.
configure_for() {
    local system=$1 folder=$2 generator=()
    shift 2
    is_configured "$folder" || generator=(-G Ninja)
    quietly cmake -S "$root" -B "$root/$folder" "${generator[@]}" "$@"
    "$root/scripts/fetch-pdfium" "$system" "$root/$folder"
}

# configure FOLDER [CMAKE_OPTION...]: the same for this machine.
configure() {
    configure_for linux "$@"
}

# shellcheck shell=bash
# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sourced by the Qt builds for Windows and the web. A Qt prefix in the cache is
# used once it is complete; one run builds it while any other waits on its lock
# and then reuses it.
#   reuse_built_qt PREFIX LOCKNAME
# prints PREFIX and ends the script when it is complete, or when a seed folder
# (MESI_CACHE_SEED, see unpack_seeded_qt) holds it; otherwise returns holding
# the lock (on descriptor 9, until the script ends) for the build.
reuse_built_qt() {
    local prefix=$1 lock=$2
    if [[ -f $prefix/.complete ]]; then
        echo "qt-prefix: $prefix is in the cache already" >&2
        echo "$prefix"
        exit 0
    fi
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$(dirname "$prefix")/$lock.lock"
    flock 9
    if [[ -f $prefix/.complete ]]; then
        echo "qt-prefix: $prefix is in the cache, made meanwhile by another run" >&2
        echo "$prefix"
        exit 0
    fi
    if unpack_seeded_qt "$prefix"; then
        echo "$prefix"
        exit 0
    fi
    echo "qt-prefix: neither the cache nor a seed holds $(basename "$prefix"): building Qt" >&2
}

# unpack_seeded_qt PREFIX: a seed folder holds prefixes built elsewhere, each
# packed as KEY.tar.zst (KEY the prefix's folder name, the archive holding that
# one folder) and listed in its SHA256SUMS. An archive that matches its sum is
# unpacked beside PREFIX, made to work at PREFIX (relocate_qt) and only then
# put in place. Fails, changing nothing, when there is no seed, no archive for this
# key, or one that does not match its sum: the caller then builds Qt.
unpack_seeded_qt() {
    local prefix=$1 seed=${MESI_CACHE_SEED:-} name sum parts unpacked
    name=$(basename "$prefix")
    [[ -n $seed && -f $seed/$name.tar.zst ]] || return 1
    sum=$(grep -E "^[0-9a-f]{64} [ *]$name\.tar\.zst\$" "$seed/SHA256SUMS" 2>/dev/null || true)
    if [[ -z $sum ]] || ! (cd "$seed" && sha256sum --check --strict --status <<<"$sum"); then
        echo "qt-prefix: $seed/$name.tar.zst does not match $seed/SHA256SUMS: building Qt instead" >&2
        return 1
    fi
    parts=$(mktemp -d "$(dirname "$prefix")/.$name.seed.XXXXXX")
    unpacked=$parts/$name
    if ! zstd -dcq "$seed/$name.tar.zst" | tar -xf - -C "$parts" ||
        [[ ! -f $unpacked/.complete ]] || ! relocate_qt "$unpacked" "$prefix"; then
        echo "qt-prefix: $seed/$name.tar.zst holds no complete prefix $name: building Qt instead" >&2
        rm -rf "$parts"
        return 1
    fi
    rm -rf "$prefix"
    mv "$unpacked" "$prefix"
    rmdir "$parts"
    echo "qt-prefix: $prefix unpacked from $seed/$name.tar.zst" >&2
}

# relocate_qt DIR PREFIX: a Qt prefix built at another path, now in DIR, made
# to work at PREFIX. Qt's CMake files find the prefix from their own place, but
# the text files that Qt's install wrote name the path it was built for (the
# toolchain file the Windows build recorded, the pkg-config and qmake files,
# qt.conf's HostData): that path becomes PREFIX. Left as they are: qmake's
# files also name Qt's source and build trees, which the build did not keep,
# and the binaries name the source files in assertion messages and, in the
# static WebAssembly QtCore, a default prefix that the page never reads, its
# plugins being linked in. The path built for is the one Qt's build-internals
# file records.
relocate_qt() {
    local dir=$1 prefix=$2 built file
    built=$(sed -n 's/^ *set(qtbi_orig_prefix "\(.*\)")$/\1/p' \
        "$dir/lib/cmake/Qt6BuildInternals/QtBuildInternalsExtra.cmake" 2>/dev/null)
    [[ -n $built ]] || return 1
    [[ $built == "$prefix" ]] && return 0
    # shellcheck disable=SC2016 # $ENV{...} is Perl's, in Perl's code
    { grep -rlIZF -- "$built" "$dir" || true; } | xargs -0 -r env FROM="$built" TO="$prefix" \
        perl -pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' || return 1
    # None may still name it: on this machine that path may well exist, and
    # a file left naming it would seem to work here and fail on the next.
    if file=$(grep -rlIF -- "$built" "$dir" | head -n 1) && [[ -n $file ]]; then
        echo "qt-prefix: $file still names $built" >&2
        return 1
    fi
}

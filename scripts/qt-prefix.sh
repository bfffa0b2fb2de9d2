# Sourced by the Qt builds for Windows and the web. A Qt prefix in the cache is
# used once it is complete; one run builds it while any other waits on its lock
# and then reuses it.
#   reuse_built_qt PREFIX LOCKNAME
# prints PREFIX and ends the script when it is complete; otherwise returns
# holding the lock (on descriptor 9, until the script ends) for the build.
reuse_built_qt() {
    local prefix=$1 lock=$2
    if [[ -f $prefix/.complete ]]; then
        echo "$prefix"
        exit 0
    fi
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$(dirname "$prefix")/$lock.lock"
    flock 9
    if [[ -f $prefix/.complete ]]; then
        echo "$prefix"
        exit 0
    fi
}

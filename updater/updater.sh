#!/bin/sh
# Started by a failed updater while the installation's previous updater is kept as its backup:
# waits for the updater to end, then puts the previous one back in place.
#   updater.sh <installation folder>
folder=$(cd "${1:?usage: updater.sh <installation folder>}" 2>/dev/null && pwd -P) || exit 1
backup="$folder/updater.BackupSign.backup"

# The updater of this installation, and only of this one, as /proc shows running programs.
updater_runs() {
    for exe in /proc/[0-9]*/exe; do
        target=$(readlink "$exe" 2>/dev/null) || continue
        case "$target" in
            "$folder/updater" | "$folder/updater (deleted)") return 0 ;;
        esac
    done
    return 1
}

# At most 30 s: an updater still showing its message box is given that long to be closed.
tries=0
while updater_runs && [ "$tries" -lt 300 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
updater_runs && exit 1

[ -f "$backup" ] && mv -f "$backup" "$folder/updater"
exit 0

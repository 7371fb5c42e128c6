#!/bin/sh
# Installs the downloaded archives into the program's folder and starts the program again.
# Arguments: the program file, the folder of the archives, the process id of the running program.
# The running program hands it descriptor 8 and watches it: the install holds it, with the tools it runs, for
# as long as it works, and closes it once it is over, so that the program, which quits as soon as the install
# holds its folder, quits as well when the install ends without, and before the install starts it again.
# With "--resume" before the program file and the archive folder, it only settles what a cut install left
# (the program's start runs it so, from the copy kept beside the work) and starts nothing.
#
# The new build is extracted whole into the stage beside the program first; nothing of the program is
# touched until the plan, the list of the entries the build replaces, is on the disk whole and read back.
# Each entry is then put in place on its own: a file replaced by a file is kept aside by a hard link and the
# new one renamed over it, so that it is never missing; anything else is renamed aside and the new one
# renamed in. Every step can be told done from what the folders hold, so a cut (power lost, the terminal
# switched off, the process killed) at any instant is finished by the next run from the plan, or taken back
# when a step fails. Only a synced, finished or taken back install removes the stage, the only place where
# the old entries are kept.
#
# Every step is checked, and each runs in a shell of its own, so that no failure can end this one on its
# way: a failure takes the install back, or drops it before it touched the program, leaves its reason beside
# the archive folder, on the disk before the stage goes, and the program is started again all the same.
# One install or settling runs at a time on a program's folder: this script holds a lock on the folder
# itself, on a descriptor of its own, for as long as it works, and the tools it runs hold it with it while
# they work; whoever started the script may end meanwhile, and the program it starts holds none of it. The
# lock leaves nothing in the folder and goes with the script however it ends; the script killed is a cut,
# which the next start settles. A start looks for the stage and tries the lock only where there is one, so
# the stage is the first thing an install makes under the lock. A start that finds the folder locked leaves
# the work alone and does not run: the install starts the program when it ends, as the start that runs a
# settling does.
# The stage is only ever a folder this script made: a link in its place, or among its own entries, is
# removed as a link and never followed.
#
# Written for the system's sh (dash) with the GNU tools; shellcheck reads it as POSIX sh.
# The steps and the walkers of the plan are called through "step", "each_planned" and "each_planned_backwards".
# shellcheck disable=SC2317
nl='
'
mode=install
if [ "$1" = --resume ]; then
    mode=resume
    shift
fi
exe=$1
archives=$2
pid=$3
# Set by a caller that holds the folder's lock and hands it over on descriptor 9; nothing this script
# starts inherits it.
locked=${VL4_UPDATE_LOCKED-}
unset VL4_UPDATE_LOCKED
case $exe in /*) ;; *) exe="$PWD/$exe" ;; esac
case $archives in /*) ;; *) archives="$PWD/$archives" ;; esac
while :; do
    case $archives in */) archives="${archives%/}" ;; *) break ;; esac
done
dir="${exe%/*}"
[ -n "$dir" ] || dir=/
stage="$dir/.update_stage"
new="$stage/new"
old="$stage/old"
plan="$stage/plan"
failure="${archives%/*}/update.failed"
# The top-level names that an archive replaces as a whole, each between line ends.
replaced="$nl"
# The plan as it is made, before it is written.
plan_text=""
reason=""
# Set when the stage holds entries of the old program that are not back in place: it must stay.
keep_stage=""
# How long an install or a settling waits for another one on the same folder, in seconds.
lock_wait=300
case ${VL4_UPDATE_LOCK_WAIT-} in
'' | *[!0-9]*) ;;
*) lock_wait=$VL4_UPDATE_LOCK_WAIT ;;
esac
unset VL4_UPDATE_LOCK_WAIT
# Set when another install or settling held the folder past the wait.
lock_busy=""

# Exit codes of the resume: nothing was pending; the new build was put in place; the install was taken
# back, or dropped before it touched the program, with its reason left; the stage could not be settled.
settled_unchanged=0
settled_new=3
settled_old=4
unsettled=1
# The lock's own answer when another install or settling held the folder past the wait.
lock_timed_out=75

exists() {
    [ -e "$1" ] || [ -L "$1" ]
}

is_folder() {
    [ -d "$1" ] && [ ! -L "$1" ]
}

# The changes of an install on the disk before the next step counts on them.
flush() {
    sync -f -- "${1:-$dir}" 2>/dev/null || sync
}

# Runs one step in a shell of its own; on failure the words given and what the step said become the reason.
step() {
    what=$1
    shift
    if said=$("$@" 2>&1); then
        return 0
    fi
    reason="$what${said:+: $(printf '%s' "$said" | tr '\n' ' ')}"
    return 1
}

# Leaves the reason of an install that did not happen for the program's next start, and makes sure it is on
# the disk before anything it explains goes. A reason that cannot be written leaves the one written when the
# install began.
report() {
    echo "Произошла ошибка при обновлении: $1" >&2
    (mkdir -p -- "${failure%/*}" && printf '%s\n' "$1" >"$failure.tmp" && mv -f -- "$failure.tmp" "$failure") \
        2>/dev/null
    flush "${failure%/*}"
}

# Until the new build is in place the install is one that did not happen, whatever stops it.
report_pending() {
    (mkdir -p -- "${failure%/*}" && printf '%s\n' "the install did not end" >"$failure.tmp" &&
        mv -f -- "$failure.tmp" "$failure") 2>/dev/null
    flush "${failure%/*}"
}

clear_report() {
    rm -f -- "$failure" "$failure.tmp" 2>/dev/null
}

make_marker() {
    true >"$stage/$1.tmp" && mv -f -T -- "$stage/$1.tmp" "$stage/$1"
}

# Makes a marker of the stage by a rename, so that it is there whole or not at all.
mark() {
    step "cannot mark the install $1" make_marker "$1"
}

# A stage, or one of its own entries, that is not what this script makes there is removed as it is.
drop_foreign() {
    if [ -L "$stage" ] || { exists "$stage" && [ ! -d "$stage" ]; }; then
        step "cannot remove $stage" rm -f -- "$stage" || {
            keep_stage=1
            return 1
        }
        return 0
    fi
    is_folder "$stage" || return 0
    for entry in update.sh update.sh.tmp plan plan.tmp placed placed.tmp back back.tmp new old; do
        if [ -L "$stage/$entry" ]; then
            step "cannot remove $stage/$entry" rm -f -- "$stage/$entry" || {
                keep_stage=1
                return 1
            }
        fi
    done
}

# The plan's lines, in order: whether something stood at the path ("o") or not ("n"), whether the new
# build has an entry there ("+") or the old one only goes ("-"), and the path inside the program's folder.
each_planned() {
    [ -r "$plan" ] || {
        reason="cannot read the plan"
        return 1
    }
    while IFS= read -r line; do
        rest="${line#?}"
        "$1" "${line%"$rest"}" "${rest%"${rest#?}"}" "${line#??}" || return 1
    done <"$plan"
}

each_planned_backwards() {
    # The lines of a plan hold no line end, so the reversed file reads as the plan does.
    backwards=$(tac -- "$plan") || {
        reason="cannot read the plan"
        return 1
    }
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        rest="${line#?}"
        "$1" "${line%"$rest"}" "${rest%"${rest#?}"}" "${line#??}" || return 1
    done <<EOF
$backwards
EOF
}

# One planned entry forward: the old one aside, then the new one in its place.
forward() {
    if [ "$1" = o ] && ! exists "$old/$3"; then
        step "put aside $3" mkdir -p -- "$old/$(dirname -- "$3")" || return 1
        if [ "$2" = + ] && ! is_folder "$dir/$3" && ! is_folder "$new/$3"; then
            step "put aside $3" ln -P -- "$dir/$3" "$old/$3" || return 1
        else
            step "put aside $3" mv -T -- "$dir/$3" "$old/$3" || return 1
        fi
    fi
    if [ "$2" = + ] && exists "$new/$3"; then
        step "put $3 in place" mv -T -- "$new/$3" "$dir/$3" || return 1
    fi
}

# One planned entry back: the new one into the stage again, then the old one in its place. Works from
# whatever a forward or an earlier backward step of the entry left.
backward() {
    if [ "$2" = + ] && ! exists "$new/$3" && exists "$dir/$3"; then
        if ! is_folder "$dir/$3" && exists "$old/$3" && ! is_folder "$old/$3"; then
            # The old file replaces the new one at once below; the stage keeps the new one meanwhile.
            step "take $3 back" ln -P -- "$dir/$3" "$new/$3" || return 1
        else
            step "take $3 back" mv -T -- "$dir/$3" "$new/$3" || return 1
        fi
    fi
    if [ "$1" = o ] && exists "$old/$3"; then
        # shellcheck disable=SC3013 # the same file under both names: dash has the test, as bash does
        if [ "$old/$3" -ef "$dir/$3" ]; then
            step "take $3 back" rm -f -- "$old/$3" || return 1
        else
            step "take $3 back" mv -f -T -- "$old/$3" "$dir/$3" || return 1
        fi
    fi
}

# Removes the stage once nothing in it is needed. The plan goes first: without it nothing is moved again,
# so the new build and the old entries can go; the kept script goes before the markers, and the marker of a
# finished or taken back install last but for the folder, so that a cut on the way leaves a stage that
# still says which it was.
drop_stage() {
    step "cannot remove $stage" rm -f -- "$plan" &&
        step "cannot remove $stage" rm -rf -- "$new" "$old" "$stage/plan.tmp" "$stage/archive.7z" &&
        step "cannot remove $stage" rm -f -- "$stage/update.sh.tmp" "$stage/update.sh" "$stage/placed.tmp" \
            "$stage/back.tmp" &&
        step "cannot remove $stage" rm -f -- "$stage/placed" "$stage/back" &&
        step "cannot remove $stage" rmdir -- "$stage" && flush
}

# Puts the old entries back in their places; the stage stays for the caller to remove once the reason is
# on the disk.
take_back() {
    [ -e "$plan" ] || return 0
    mark back && each_planned_backwards backward && flush
}

# Puts every planned entry in place. On a failure it takes the install back; when that fails too the stage
# must stay, with what it keeps of the old program.
finish() {
    if each_planned forward && flush && mark placed && flush; then
        clear_report
        drop_stage
        return 0
    fi
    failed=$reason
    if take_back; then
        reason=$failed
    else
        reason="$failed; $reason; the old program is partly left in $old"
        keep_stage=1
    fi
    return 1
}

# Settles what an earlier install left in the stage. The answer is one of the exit codes above.
resume() {
    exists "$stage" || return $settled_unchanged
    drop_foreign || {
        report "$reason"
        return $unsettled
    }
    exists "$stage" || return $settled_unchanged
    if [ -e "$stage/placed" ]; then
        clear_report
        # A stage that cannot go is left for the next start; this one goes on as it is.
        drop_stage && return $settled_new
    elif [ -e "$stage/back" ]; then
        if take_back; then
            report "the install was cut and is taken back"
            drop_stage
            return $settled_old
        fi
        report "the install was cut and is taken back; $reason; the old program is partly left in $old"
    elif [ -e "$plan" ]; then
        finish && return $settled_new
        report "$reason"
        if [ -z "$keep_stage" ]; then
            drop_stage
            return $settled_old
        fi
    elif ! exists "$old"; then
        # Cut before the plan: the program was not touched, the stage holds only the new build.
        report "the install was cut before it put anything in place"
        step "cannot remove $stage" rm -rf -- "$stage" && flush
        return $settled_old
    else
        report "an earlier install left $old"
    fi
    return $unsettled
}

# Puts the entries of a folder of the new build in the plan: a folder that the program has as a folder too
# is merged entry by entry, anything else replaces what stands there as a whole, as does every folder named
# like an archive. The loop's list is read before the nested calls run, so they may reuse its names.
plan_folder() {
    for entry in "$new${1:+/$1}"/* "$new${1:+/$1}"/.[!.]* "$new${1:+/$1}"/..?*; do
        exists "$entry" || continue
        rel="${1:+$1/}${entry##*/}"
        case $rel in
        *"$nl"* | .update_stage)
            reason="the new build holds an entry the install cannot name: $rel"
            return 1
            ;;
        esac
        case "$replaced" in
        *"$nl$rel$nl"*) plan_entry "$rel" ;;
        *)
            if is_folder "$entry" && is_folder "$dir/$rel"; then
                plan_folder "$rel" || return 1
            else
                plan_entry "$rel"
            fi
            ;;
        esac
    done
}

plan_entry() {
    if exists "$dir/$1"; then
        plan_text="${plan_text}o+$1$nl"
    else
        plan_text="${plan_text}n+$1$nl"
    fi
}

write_file() {
    rm -f -- "$1" && printf '%s' "$2" >"$1"
}

# The plan as the disk gives it back: every line as it was made, each naming an entry that the new build,
# and the program where the line says so, holds.
plan_matches() {
    if [ "$(cat -- "$1" && echo .)" != "$plan_text." ]; then
        echo "what the disk holds differs from what was written"
        return 1
    fi
    while IFS= read -r line; do
        rest="${line#?}"
        had="${line%"$rest"}"
        what="${rest%"${rest#?}"}"
        path="${line#??}"
        case $had$what in
        o+ | n+) exists "$new/$path" || {
            echo "the new build has no $path"
            return 1
        } ;;
        o-) ;;
        *)
            echo "a line reads $line"
            return 1
            ;;
        esac
        if [ "$had" = o ] && ! exists "$dir/$path"; then
            echo "the program has no $path"
            return 1
        fi
    done <"$1"
}

# The plan on the disk, whole and synced, before the first entry is touched.
write_plan() {
    step "cannot write the plan" write_file "$stage/plan.tmp" "$plan_text" &&
        flush &&
        step "cannot write the plan" plan_matches "$stage/plan.tmp" &&
        step "cannot write the plan" mv -T -- "$stage/plan.tmp" "$plan" &&
        flush
}

keep_script() {
    cat -- "$0" >"$stage/update.sh.tmp" && mv -T -- "$stage/update.sh.tmp" "$stage/update.sh"
}

link_archive() {
    # 7za reads wildcards in its own arguments and puts the archive's name for "*" in the output folder:
    # it gets only names of its own, in the stage, whatever the paths hold.
    cd -- "$stage" && rm -f -- archive.7z && ln -s -- "$1" archive.7z
}

install() {
    # The stage is the first change under the lock, so that a start that looks finds the install at work
    # from its first moment. It is made closed, with no right for its owner to write in it, until the
    # install's reason is on the disk: a stage left closed is an install cut before it could say why, and the
    # start that settles it says so in its place.
    step "cannot make $new" mkdir -m 0500 -- "$stage" || return 1
    report_pending
    step "cannot make $new" chmod u+w -- "$stage" &&
        step "cannot make $new" keep_script &&
        step "cannot make $new" mkdir -- "$new" || return 1
    # The program quits once the stage is there, so that a start that follows it finds the install at work.
    wait_for_program
    for archive in "$archives"/*.7z; do
        [ -f "$archive" ] || continue
        name="${archive##*/}"
        name="${name%.7z}"
        case $name in
        *"$nl"*)
            reason="an archive name holds a line end"
            return 1
            ;;
        esac
        echo "Updating $name"
        replaced="$replaced$name$nl"
        step "extract $name.7z" rm -rf -- "$new/$name" &&
            step "extract $name.7z" link_archive "$archive" || return 1
        output=$(cd -- "$stage" && 7za x -y -onew -- archive.7z 2>&1)
        status=$?
        if [ "$status" -ne 0 ]; then
            [ "$status" -gt 128 ] && status="$status (stopped by signal $((status - 128)))"
            reason="extract $name.7z: 7za status=$status: $(printf '%s\n' "$output" | sed -n '/[Ee][Rr][Rr][Oo][Rr]/,$p' | grep -v '^$' | head -n 3 | tr '\n' ' ')"
            return 1
        fi
    done
    step "cannot write the plan" rm -f -- "$stage/archive.7z" "$stage/plan.tmp" || return 1
    # A folder named like an archive goes even when the new build has none of that name.
    set -f
    IFS=$nl
    for name in $replaced; do
        if ! exists "$new/$name" && is_folder "$dir/$name"; then
            plan_text="${plan_text}o-$name$nl"
        fi
    done
    unset IFS
    set +f
    plan_folder "" || return 1
    write_plan || return 1
    finish
}

# The install proper, with the folder's lock held: an earlier install is settled first, by the script that
# began it.
install_locked() {
    drop_foreign || return 1
    if exists "$stage"; then
        if [ -f "$stage/update.sh" ]; then
            VL4_UPDATE_LOCKED=1 sh "$stage/update.sh" --resume "$exe" "$archives"
        else
            resume
        fi
        if exists "$stage"; then
            reason="an earlier install is left unfinished in $stage"
            keep_stage=1
            return 1
        fi
    fi
    install
}

# The program starts once the folder's lock is let go: it holds none of it, and its own start may settle
# what this script could not. The running program is told first that the install is over, and is waited for,
# so that one program runs at a time.
start_program() {
    release_lock
    exec 8>&-
    wait_for_program
    cd -- "$dir" && nohup "$exe" >/dev/null 2>&1 &
}

# Takes the folder's lock on descriptor 9, waiting for another install or settling at most lock_wait
# seconds; a lock handed over by the caller is taken over. False, with the reason, when the folder stays
# locked or cannot be opened.
take_lock() {
    if [ -n "$locked" ]; then
        # A caller that holds the lock without handing it over keeps it for this script.
        flock -n 9 2>/dev/null || true
        return 0
    fi
    command -v flock >/dev/null 2>&1 || return 0
    # "command" keeps a descriptor that cannot be opened from ending the script.
    if ! command exec 9<"$dir"; then
        reason="cannot open $dir to lock it"
        return 1
    fi
    flock -w "$lock_wait" -E "$lock_timed_out" 9
    case $? in
    0) return 0 ;;
    "$lock_timed_out")
        lock_busy=1
        reason="another install or start held $dir for $lock_wait s"
        ;;
    *) reason="cannot lock $dir" ;;
    esac
    return 1
}

release_lock() {
    exec 9<&-
}

# Waits until the program has quit: up to 20 attempts, 500 ms apart, then goes on regardless. It is waited
# for once: the process id may be another's afterwards.
wait_for_program() {
    attempt=0
    while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ "$attempt" -lt 20 ]; do
        sleep 0.5
        attempt=$((attempt + 1))
    done
    pid=""
}

# A line end in a path is the one thing the plan and the report cannot hold.
case "$exe$archives" in
*"$nl"*)
    report "a path of the install holds a line end"
    [ "$mode" = install ] && start_program
    exit $unsettled
    ;;
esac

if ! take_lock; then
    if [ -n "$lock_busy" ]; then
        # The report, the stage and the program's start are the work's that holds the folder.
        echo "Произошла ошибка при обновлении: $reason" >&2
        exit $unsettled
    fi
    report "$reason"
    [ "$mode" = install ] && start_program
    exit $unsettled
fi

if [ "$mode" = resume ]; then
    resume
    exit
fi

if ! install_locked; then
    report "$reason"
    # The stage goes once the reason is on the disk, unless it keeps entries of the old program.
    if [ -z "$keep_stage" ] && exists "$stage"; then
        drop_stage
    fi
fi
start_program
exit 0

#!/usr/bin/env bash
# Every continuation of the program is attached through shared/alivecontinuation.h: QFuture's own then(),
# onFailed(), onCanceled() and unwrap() may run a continuation twice when it is attached while the future
# ends on another thread (Qt 6.4). This check fails on any such call in the program's sources outside the
# vetted places below, each with the reason it is safe.
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)}"
cd "$root"

declare -A vetted=(
    # The helpers themselves: what they attach is guarded to run once.
    [src/vl4Core/lib/shared/alivecontinuation.h]="the safe helpers"
)

found=0
while IFS= read -r -d '' file; do
    [[ -n "${vetted[$file]:-}" ]] && continue
    # Comments are left out: a line's code ends where "//" begins.
    hits=$(sed -e 's#//.*$##' "$file" | grep -nE '\.(then|onFailed|onCanceled)[[:space:]]*\(|\.unwrap[[:space:]]*\(' || true)
    if [[ -n "$hits" ]]; then
        while IFS= read -r hit; do
            echo "$file:$hit"
        done <<<"$hits"
        found=1
    fi
done < <(find src qt -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if (( found )); then
    echo "A continuation above is attached with QFuture's own call: use thenOnce, thenWhileAlive, onFailedOnce,"
    echo "onFailedWhileAlive, onCanceledOnce, onCanceledWhileAlive or unwrapOnce from shared/alivecontinuation.h."
    exit 1
fi
echo "every continuation goes through shared/alivecontinuation.h"

#!/usr/bin/env bash
# The layer check on a scratch copy of the tree: a new upward include, a row left over, a row that gives no reason in
# words and a table over the ceiling each fail; listing the new include mends it.
set -euo pipefail
source=$(dirname "$(readlink -f "$0")")/../..
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tools"
cp -r "$source/Classes" "$source/DEVELOPERS.md" "$scratch"
cp "$source/tools/layers" "$scratch/tools"

failures=0
expect() {
    local want=$1 fragment=$2 output rc=0
    output=$("$scratch/tools/layers" 2>&1) || rc=$?
    if [[ $want == passes && $rc -ne 0 ]] || [[ $want == fails && $rc -eq 0 ]] || [[ $output != *"$fragment"* ]]; then
        echo "expected the check to be $want with \"$fragment\", but it exited $rc with:" >&2
        echo "$output" >&2
        failures=$((failures + 1))
    fi
}

expect passes "each listed"

# A foundation file that reaches into the views.
sed -i '1a #include "views/hud/MainView.h"' "$scratch/Classes/foundation/Fields.cpp"
expect fails "Classes/foundation/Fields.cpp includes views/hud/MainView.h, which lies in a higher layer"
# Net and actors share a level, and a folder may include itself.
sed -i '1a #include "actors/player/Player.h"\n#include "net/WSManager.h"' "$scratch/Classes/net/WSCommand.cpp"
# shellcheck disable=SC2016
echo '| `Classes/foundation/Fields.cpp` | `views/hud/MainView.h` | the common code opens the HUD |' >>"$scratch/DEVELOPERS.md"
# The new row takes the table over its ceiling until the ceiling is raised.
expect fails "more than the ceiling"
ceiling=$(sed -n 's/^ceiling=//p' "$scratch/tools/layers")
sed -i "s/^ceiling=.*/ceiling=$((ceiling + 1))/" "$scratch/tools/layers"
expect passes "each listed"

# Rows that give no reason, or only a number for one, and a row for an include that is gone.
for reason in '' '12.5' 'as in 3.2' 'HUD'; do
    sed -i "\$ s/| [^|]* |\$/| $reason |/" "$scratch/DEVELOPERS.md"
    expect fails "does not say in words"
done
sed -i '$ s/| [^|]* |$/| the common code opens the HUD |/' "$scratch/DEVELOPERS.md"
expect passes "each listed"
sed -i '/#include "views\/hud\/MainView.h"/d' "$scratch/Classes/foundation/Fields.cpp"
expect fails "Classes/foundation/Fields.cpp no longer includes views/hud/MainView.h"
sed -i '$d' "$scratch/DEVELOPERS.md"
expect passes "each listed"

# A folder that the order does not name.
mkdir "$scratch/Classes/extras"
echo '#include "foundation/Common.h"' >"$scratch/Classes/extras/Extra.cpp"
expect fails "Classes/extras/Extra.cpp lies in no layer"

exit "$failures"

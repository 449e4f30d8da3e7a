#!/usr/bin/env bash
# Every C++ file of a tree (.cpp and .h) in the house style that its
# .clang-format gives: the files git tracks in a checkout, else every one
# outside build folders and node modules. Each file that differs gets its
# line, with the first place clang-format would change, and the check fails.
# Usage: format.sh TOP [CLANG_FORMAT]
set -euo pipefail
top=$1 formatter=${2:-clang-format}
cd "$top"
if ! command -v "$formatter" >/dev/null; then
    echo "format: expected $formatter to check the style, it is not installed (scripts/setup installs Debian's clang-format)" >&2
    exit 1
fi
[ -f .clang-format ] || { echo "format: expected $top/.clang-format, there is none" >&2; exit 1; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . \( -name 'build*' -o -name node_modules -o -name .git \) -prune -o \
                              -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "format: expected C++ files under $top, found none" >&2; exit 1; }
# One run over all of them; its complaints are FILE:LINE:COL: error: ...,
# the first of each file kept.
present=()
for f in "${files[@]}"; do [ -f "$f" ] && present+=("$f"); done   # tracked, maybe removed since
out=$("$formatter" --dry-run --Werror "${present[@]}" 2>&1) || true
bad=0
while IFS= read -r place; do
    f=${place%%:*}
    echo "format: expected $f in the style of .clang-format, it differs (first at $place); clang-format -i $f"
    bad=$((bad + 1))
done < <(printf '%s\n' "$out" | sed -n -E 's/^([^ :][^:]*:[0-9]+:[0-9]+): (error|warning): .*/\1/p' | awk -F: '!seen[$1]++')
if [ $bad = 0 ] && [ -n "$out" ]; then
    echo "format: clang-format failed: $(printf '%s\n' "$out" | head -n 3)"
    exit 1
fi
if [ $bad -gt 0 ]; then
    echo "format: $bad of ${#files[@]} files differ"
    exit 1
fi
echo "format: ${#files[@]} of ${#files[@]} files in the house style"

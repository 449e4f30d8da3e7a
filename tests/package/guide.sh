# shellcheck shell=bash
# guide.sh - sourced by the tests that build the guide's program
# (mouse/README.md): its files, taken exactly as the guide prints them.
# Callers set $top (this project's source tree).

# guide_file NAME: the code block that follows "<!-- guide file: NAME -->".
guide_file() {
    awk -v want="<!-- guide file: $1 -->" '
        $0 == want { found = 1; next }
        found == 1 && /^```/ { found = 2; next }
        found == 2 && /^```/ { exit }
        found == 2 { print }' "$top/mouse/README.md"
}

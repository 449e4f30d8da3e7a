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

# guide_command AFTER PATTERN: the first command (indented four spaces, its
# lines that end in a backslash joined) matching PATTERN after the line
# AFTER, without its indent.
guide_command() {
    awk -v after="$1" -v pattern="$2" '
        $0 == after { found = 1; next }
        cmd != "" { line = $0; sub(/^ +/, "", line); cmd = cmd " " line }
        cmd == "" && found && /^    / && $0 ~ pattern { cmd = $0; sub(/^    /, "", cmd) }
        cmd != "" && cmd !~ /\\$/ { print cmd; exit }
        cmd != "" { sub(/ *\\$/, "", cmd) }' "$top/mouse/README.md"
}

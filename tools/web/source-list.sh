#!/usr/bin/env bash
# Makes Debian's source packages reachable: copies the machine's own enabled apt entries of this release as
# deb-src entries into a file of our own, leaving the system's files as they are. Prints nothing on success.
set -euo pipefail
target=/etc/apt/sources.list.d/flickball-deb-src.sources
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?no release codename in /etc/os-release}")

derive() {
  # deb822 files: keep the stanzas of this release, as deb-src.
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && [ "$file" != "$target" ] || continue
    awk -v codename="$codename" '
      function flush() { if (text != "" && keep) print text "\n"; text = ""; keep = 0 }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { text = text "Types: deb-src\n"; next }
      /^Suites:/ { if ($0 ~ ("[[:space:]]" codename "([-[:space:]]|$)")) keep = 1 }
      { text = text $0 "\n" }
      END { flush() }' "$file"
  done
  # One-line files: each "deb" line of this release becomes a deb822 stanza.
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      $1 == "deb" && $0 !~ /\[/ && ($3 == codename || index($3, codename "-") == 1) {
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3
        for (i = 4; i <= NF; i++) printf " %s", $i
        printf "\n\n"
      }' "$file"
  done
}

entries=$(derive)
[ -n "$entries" ] || { echo "source-list: no apt entry for $codename to derive deb-src from" >&2; exit 1; }
if [ ! -f "$target" ] || [ "$(cat "$target")" != "$entries" ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  printf '%s\n' "$entries" | "${sudo_cmd[@]}" tee "$target" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi

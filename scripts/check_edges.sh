#!/usr/bin/env bash
# Holds the includes to the library edges: each tree lists the trees it may include.
# Prints every include that crosses an edge and fails if there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
allowed() {
  case "$1" in
    engine/base/*) echo "engine/base" ;;
    engine/sdl/*) echo "engine" ;;
    engine/*) echo "engine" ;;
    common/*) echo "engine/base common" ;;
    server/*) echo "engine/base common server" ;;
    game/*) echo "engine common game" ;;
    *) echo "*" ;;
  esac
}
bad=0
while IFS= read -r file; do
  rules=$(allowed "$file")
  [ "$rules" = "*" ] && continue
  while IFS= read -r inc; do
    ok=0
    for r in $rules; do
      # shellcheck disable=SC2254
      case "$inc" in $r|$r/*) ok=1 ;; esac
    done
    # Only the window backend itself knows the window backend.
    case "$file:$inc" in engine/sdl/*) ;; *:engine/sdl/*) ok=0 ;; esac
    if [ $ok -eq 0 ]; then
      echo "$file includes \"$inc\""
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files 'engine/*' 'common/*' 'server/*' 'game/*' | grep -E '\.(cpp|hpp)$')
if [ $bad -ne 0 ]; then
  echo "folder edges crossed"
  exit 1
fi
echo "folder edges hold"

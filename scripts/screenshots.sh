#!/usr/bin/env bash
# Pictures every window of the programs under Wine and its own Xvfb (no display needed): one PNG
# per window in English, build/screenshots/English/<window>.png, and again in each language
# file of tests/programs/screenshots (build/screenshots/Russian/...). Arguments pick windows by
# part of their name (scripts/screenshots.sh message). Before its picture every window is
# checked in every language, on each sheet it shows: a control past its parent's edge, controls
# on top of each other, a caption wider than its control. Fails when one window fails or does
# not fit; the window, the language, the control and the pixels are printed. The texts that a
# translated picture still shows in English are listed at the end.
#
# Adding a window is one line in the file of its area under tests/programs/screenshots/
# (ClassLibWindows.cpp, ControlsWindows.cpp, FrameworkWindows.cpp, AppWindows.cpp):
#
#   const TWindowShot AboutBox(L"about-box", [] { return ShownForm<TAboutForm>(); });
#
# A modal window is shown inside the function and closed by the runner, which then wants
# nullptr back (see Screenshots.h). Texts of a new window go into the language files there;
# Pseudo.lng among them is made from the English run's texts, and a full run says when to renew it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Every Wine process of the run starts without address-space randomisation (see unrandomised).
source "$root/scripts/wine-state.sh"
unrandomise bash "$0" "$@"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" x86_64
source "$root/scripts/wine-env.sh"

program="$root/build/x86_64/screenshots/screenshots.exe"
out="$root/build/screenshots"
rm -rf "$out"

# Wine's own dialogs (the open dialog) follow the locale of the process.
locale_of() {
  case "$1" in
    Russian) echo ru_RU.UTF-8 ;;
    *) echo C.UTF-8 ;;
  esac
}

# One run of the program in one language; its exit code.
run() {
  local language=$1 args=() status=0
  shift
  # The English run also writes the texts it pictures into Default.lng beside the program (its
  # backup Default.~ln; the English open dialog lists it), the template of the
  # pseudo-translation; no other run may find it there.
  local template=${program%/*}/Default
  args=(-dumpconstants)
  [ "$language" = English ] || args=(-language "$language")
  rm -f "$template.lng" "$template.~ln"
  rm -rf "${out:?}/$language"
  mkdir -p "$out/$language"
  # A window that never closes would hold the run: it ends after two minutes at most. The
  # launcher says why when the program ends with an error before it printed a thing.
  ORVIX_SCREENSHOT_DIR="$out/$language" LC_ALL=$(locale_of "$language") timeout 120 \
    "$root/cmake/wine-run.sh" "$program" "${args[@]}" "$@" </dev/null || status=$?
  [ "$status" -ne 124 ] || echo "FAILED: the $language run did not end within two minutes"
  [ "$status" -ne 0 ] || [ ! -e "$template.lng" ] ||
    mv "$template.lng" "$out/$language/Template.lng"
  rm -f "$template.lng" "$template.~ln"
  return "$status"
}

languages=(English)
for file in "$root"/tests/programs/screenshots/*.lng; do
  [ -e "$file" ] && languages+=("$(basename "$file" .lng)")
done
rc=0
for language in "${languages[@]}"; do
  echo "== $language"
  run "$language" "$@" || rc=1
done
# The pseudo-translation is made from the English texts of a full run: a committed one that is
# not fails the run.
if [ $# -eq 0 ] && [ -e "$out/English/Template.lng" ]; then
  python3 "$root/scripts/pseudo-translation.py" -o "$out/Pseudo.lng" \
    "$out/English/Template.lng" "$root/data/Default.lng"
  if ! cmp -s "$out/Pseudo.lng" "$root/tests/programs/screenshots/Pseudo.lng"; then
    diff "$root/tests/programs/screenshots/Pseudo.lng" "$out/Pseudo.lng" | head -20 || true
    echo "FAILED: tests/programs/screenshots/Pseudo.lng is not made from the English texts of" \
      "these pictures; renew it: cp build/screenshots/Pseudo.lng tests/programs/screenshots/"
    rc=1
  fi
fi
# Texts of the translated pictures that equal their English texts (names, host names, numbers
# and key names aside).
left=0
for language in "${languages[@]}"; do
  file="$out/$language/left-english.txt"
  [ -s "$file" ] || continue
  echo "Still English in the $language pictures:"
  sed 's/^/  /' "$file"
  left=1
done
[ "$left" -eq 1 ] || echo "No translated picture shows a text that is still English."
# The pictures that the README shows.
mkdir -p "$root/docs"
for name in main-window sync-dialog-tested adjust-results options-exact-time-servers; do
  [ ! -e "$out/English/$name.png" ] ||
    convert-im6.q16 "$out/English/$name.png" -strip -define png:compression-level=9 \
      "$root/docs/$name.png"
done
exit "$rc"

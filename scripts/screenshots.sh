#!/usr/bin/env bash
# Pictures every window of the programs under Wine and its own Xvfb (no display needed): one PNG
# per window in English, build/screenshots/English/<window>.png, and again in each language
# file of tests/programs/screenshots (build/screenshots/Russian/...). Arguments pick windows by
# part of their name (scripts/screenshots.sh message). Before its picture every window is
# checked in every language, on each sheet it shows: a control past its parent's edge, controls
# on top of each other, a caption wider than its control. Fails when one window fails or does
# not fit; the window, the language, the control and the pixels are printed. The texts that a
# translated picture still shows in English are listed at the end; in a pseudo-translation,
# which changes every text, they fail the run.
#
# ORVIX_DPI=N takes them at N pixels per inch (96 to 240; 120 is 125 % display scaling, 144 is
# 150 %) into build/screenshots-<N>dpi; ORVIX_LANGUAGES="English Russian" takes only those
# languages. The 96-DPI run keeps each window's sizes, fonts and images beside its picture
# (<window>.scale, which names the build that wrote it); a run at another DPI compares every
# window with its own record and fails one that did not scale, or that has no record of this
# build. A language without 96-DPI records, or with records older than the program, has its
# 96-DPI pictures taken first, of the same windows.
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

languages=(English)
for file in "$root"/tests/programs/screenshots/*.lng; do
  [ -e "$file" ] && languages+=("$(basename "$file" .lng)")
done
# ORVIX_LANGUAGES="English Pseudo" takes only those (the translated runs compare their texts
# with the English run's, so English comes along).
if [ -n "${ORVIX_LANGUAGES:-}" ]; then
  chosen=()
  for language in "${languages[@]}"; do
    [[ " $ORVIX_LANGUAGES English " != *" $language "* ]] || chosen+=("$language")
  done
  languages=("${chosen[@]}")
fi

# Another DPI is compared with the 96-DPI pictures of the same language, each window with its
# own record: a language without records, or with records older than the program, has its
# 96-DPI pictures taken first (ORVIX_SCREENSHOTS_KEEP leaves the other languages' pictures where
# they are). The program itself fails a window whose record is missing or of another build.
dpi=${ORVIX_DPI:-96}
records96="$root/build/screenshots"
program="$root/build/x86_64/screenshots/screenshots.exe"
rc=0
# The records of a language are there and newer than the program (the windows that are not
# ours have none); one window's missing record fails that window.
records_current() {
  local record found=0
  for record in "$1"/*.scale; do
    [ -e "$record" ] || return 1
    found=1
    [ "$record" -nt "$program" ] || return 1
  done
  [ "$found" -eq 1 ]
}
if [ "$dpi" != 96 ]; then
  missing=()
  for language in "${languages[@]}"; do
    records_current "$records96/$language" || missing+=("$language")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "== No 96-DPI records of this program for ${missing[*]}: their 96-DPI pictures first"
    ORVIX_DPI=96 ORVIX_LANGUAGES="${missing[*]}" ORVIX_SCREENSHOTS_KEEP=1 bash "$0" "$@" || rc=1
    echo "== Back to $dpi DPI"
  fi
fi

source "$root/scripts/wine-env.sh"

# Each DPI (ORVIX_DPI, see scripts/wine-env.sh) has a folder of its own.
out="$root/build/screenshots"
[ "$dpi" -eq 96 ] || out="$root/build/screenshots-${dpi}dpi"
[ -n "${ORVIX_SCREENSHOTS_KEEP:-}" ] || rm -rf "$out"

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
  # A window that never closes would hold the run: it ends after ten minutes at most (a run
  # takes one to three on two busy cores). The
  # launcher says why when the program ends with an error before it printed a thing.
  local records=
  [ "$dpi" -eq 96 ] || records="$records96/$language"
  ORVIX_SCREENSHOT_DIR="$out/$language" ORVIX_SCALE_RECORDS="$records" \
    LC_ALL=$(locale_of "$language") timeout 600 \
    "$root/cmake/wine-run.sh" "$program" "${args[@]}" "$@" </dev/null || status=$?
  [ "$status" -ne 124 ] || echo "FAILED: the $language run did not end within ten minutes"
  [ "$status" -ne 0 ] || [ ! -e "$template.lng" ] ||
    mv "$template.lng" "$out/$language/Template.lng"
  rm -f "$template.lng" "$template.~ln"
  return "$status"
}

for language in "${languages[@]}"; do
  echo "== $language"
  run "$language" "$@" || rc=1
done
# The pseudo-translation is made from the English texts of a full run: a committed one that is
# not fails the run.
if [ $# -eq 0 ] && [ -z "${ORVIX_LANGUAGES:-}" ] && [ -e "$out/English/Template.lng" ]; then
  python3 "$root/scripts/pseudo-translation.py" -o "$out/Pseudo.lng" \
    "$out/English/Template.lng" "$root/data/Default.lng"
  if ! cmp -s "$out/Pseudo.lng" "$root/tests/programs/screenshots/Pseudo.lng"; then
    diff "$root/tests/programs/screenshots/Pseudo.lng" "$out/Pseudo.lng" | head -20 || true
    echo "FAILED: tests/programs/screenshots/Pseudo.lng is not made from the English texts of" \
      "these pictures; renew it: cp ${out#"$root"/}/Pseudo.lng tests/programs/screenshots/"
    rc=1
  fi
fi
# Texts of the translated pictures that equal their English texts (names, host names, numbers,
# units and key names aside). A pseudo-translation changes every text, so each one it leaves is
# a text that never reaches the language file; the test translations are partial, and their
# list only informs.
pseudo_translation() {
  grep -q '^; Generated by scripts/pseudo-translation.py' \
    "$root/tests/programs/screenshots/$1.lng" 2>/dev/null
}
left=0
for language in "${languages[@]}"; do
  file="$out/$language/left-english.txt"
  [ -s "$file" ] || continue
  echo "Still English in the $language pictures:"
  sed 's/^/  /' "$file"
  left=1
  if pseudo_translation "$language"; then
    echo "FAILED: the $language pictures show English texts; every text of a pseudo-translation" \
      "is changed"
    rc=1
  fi
done
[ "$left" -eq 1 ] || echo "No translated picture shows a text that is still English."
# The pictures that the README shows, at 96 DPI.
if [ "$dpi" -eq 96 ]; then
  mkdir -p "$root/docs"
  for name in main-window sync-dialog-tested adjust-results options-exact-time-servers; do
    [ ! -e "$out/English/$name.png" ] ||
      convert-im6.q16 "$out/English/$name.png" -strip -define png:compression-level=9 \
        "$root/docs/$name.png"
  done
fi
exit "$rc"

#!/usr/bin/env bash
# Renders the contact sheet of the game's art into docs/art/ (small WebP files, committed): every
# room view and close-up and the windows as the game shows them (screenshots of the headless game,
# the views and close-ups also in Japanese), and every item, screen and interface picture as drawn.
# Run it whenever the art changes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh base
cmake --preset default > /dev/null
cmake --build --preset default --target roomescape room_pictures room_scene re_assets re_pictures
shots=build/default/art-windows
rm -rf "$shots"
mkdir -p "$shots"
# Each window opened over the first room view, a frame after its slide has ended.
open_room='{"do":"wait","seconds":1}
{"do":"call","op":"MovesWindow.CloseStory"}
{"do":"call","op":"MovesWindow.CloseHowtoplay"}
{"do":"wait","seconds":1}'
shot() {  # NAME SCRIPT-LINES...
    local name=$1
    shift
    { echo "$open_room"; printf '%s\n' "$@"; echo '{"do":"wait","seconds":1}'
      echo "{\"do\":\"screenshot\",\"file\":\"$shots/$name.png\"}"; } |
        build/default/app/roomescape --headless --scene room1 --script - > /dev/null
}
shot 1-room
shot 3-menu '{"do":"call","op":"MovesWindow.MenuOpen"}'
shot 4-howto '{"do":"call","op":"MovesWindow.OpenHowtoplay"}'
shot 5-hints '{"do":"call","op":"MovesWindow.HintOpen"}'
shot 6-links '{"do":"call","op":"MovesWindow.SNSOpen"}'
shot 7-credits '{"do":"call","op":"MovesWindow.SNSOpen"}' '{"do":"call","op":"MovesWindow.CreditsOpen"}'
shot 8-volume '{"do":"call","op":"BgmManager.OpenBgmWindow"}'
shot 9-spots '{"do":"call","op":"SpotMarks.Toggle"}'
# Every room view and close-up as the game shows it (its words, the overlays of a new game, the
# caption band), in one run per language: views/ and closeups/, views-ja/ and closeups-ja/.
closeups=$(grep -o '"name": *"ITEM[0-9]*_[0-9]*"' assets/rooms/closeups.json | grep -o 'ITEM[0-9_]*')
every_view() {  # SUFFIX LANGUAGE
    local views=$shots/views$1 items=$shots/closeups$1 k=0 n v
    mkdir -p "$views" "$items"
    { echo "$open_room"
      for n in $(seq 1 125); do
          printf -v v '%03d' "$n"
          echo "{\"do\":\"call\",\"op\":\"Moves.STAGE$v\"}"
          echo '{"do":"frames","n":2}'
          echo "{\"do\":\"screenshot\",\"file\":\"$views/view$v.png\"}"
      done
      for v in $closeups; do
          k=$((k + 1))
          echo "{\"do\":\"call\",\"op\":\"Moves.$v\"}"
          echo '{"do":"frames","n":2}'
          printf '{"do":"screenshot","file":"%s/%02d-%s.png"}\n' "$items" "$k" "$v"
      done; } | build/default/app/roomescape --headless --scene room1 --language "$2" --script - \
        > /dev/null
}
every_view "" English
every_view -ja Japanese
# A video advertisement a few seconds in, over the room, in Japanese.
{ echo "$open_room"; echo '{"do":"call","op":"AdVideo.MoviePlay"}'; echo '{"do":"wait","seconds":4}'
  echo "{\"do\":\"screenshot\",\"file\":\"$shots/a-video-ja.png\"}"; } |
    build/default/app/roomescape --headless --scene room1 --language Japanese --script - > /dev/null
# The title with its name and banners in each language.
for language in English Japanese Korean ChineseTraditional; do
    printf '%s\n' '{"do":"wait","seconds":3}' \
        "{\"do\":\"screenshot\",\"file\":\"$shots/t-title-$language.png\"}" |
        build/default/app/roomescape --headless --scene title --language "$language" --script - \
            > /dev/null
done
# A first visit opens on the story; a first start asks for the country after the splash.
printf '%s\n' '{"do":"wait","seconds":2}' "{\"do\":\"screenshot\",\"file\":\"$shots/2-story.png\"}" |
    build/default/app/roomescape --headless --scene room1 --script - > /dev/null
printf '%s\n' '{"do":"wait","seconds":3}' "{\"do\":\"screenshot\",\"file\":\"$shots/0-consent.png\"}" |
    build/default/app/roomescape --headless --script - > /dev/null
build/default/tools/pictures/re_pictures --contact-sheet build/default/assets/pictures docs/art "$shots"

#!/usr/bin/env bash
# Draws every room view that shows a thing that changes (the "things" of assets/rooms/views.json:
# the gate, the wax seal, the boiler-room door, ...) once in each state of the thing that the view
# draws, as the game shows it with that state's flags set, and tiles them into
# docs/art/states-N.webp, each view's states side by side in the order views.json gives them.
# Run it whenever a thing, its drawings or its flags change, and look at it tile by tile.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh base
cmake --preset default > /dev/null
cmake --build --preset default --target roomescape room_pictures room_scene re_assets re_pictures
shots=build/default/states
rm -rf "$shots"
mkdir -p "$shots"
rm -f docs/art/states-*.webp
# One line per picture: file name, the flags to set (as store values), the view's operation.
node - assets/rooms/views.json << 'EOS' > "$shots/plan.tsv"
const fs = require("fs");
const map = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
const things = map.things || {};
const pad = (n) => String(n).padStart(3, "0");
// The flags to set for a state: those it wants set, of its first way where it has several.
const set = (when) =>
  when && when.any ? set(when.any[0]) : (Array.isArray(when) ? when : [when]).filter((f) => !f.startsWith("!"));
for (const v of map.views) {
  const drawn = {};  // thing -> states the view draws, in the order of "things"
  const mark = (p, o) => {
    const m = p.thing ? p : o && o.thing ? o : null;
    if (m && m.state && things[m.thing]) (drawn[m.thing] ||= new Set()).add(m.state);
  };
  for (const p of v.props || []) mark(p, null);
  for (const o of v.overlays || []) for (const p of o.props || []) mark(p, o);
  for (const [thing, states] of Object.entries(drawn)) {
    const order = Object.keys(things[thing]).filter((s) => s !== "words" && s !== "//");
    for (const [i, state] of order.entries()) {
      if (!states.has(state)) continue;
      const values = { flag147: 1, flag148: 1 };
      for (const f of set(things[thing][state])) values["flag" + pad(Number(f))] = 1;
      const name = `view${pad(v.n)}-${thing.replace(/[^A-Za-z0-9]+/g, "_")}-${i + 1}-${state}`;
      console.log([name, JSON.stringify(values), "Moves.STAGE" + pad(v.n)].join("\t"));
    }
  }
}
EOS
while IFS=$'\t' read -r name values op; do
    store=$shots/$name.sqlite3
    printf '%s\n' "{\"do\":\"store\",\"values\":$values}" '{"do":"frames","n":3}' \
        '{"do":"tap","object":"ContinueButton"}' '{"do":"wait","seconds":5}' \
        "{\"do\":\"call\",\"op\":\"$op\"}" '{"do":"frames","n":3}' \
        "{\"do\":\"screenshot\",\"file\":\"$shots/$name.png\"}" |
        build/default/app/roomescape --headless --scene title --store "$store" --script - > /dev/null
    rm -f "$store"*
done < "$shots/plan.tsv"
build/default/tools/pictures/re_pictures --sequence-sheets "$shots" docs/art states \
    "Every view of a thing that changes, in each state it draws (views.json's things)" 24

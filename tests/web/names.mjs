// The names the browser tests share with the game's code, read from the game's own headers as
// the content scripts read them (scripts/content/names.py): the scenes' build indexes
// (state/scene_index.h) and the object paths (state/object_paths.h), so a rename there is a
// rename here too.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';

import {root} from './harness.mjs';

function read(header, form, convert) {
  const file = join(root, 'state', header);
  const found = {};
  readFileSync(file, 'utf8').split('\n').forEach((line, number) => {
    if (!/^inline constexpr\b/.test(line)) return;
    const match = form.exec(line.trim());
    if (!match) throw new Error(`${file}:${number + 1}: not a constant of the form the tests read: ${line.trim()}`);
    found[match[1]] = convert(match[2]);
  });
  return found;
}

/// scenes.kMenuScene === 1, ...
export const scenes = read('scene_index.h', /^inline constexpr int (k\w+) = (\d+);$/, Number);
/// paths.kCalendar === "DailyRewards/Canvas", ...
export const paths = read('object_paths.h', /^inline constexpr char (k\w+)\[\] = "([^"\\]+)";$/, String);

// The level files as the game reads them: line 0 the move budget, line 19 the stored solution's
// taps ("x,y x,y ...", cells counted from the bottom left).
import fs from 'node:fs';

export function readLevel(file) {
  const lines = fs.readFileSync(file, 'utf8').split('\n').map((l) => l.replace(/\r$/, ''));
  if (lines.length < 20) throw new Error(`${file} has ${lines.length} lines, no stored solution on line 19`);
  const solution = lines[19].trim().split(/\s+/).filter(Boolean).map((t) => {
    const m = /^(\d+),(\d+)$/.exec(t);
    if (!m) throw new Error(`bad tap '${t}' in ${file}`);
    return { x: Number(m[1]), y: Number(m[2]) };
  });
  return { budget: Number(lines[0]), solution };
}

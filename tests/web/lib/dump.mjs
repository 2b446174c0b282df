// Reading the game's UI dump (the JSON its capture writes), as the desktop end-to-end tests read
// it: elements by path, their texts and boxes, the selection screen's button copies, the pieces.
export const element = (dump, path) => dump.ui?.find((e) => e.path === path) ?? null;
export const textOf = (dump, path) => element(dump, path)?.text?.text ?? '';
export const hidden = (dump, path) => (dump.hidden ?? []).includes(path);
export const shown = (dump, path) => element(dump, path) !== null && !hidden(dump, path);
export const clickable = (e) => e?.button?.clickable === true;

// The selection screen's buttons are copies of one template, all with the same path; the dump
// lists each copy's parts right after it. The copy whose part named `part` shows `text`.
export function buttonShowing(dump, part, text) {
  const ui = dump.ui ?? [];
  const marker = '/ContainsContent/';
  for (let i = 0; i < ui.length; ++i) {
    const at = ui[i].path.indexOf(marker);
    if (at < 0 || ui[i].name !== part || ui[i].text?.text !== text) continue;
    const end = ui[i].path.indexOf('/', at + marker.length);
    const root = end < 0 ? ui[i].path : ui[i].path.slice(0, end);
    for (let j = i; j >= 0; --j) if (ui[j].path === root) return ui[j];
  }
  return null;
}

// The part at `relative` (as "DetailsPanel/txtStar") of the copy `button`.
export function partOf(dump, button, relative) {
  if (!button) return null;
  const ui = dump.ui;
  for (let i = ui.indexOf(button) + 1; i < ui.length && ui[i].path !== button.path; ++i)
    if (ui[i].path === `${button.path}/${relative}`) return ui[i];
  return null;
}
export const partText = (dump, button, relative) => partOf(dump, button, relative)?.text?.text ?? '';

// A puzzle button's star panel holds one image per star; a lit star is opaque white.
export function litStars(dump, button) {
  let lit = 0;
  for (let s = 1; s <= 3; ++s) {
    const colour = partOf(dump, button, `StarPanel/Star${s}`)?.image?.color;
    if (JSON.stringify(colour) === '[1,1,1,1]') ++lit;
  }
  return lit;
}

// The middle of an element's window box ([x, y, width, height] in window points).
export const middleOf = (e) => ({ x: e.window[0] + e.window[2] / 2, y: e.window[1] + e.window[3] / 2 });

// The pusher standing on cell (x, y): a world object's window entry is its centre.
export const pusherOn = (dump, cell) =>
  (dump.world ?? []).find(
    (w) => w.tag === 'MACHINE' && Math.round(w.position[0]) === cell.x && Math.round(w.position[1]) === cell.y,
  ) ?? null;

// What must read the same in two captures in a row before a screen is taken as settled.
export const gridPose = (dump) =>
  (dump.ui ?? []).filter((e) => e.path.includes('/ContainsContent/')).map((e) => [e.path, e.window, clickable(e)]);
export const boardPose = (dump) => [
  ...(dump.world ?? []).map((w) => [w.name, w.position]),
  ...(dump.lines ?? []).map((l) => [l.from, l.to]),
];

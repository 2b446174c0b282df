// What the page measures about itself, installed before any of its scripts run: when the game
// said it drew its first frame, how long each animation-frame callback took (the game's frame
// loop runs in them) and how far apart the frames came, and the WebAssembly memory the game
// instantiated.
export function installProbes() {
  const probes = {
    firstFrameMs: null,  // performance.now() (from navigation start) at the game's first-frame line
    frames: [],          // [start, callback ms] of each animation frame, while recording
    recording: false,
    memory: null,        // the instance's WebAssembly.Memory
    log: [],
  };
  window.__pushersProbes = probes;

  for (const level of ['log', 'info', 'warn', 'error']) {
    const original = console[level].bind(console);
    console[level] = (...args) => {
      const line = args.map(String).join(' ');
      if (probes.firstFrameMs === null && /first frame/.test(line)) probes.firstFrameMs = performance.now();
      probes.log.push(line);
      original(...args);
    };
  }

  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    raf((time) => {
      if (!probes.recording) return callback(time);
      const begin = performance.now();
      try {
        return callback(time);
      } finally {
        probes.frames.push([time, performance.now() - begin]);
      }
    });

  const keep = (result) => {
    const instance = result instanceof WebAssembly.Instance ? result : result.instance;
    for (const value of Object.values(instance?.exports ?? {}))
      if (value instanceof WebAssembly.Memory) probes.memory = value;
    return result;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    if (original) WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(keep);
  }
}

// The recorded frames as figures: the callbacks' time (the game's work per frame) and the
// intervals between frames, as median, 95th percentile and worst, in milliseconds.
export function frameFigures(frames) {
  const spread = (values) => {
    if (values.length === 0) return null;
    const sorted = [...values].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return { median: at(0.5), p95: at(0.95), max: sorted[sorted.length - 1] };
  };
  const intervals = [];
  for (let i = 1; i < frames.length; ++i) intervals.push(frames[i][0] - frames[i - 1][0]);
  return { frames: frames.length, work: spread(frames.map((f) => f[1])), interval: spread(intervals) };
}

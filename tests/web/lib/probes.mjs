// What the page measures about itself, installed before any of its scripts run: when the game
// drew its first frame (the end of the first animation frame once its WebAssembly is
// instantiated: its frame loop runs in animation frames), how long each animation-frame callback
// took and how far apart the frames came, and the WebAssembly memory the game instantiated.
export function installProbes() {
  const probes = {
    firstFrameMs: null,  // performance.now() (from navigation start) after the game's first frame
    frames: [],          // [start, callback ms] of each animation frame, while recording
    recording: false,
    memory: null,        // the instance's WebAssembly.Memory
  };
  window.__pushersProbes = probes;

  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    raf((time) => {
      const begin = performance.now();
      try {
        return callback(time);
      } finally {
        const end = performance.now();
        if (probes.firstFrameMs === null && probes.memory) probes.firstFrameMs = end;
        if (probes.recording) probes.frames.push([time, end - begin]);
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

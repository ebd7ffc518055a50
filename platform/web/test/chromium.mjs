// The command line every browser test starts Chromium with: headless,
// software drawing, nothing of its own on the network, and no sandbox when
// run as root (as in a container). `extra` adds flags of a test's own.
export function launchArgs(extra = []) {
  const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', ...extra];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.unshift('--no-sandbox');
  return args;
}

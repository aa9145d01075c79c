// The page's command line for the game when the page gives none: until the browser's own backend is
// in, the highway played headless for a few seconds, its summary written to the console.
if (!Module['arguments']) Module['arguments'] = ['--headless', '--seconds', '5'];

// The browser checks' shared tally: each check prints one line, and the run ends with a summary
// and an exit code that says whether any failed.
let failures = 0;

export function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
}

// Runs the checks; an error thrown on the way is one more failure, and `cleanUp` runs either way.
export async function runChecks(body, cleanUp) {
  try {
    await body();
  } catch (error) {
    check(false, String((error && error.stack) || error));
  } finally {
    await cleanUp();
  }
  console.log(failures ? `${failures} check(s) failed` : "all checks passed");
  process.exit(failures ? 1 : 0);
}

// satellite.js side of bench/sgp4_rate.cpp: SGP4 propagations per second of the sets in the element file
// argv[2] at tsince = 0, 10, ..., 1440 minutes. Prints one line: ns per propagation, the count, and the
// sum of the x coordinates (km) as a check that the same work was done.
import { readFileSync } from 'node:fs';
import { twoline2satrec, sgp4 } from 'satellite.js';

const version = JSON.parse(readFileSync(new URL('./node_modules/satellite.js/package.json', import.meta.url), 'utf8')).version;
const lines = readFileSync(process.argv[2], 'utf8').split('\n');
const sats = [];
for (let i = 0; i + 1 < lines.length; i++) {
  if (lines[i].startsWith('1 ') && lines[i + 1].startsWith('2 ')) {
    sats.push(twoline2satrec(lines[i], lines[i + 1]));
    i++;
  }
}
const times = [];
for (let t = 0; t <= 1440; t += 10) times.push(t);

function round() {
  let sum = 0;
  for (const s of sats) {
    for (const t of times) {
      const pv = sgp4(s, t);
      if (pv && pv.position) sum += pv.position.x;
    }
  }
  return sum;
}

round();  // warm-up for the JIT
let count = 0, sum = 0;
const start = process.hrtime.bigint();
let elapsed = 0;
while (elapsed < 2e9) {
  sum = round();
  count += sats.length * times.length;
  elapsed = Number(process.hrtime.bigint() - start);
}
console.log(`satellite.js ${version} ns_per_propagation=${(elapsed / count).toFixed(1)} propagations=${count} sum_x=${sum.toFixed(3)}`);

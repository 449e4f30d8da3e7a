// picture.js - the README's picture of a page: node picture.js ADDRESS FILE.png
// (scripts/pictures serves the site and runs this). gmouse's page in
// headless chromium at 800 x 640: three right clicks (colour 3, cyan:
// gmouse's status box draws its text in the current colour on black, and
// blue there does not read), a left click on the background (the fill
// around the circles), the pointer moved off to the side, then the whole
// page as a PNG.
'use strict';
const {startChromium} = require('./chromium');
const {readArguments} = require('./harness');

const [address, file] = readArguments(['SITE_ADDRESS', 'FILE.png']);

(async () => {
  const {browser, close} = await startChromium({viewport: {width: 800, height: 640}});
  try {
    const page = await browser.newPage();
    await page.goto(`${address}gmouse.html`);
    await page.waitForFunction(() => window.mouselibPage && window.mouselibPage.state === 'running', {timeout: 30000});
    const box = await page.evaluate(() => {
      const r = document.getElementById('screen').getBoundingClientRect();
      return {x: r.left, y: r.top, w: r.width, h: r.height};
    });
    const settled = async () => {
      let frames = -1;
      for (;;) {
        await new Promise((resolve) => setTimeout(resolve, 400));
        const now = await page.evaluate(() => document.getElementById('screen').dataset.frames);
        if (now === frames) return;
        frames = now;
      }
    };
    // A place of the background: where the canvas shows the background colour.
    const spot = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let y = Math.floor(canvas.height * 0.45); y < canvas.height * 0.9; y += 7) {
        for (let x = Math.floor(canvas.width * 0.3); x < canvas.width * 0.7; x += 7) {
          let clear = true;
          for (let dy = -6; dy <= 6 && clear; dy++) for (let dx = -6; dx <= 6 && clear; dx++) {
            const at = ((y + dy) * canvas.width + x + dx) * 4;
            clear = pixels[at] + pixels[at + 1] + pixels[at + 2] === 0;
          }
          if (clear) return {x: x / canvas.width, y: y / canvas.height};
        }
      }
      return {x: 0.5, y: 0.6};
    });
    const at = (fx, fy) => [box.x + box.w * fx, box.y + box.h * fy];
    await page.mouse.move(...at(spot.x, spot.y));
    await settled();
    for (let i = 0; i < 3; i++) {
      await page.mouse.click(...at(spot.x, spot.y), {button: 'right'});
      await settled();
    }
    await page.mouse.click(...at(spot.x, spot.y));
    await settled();
    await page.mouse.move(...at(0.86, 0.24));
    await settled();
    await page.screenshot({path: file});
  } finally {
    await close();
  }
})().catch((e) => { console.error(`picture.js: ${e.message}`); process.exit(1); });

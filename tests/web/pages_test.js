// pages_test.js - the programs' pages in a browser (Debian's chromium,
// headless, driven by puppeteer-core), against the host's headless runs.
//
//   node pages_test.js SITE HOST_BIN RESULTS GROUP
//
// SITE is the web build's site folder (scripts/web-build), HOST_BIN the host
// tree's bin folder (the programs and their driver files), RESULTS a folder
// for this run's files (RESULTS/GROUP is emptied first; the host's scripts
// and snaps and, on a failure, the page's canvas stay there). GROUP is one
// of the groups of cases below: gmouse, eyes, tmouse (screens) or settings
// (refused addresses, bad values, a stray error, a hidden page);
// or paint, the guide's program (mouse/README.md), when SITE and HOST_BIN
// are the guide project's web and host builds (tests/package).
//
// A screen case loads a program's page, gives it real pointer moves, clicks,
// wheel turns and keys through the browser, and after each step waits until
// the canvas equals, pixel for pixel, the host program's snap after the same
// steps in a script (mouse X Y at the driver coordinates of the canvas pixel
// the case says the page point the mouse went to is over, down/up, wheel,
// key); then a quit key ends both with the same exit code and output. That
// the canvas is laid out and drawn where the case says, a screenshot of the
// page confirms first. A settings case loads a
// page whose address carries a setting the page does not know, a value the
// machine does not take, or a heap too small for the program: the page must
// end with what the host program says and its exit code for the same
// environment.
//
// Exit codes: 0 all passed, 1 a case failed, 2 bad arguments, 77 skipped:
// emcmake, the node modules or chromium missing, or chromium cannot start.
'use strict';
const fs = require('fs');
const path = require('path');
const {readArguments, refuse, expectFiles, CaseFailure, runCases, runTest, sleep, waitFor, Patience,
       runHost: runHostFile} = require('./harness');
const {browserTools, browseSite, readCanvas, pageState} = require('./chromium');

// [SECTION] The cases
//
// The mouse goes to whole page points only (as a mouse on a display of
// whole pixels does), and the program must get the canvas pixel chromium
// draws under it, wherever the layout puts the canvas (the bar above the
// area is a fraction of a pixel high) and at any device scale. Each case
// writes down where the canvas must be and what each point is over, worked
// out from the page's rule (web/README.md): the area's whole device pixels
// (a device pixel its edge cuts is the bar's), the canvas in them at whole
// blocks of device pixels a pixel, the shape nearest 4:3 (of two alike the
// larger), centred, an odd pixel left over going right or down; each
// device pixel shows the canvas pixel its centre lies in, and a point is
// over the device pixel it lies in (page point times the scale, cut down).
// `drawn`: the canvas in device pixels, [left, top, width, height];
// `margins`: the black between it and the area's edges, left, right, top,
// bottom (whole device pixels). The bar above the area is a fraction of a
// pixel high, as its fonts lay it out: 55.96875 CSS pixels with two lines
// of controls (800 across), 32.1875 with one (from 1024).
// Steps: {point: [x, y], pixel: [px, py]} the pointer to page point (x, y),
// which must be over canvas pixel (px, py) (outside the canvas: the pixel
// at the nearest edge, where the letterbox holds it); {click:
// 'left'|'right'}; {key: K} a key as puppeteer names it ('Control+KeyQ'
// with Ctrl held); {wheel: N} N notches towards the user; {by: [dx, dy],
// pixel: [px, py]} the pointer moved by that much with the pointer locked,
// over canvas pixel (px, py). Every step is followed by a comparison with
// the host's snap; `same` marks a step that must leave the screen as it
// was. `end` is the key that ends the program; `viewport` the page's size
// in CSS pixels and the device pixels a CSS pixel (a display's scale or
// the browser's zoom: chromium runs with --force-device-scale-factor);
// `fullscreen` presses the page's Full screen first; `query` what the
// page's address has beside the settings. A point nearest a pixel's top
// left corner shows a pointer off by a fraction of a pixel.
const Screens = {
  gmouse: [
    // The area from row 56 (55.96875 is cut), 800x544: 1x1, 80 and 32
    // device pixels of black each side.
    {name: 'gmouse on vga', settings: {}, viewport: [800, 600], drawn: [80, 88, 640, 480], margins: [80, 80, 32, 32],
     steps: [{point: [180, 168], pixel: [100, 80]}, {click: 'left'}, {key: 'ArrowRight'}, {key: 'ArrowDown'},
             {click: 'right'}, {point: [719, 567], pixel: [639, 479]}, {key: 'h'}, {key: 'g'},
             {point: [80, 88], pixel: [0, 0]}],
     end: 'Escape'},
    // 2800 device pixels across, 2134 down from row 66 (32.6875 x 2 = 65.375
    // is cut): 640x350 at 3x4 (1x1 to 4x4 are further from 4:3, 2x3 too),
    // 1920x1400; the exclusion area hides the cursor inside it; three
    // buttons in the status. At 2 a page point is 2 device pixels: (970,
    // 817) is device (1940, 1634), pixel ((1940 - 440) / 3, (1634 - 433) / 4).
    {name: 'gmouse on ega, scaled up, three buttons', settings: {VPC_ADAPTER: 'ega', VPC_BUTTONS: '3'},
     viewport: [1400, 1100, 2], drawn: [440, 433, 1920, 1400], margins: [440, 440, 367, 367],
     steps: [{point: [970, 817], pixel: [500, 300]}, {key: 'a'}, {point: [520, 457], pixel: [200, 120]},
             {click: 'left'}, {key: 'End'}, {key: 'PageUp'}],
     end: ' '},
    // 200 rows in an area 442 high (from row 58): each row two device rows
    // (1x3 does not fit); the right button. The wheel changes nothing: no
    // program asks the driver for it (function 11h).
    {name: 'gmouse on cga at 1x2', settings: {VPC_ADAPTER: 'cga'}, viewport: [700, 500], drawn: [30, 79, 640, 400],
     margins: [30, 30, 21, 21],
     steps: [{point: [350, 279], pixel: [320, 100]}, {click: 'right'}, {click: 'left'}, {wheel: 3, same: true},
             {click: 'right'}, {point: [35, 459], pixel: [5, 190]}],
     end: 'Tab'},
    // 720 driver units across; the letterbox holds the pointer at the edge:
    // (2, 57) left of and above the canvas is over its first pixel, (997,
    // 717) right of and below it over its last. The area is 664 high, short
    // of 1x2's 696 rows.
    {name: 'gmouse on herc, letterboxed', settings: {VPC_ADAPTER: 'herc'}, viewport: [1000, 720],
     drawn: [140, 214, 720, 348], margins: [140, 140, 158, 158],
     steps: [{point: [840, 514], pixel: [700, 300]}, {click: 'left'}, {point: [2, 57], pixel: [0, 0]},
             {point: [997, 717], pixel: [719, 347]}, {key: 'ArrowLeft'}],
     end: 'Backspace'},
    // Pointer lock (the page's pointerlock=1): the first click locks; then
    // the moves count from where the lock began, (100, 100) of the canvas,
    // held inside the canvas.
    {name: 'gmouse with pointer lock', settings: {}, query: {pointerlock: '1'}, viewport: [800, 600],
     drawn: [80, 88, 640, 480], margins: [80, 80, 32, 32],
     steps: [{point: [180, 188], pixel: [100, 100]}, {click: 'left'}, {by: [50, 20], pixel: [150, 120]},
             {by: [2000, 2000], pixel: [639, 479]}, {by: [-3000, -100], pixel: [0, 379]}, {click: 'right'}],
     end: 'Escape'},
    // No mouse: the pointer and the buttons move nothing.
    {name: 'gmouse without a mouse', settings: {VPC_MOUSE: 'none'}, viewport: [800, 600], drawn: [80, 88, 640, 480],
     margins: [80, 80, 32, 32],
     steps: [{point: [180, 188], pixel: [100, 100], same: true}, {click: 'left', same: true}],
     end: 'Control+KeyQ'},
    // A 1280x800 window: the area's corner at page row 32.1875, so from
    // row 33, 767 rows, too few for 2x2; the 287 rows left over 143 above
    // and 144 below: the canvas from row 176; page point (500, 300) is over
    // canvas pixel (180, 124).
    {name: 'gmouse at 1280x800', settings: {}, viewport: [1280, 800], drawn: [320, 176, 640, 480],
     margins: [320, 320, 143, 144],
     steps: [{point: [500, 300], pixel: [180, 124]}, {click: 'left'}, {point: [959, 655], pixel: [639, 479]},
             {point: [320, 176], pixel: [0, 0]}],
     end: 'Escape'},
    // 1.25 and 1.5 device pixels a CSS pixel (a display's scale, or the
    // browser's zoom at 125 %): a pixel of the mode is one device pixel, or
    // two each way, 0.8 or 1.333 CSS pixels, and the canvas's place in CSS
    // pixels is not a device pixel's. At 1.25 the area is 1000x680 device
    // pixels from row 70 (55.4 x 1.25 = 69.25 is cut); 640x350 at 1x1, 180
    // and 165 each side. Page point (225, 252) is device (281.25, 315):
    // pixel (101, 80). Four page points are five device pixels, so some
    // device pixels have no whole point of their own: the last column and
    // row (device 819 and 584) lie between points (655, 467), over
    // (818.75, 583.75), and (656, 468), over (820, 585), outside: so
    // (655, 467) is over pixel (638, 348), as near the corner as a point goes.
    {name: 'gmouse on ega at 800x600, 1.25 device pixels a CSS pixel', settings: {VPC_ADAPTER: 'ega'},
     viewport: [800, 600, 1.25], drawn: [180, 235, 640, 350], margins: [180, 180, 165, 165],
     steps: [{point: [225, 252], pixel: [101, 80]}, {click: 'left'}, {point: [655, 467], pixel: [638, 348]},
             {point: [147, 190], pixel: [3, 2]}, {point: [400, 300], pixel: [320, 140]}],
     end: 'Escape'},
    // At 1.5 the area is 1920x1150 device pixels from row 50 (33.1875 x 1.5
    // = 49.78); 2x2, 1280x960, 320 and 95 each side. Page point (500, 300)
    // is device (750, 450): pixel ((750 - 320) / 2, (450 - 145) / 2) =
    // (215, 152.5), cut to (215, 152).
    {name: 'gmouse at 1280x800, 1.5 device pixels a CSS pixel', settings: {}, viewport: [1280, 800, 1.5],
     drawn: [320, 145, 1280, 960], margins: [320, 320, 95, 95],
     steps: [{point: [500, 300], pixel: [215, 152]}, {point: [642, 418], pixel: [321, 241]}, {click: 'right'},
             {point: [1064, 733], pixel: [638, 477]}],
     end: 'Escape'},
    // Hercules graphics at 1.5: 1536 device pixels across, 1102 down from
    // row 50: 2x3, 1440x1044 (1x2 is further from 4:3).
    {name: 'gmouse on herc at 1024x768, 1.5 device pixels a CSS pixel', settings: {VPC_ADAPTER: 'herc'},
     viewport: [1024, 768, 1.5], drawn: [48, 79, 1440, 1044], margins: [48, 48, 29, 29],
     steps: [{point: [991, 53], pixel: [719, 0]}, {point: [512, 401], pixel: [360, 174]}, {click: 'left'},
             {point: [34, 747], pixel: [1, 347]}],
     end: 'Escape'},
    // The browser zoomed to 110 % in a 1280x800 window: the page 1164.5 CSS
    // pixels across, the area from 32.27 (device 35.5: from row 36), 1281x764
    // device pixels: 1x2, the odd column left over on the right.
    {name: 'gmouse on cga zoomed to 110 %', settings: {VPC_ADAPTER: 'cga'}, viewport: [1164, 727, 1.1],
     drawn: [320, 218, 640, 400], margins: [320, 321, 182, 182],
     steps: [{point: [582, 380], pixel: [320, 100]}, {click: 'left'}, {point: [298, 550], pixel: [7, 193]},
             {point: [700, 500], pixel: [450, 166]}],
     end: 'Escape'},
    // Full screen: the area is the whole display, 1252x877 device pixels,
    // the canvas centred in it, the odd row below, at a place that is not a
    // device pixel's (198 device pixels down: 158.4 CSS pixels).
    {name: 'gmouse full screen, 1.25 device pixels a CSS pixel', settings: {}, viewport: [1001, 701, 1.25],
     fullscreen: true, drawn: [306, 198, 640, 480], margins: [306, 306, 198, 199],
     steps: [{point: [405, 279], pixel: [200, 150]}, {click: 'left'}, {point: [500, 300], pixel: [319, 177]},
             {point: [756, 159], pixel: [639, 0]}],
     end: 'Escape'}
  ],
  eyes: [
    {name: 'eyes on vga', settings: {}, viewport: [800, 600], drawn: [80, 88, 640, 480], margins: [80, 80, 32, 32],
     steps: [{point: [100, 108], pixel: [20, 20]}, {point: [700, 548], pixel: [620, 460]},
             {point: [400, 408], pixel: [320, 320]}],
     end: 'x'},
    {name: 'eyes on cga', settings: {VPC_ADAPTER: 'cga'}, viewport: [1000, 800], drawn: [180, 228, 640, 400],
     margins: [180, 180, 172, 172],
     steps: [{point: [780, 248], pixel: [600, 10]}, {point: [210, 608], pixel: [30, 190]}],
     end: 'Enter'},
    // 1600 device pixels across, 1045 down from row 40 (31.6 x 1.25 = 39.5):
    // 2x2, the odd row below. Page point (500, 300) is device (625, 375):
    // pixel ((625 - 160) / 2, (375 - 82) / 2) = (232.5, 146.5), cut to (232, 146).
    {name: 'eyes at 1280x868, 1.25 device pixels a CSS pixel', settings: {}, viewport: [1280, 868, 1.25],
     drawn: [160, 82, 1280, 960], margins: [160, 160, 42, 43],
     steps: [{point: [500, 300], pixel: [232, 146]}, {point: [1088, 706], pixel: [600, 400]}],
     end: 'x'}
  ],
  tmouse: [
    {name: 'tmouse in 80x25 on vga', settings: {}, viewport: [800, 600], drawn: [80, 128, 640, 400],
     margins: [80, 80, 72, 72],
     steps: [{point: [180, 228], pixel: [100, 100]}, {click: 'right'}, {click: 'left'}, {key: 'ArrowDown'},
             {key: 'ArrowRight'}, {key: 'r'}, {key: 'l'}, {point: [719, 527], pixel: [639, 399]}, {click: 'left'},
             // The last pixel row of text row 7 (16 pixel rows each), then
             // the first of row 8: a pointer a pixel off either way is a row off.
             {point: [180, 255], pixel: [100, 127]}, {point: [180, 256], pixel: [100, 128]}],
     end: 'Escape'},
    // 320x400: two device columns a pixel.
    {name: 'tmouse in 40x25', settings: {VPC_TEXT: '40x25'}, viewport: [800, 600], drawn: [80, 128, 640, 400],
     margins: [80, 80, 72, 72],
     steps: [{point: [160, 328], pixel: [40, 200]}, {click: 'left'}, {key: 'End'}, {click: 'right'}],
     end: ' '},
    // A window narrower and lower than the screen: never shrunk, the area
    // held at its size and the page scrolls; no black around it.
    {name: 'tmouse in 80x50 in a window of 600x400', settings: {VPC_TEXT: '80x50'}, viewport: [600, 400],
     drawn: [0, 56, 640, 400], margins: [0, 0, 0, 0],
     steps: [{point: [590, 356], pixel: [590, 300]}, {click: 'left'}, {key: 'Home'}, {key: 'PageDown'}],
     end: 'Control+KeyC'},
    {name: 'tmouse in 80x43 on ega', settings: {VPC_ADAPTER: 'ega', VPC_TEXT: '80x43'}, viewport: [900, 700],
     drawn: [130, 206, 640, 344], margins: [130, 130, 150, 150],
     steps: [{point: [430, 546], pixel: [300, 340]}, {click: 'right'}, {click: 'left'}],
     end: 'Tab'},
    // 640x400 in an area of 1400x1067: 2x2 (as near 4:3 as 1x1, larger).
    {name: 'tmouse on herc (mono)', settings: {VPC_ADAPTER: 'herc'}, viewport: [1400, 1100], drawn: [60, 166, 1280, 800],
     margins: [60, 60, 133, 134],
     steps: [{point: [76, 182], pixel: [8, 8]}, {click: 'left'}, {click: 'right'}, {click: 'right'}, {key: 'ArrowDown'}],
     end: 'Escape'},
    // Pixels on the first and the last row of a text row: one pixel off is
    // a row off. Page point (640, 364) is device (960, 546): pixel ((960 -
    // 320) / 2, (546 - 225) / 2) = (320, 160.5), the first row of text row
    // 10; (640, 362) is device (960, 543): pixel row 159, the last of row 9.
    {name: 'tmouse in 80x25 at 1280x800, 1.5 device pixels a CSS pixel', settings: {}, viewport: [1280, 800, 1.5],
     drawn: [320, 225, 1280, 800], margins: [320, 320, 175, 175],
     steps: [{point: [500, 300], pixel: [215, 112]}, {click: 'left'}, {point: [640, 364], pixel: [320, 160]},
             {click: 'right'}, {point: [640, 362], pixel: [320, 159]}, {point: [1066, 662], pixel: [639, 384]}],
     end: 'Escape'}
  ],
  // The guide's paint: the wheel and the right button step the colour (the
  // square in the corner), a click paints a dot; Esc ends it with its line.
  paint: [
    {name: "the guide's paint on vga", settings: {}, viewport: [800, 600], drawn: [80, 88, 640, 480],
     margins: [80, 80, 32, 32],
     steps: [{point: [380, 288], pixel: [300, 200]}, {wheel: 1}, {wheel: -2}, {click: 'right'}, {click: 'left'},
             {point: [180, 188], pixel: [100, 100]}],
     end: 'Escape'}
  ]
};

// 80x25 and 80x50 show the same 640x400 canvas: the same places.
const Text640x400 = [
  [[640, 480], [0, 69, 640, 400], [0, 0, 11, 11], [1, 69], [319, 202]],
  [[800, 600], [80, 128, 640, 400], [80, 80, 72, 72], [81, 128], [399, 261]],
  [[1024, 768], [192, 200, 640, 400], [192, 192, 167, 168], [193, 200], [511, 333]],
  [[1280, 800], [320, 216, 640, 400], [320, 320, 183, 184], [321, 216], [639, 349]],
  [[1000, 701], [180, 178, 640, 400], [180, 180, 122, 123], [181, 178], [499, 311]],
  [[801, 601], [80, 128, 640, 400], [80, 81, 72, 73], [81, 128], [399, 261]],
  [[600, 400], [0, 56, 640, 400], [0, 0, 0, 0], [1, 56], [319, 189]]
];

// Each shape of mode in each window the page is made for, from 640x480
// up, and one smaller than every screen: [window, drawn, margins, the page
// points over the shape's two pixels], `drawn` and `margins` as in the
// cases above. The pointer goes to the second pixel of the first row, then
// left of the middle a third of the way down. The area is the window less
// the bar (from row 58 at 640 across, 56 to 1000 across, 33 from 1024) and
// never less than the screen at one device pixel a pixel: at 640x480 and
// 600x400 the page scrolls (the pointer keeps to what shows unscrolled).
// The odd windows: 1000x701 leaves an odd number of rows (the odd one
// below), 801x601 an odd number each way (the odd column right).
const Shapes = [
  {program: 'gmouse', settings: {VPC_ADAPTER: 'cga'}, mode: [640, 200], pixels: [[1, 0], [319, 66]], windows: [
    [[640, 480], [0, 69, 640, 400], [0, 0, 11, 11], [1, 69], [319, 201]],
    [[800, 600], [80, 128, 640, 400], [80, 80, 72, 72], [81, 128], [399, 260]],
    [[1024, 768], [192, 200, 640, 400], [192, 192, 167, 168], [193, 200], [511, 332]],
    [[1280, 800], [320, 216, 640, 400], [320, 320, 183, 184], [321, 216], [639, 348]],
    [[1000, 701], [180, 178, 640, 400], [180, 180, 122, 123], [181, 178], [499, 310]],
    [[801, 601], [80, 128, 640, 400], [80, 81, 72, 73], [81, 128], [399, 260]],
    // The area 344 rows high: 1x2 does not fit.
    [[600, 400], [0, 128, 640, 200], [0, 0, 72, 72], [1, 128], [319, 194]]]},
  {program: 'gmouse', settings: {VPC_ADAPTER: 'ega'}, mode: [640, 350], pixels: [[1, 0], [319, 116]], windows: [
    [[640, 480], [0, 94, 640, 350], [0, 0, 36, 36], [1, 94], [319, 210]],
    [[800, 600], [80, 153, 640, 350], [80, 80, 97, 97], [81, 153], [399, 269]],
    [[1024, 768], [192, 225, 640, 350], [192, 192, 192, 193], [193, 225], [511, 341]],
    // 1280x767: 2x2 fills the width, two device pixels a pixel each way.
    [[1280, 800], [0, 66, 1280, 700], [0, 0, 33, 34], [2, 66], [638, 298]],
    [[1000, 701], [180, 203, 640, 350], [180, 180, 147, 148], [181, 203], [499, 319]],
    [[801, 601], [80, 153, 640, 350], [80, 81, 97, 98], [81, 153], [399, 269]],
    [[600, 400], [0, 56, 640, 350], [0, 0, 0, 0], [1, 56], [319, 172]]]},
  {program: 'gmouse', settings: {}, mode: [640, 480], pixels: [[1, 0], [319, 160]], windows: [
    [[640, 480], [0, 58, 640, 480], [0, 0, 0, 0], [1, 58], [319, 218]],
    [[800, 600], [80, 88, 640, 480], [80, 80, 32, 32], [81, 88], [399, 248]],
    [[1024, 768], [192, 160, 640, 480], [192, 192, 127, 128], [193, 160], [511, 320]],
    [[1280, 800], [320, 176, 640, 480], [320, 320, 143, 144], [321, 176], [639, 336]],
    [[1000, 701], [180, 138, 640, 480], [180, 180, 82, 83], [181, 138], [499, 298]],
    [[801, 601], [80, 88, 640, 480], [80, 81, 32, 33], [81, 88], [399, 248]],
    [[600, 400], [0, 56, 640, 480], [0, 0, 0, 0], [1, 56], [319, 216]]]},
  {program: 'gmouse', settings: {VPC_ADAPTER: 'herc'}, mode: [720, 348], pixels: [[1, 0], [359, 116]], windows: [
    [[640, 480], [0, 95, 720, 348], [0, 0, 37, 37], [1, 95], [359, 211]],
    [[800, 600], [40, 154, 720, 348], [40, 40, 98, 98], [41, 154], [399, 270]],
    // 735 rows: 1x2 (696) is nearer 4:3 than 1x1.
    [[1024, 768], [152, 52, 720, 696], [152, 152, 19, 20], [153, 52], [511, 284]],
    [[1280, 800], [280, 68, 720, 696], [280, 280, 35, 36], [281, 68], [639, 300]],
    [[1000, 701], [140, 204, 720, 348], [140, 140, 148, 149], [141, 204], [499, 320]],
    [[801, 601], [40, 154, 720, 348], [40, 41, 98, 99], [41, 154], [399, 270]],
    [[600, 400], [0, 56, 720, 348], [0, 0, 0, 0], [1, 56], [359, 172]]]},
  {program: 'tmouse', settings: {VPC_TEXT: '80x25'}, mode: [640, 400], pixels: [[1, 0], [319, 133]], windows: Text640x400},
  {program: 'tmouse', settings: {VPC_TEXT: '80x50'}, mode: [640, 400], pixels: [[1, 0], [319, 133]], windows: Text640x400},
  // Two device columns a pixel where they fit: the second pixel from the
  // third column.
  {program: 'tmouse', settings: {VPC_TEXT: '40x25'}, mode: [320, 400], pixels: [[1, 0], [159, 133]], windows: [
    [[640, 480], [0, 69, 640, 400], [0, 0, 11, 11], [2, 69], [318, 202]],
    [[800, 600], [80, 128, 640, 400], [80, 80, 72, 72], [82, 128], [398, 261]],
    [[1024, 768], [192, 200, 640, 400], [192, 192, 167, 168], [194, 200], [510, 333]],
    [[1280, 800], [320, 216, 640, 400], [320, 320, 183, 184], [322, 216], [638, 349]],
    [[1000, 701], [180, 178, 640, 400], [180, 180, 122, 123], [182, 178], [498, 311]],
    [[801, 601], [80, 128, 640, 400], [80, 81, 72, 73], [82, 128], [398, 261]],
    // 600 across: 2x1 does not fit, 1x1 in the middle.
    [[600, 400], [140, 56, 320, 400], [140, 140, 0, 0], [141, 56], [299, 189]]]}
];
for (const [group, program] of [['layout', 'gmouse'], ['textlayout', 'tmouse']]) {
  Screens[group] = [];
  for (const shape of Shapes.filter((s) => s.program === program)) {
    for (const [viewport, drawn, margins, ...points] of shape.windows) {
      Screens[group].push({
        name: `${program} ${shape.mode.join('x')} (${String(new URLSearchParams(shape.settings)) || 'vga'}) in ${viewport.join('x')}`,
        program, settings: shape.settings, viewport, drawn, margins,
        steps: points.map((point, i) => ({point, pixel: shape.pixels[i]})), end: 'Escape'});
    }
  }
}

// Addresses the page itself refuses, in a window of 640x480: it names the
// parameter, starts no program, and the chooser shows the address's
// settings (none where it gives two). The whole message is the case's.
const Takes = 'it takes VPC_ADAPTER, VPC_TEXT, VPC_MOUSE, VPC_BUTTONS, VPC_HEAP, VPC_WHEEL, pointerlock=1 and record=1';
const Printable = 'a value takes printable characters only';
const Default = 'as the adapter starts';   // the text chooser's first choice
const Refused = [
  {name: 'an unknown parameter', program: 'gmouse', query: 'colour=red',
   message: `colour: not a setting of this page; ${Takes}`, chooser: ['vga', Default]},
  {name: 'a setting in lower case', program: 'tmouse', query: 'vpc_adapter=ega',
   message: `vpc_adapter: not a setting of this page; ${Takes}`, chooser: ['vga', Default]},
  {name: "the desktop's script", program: 'eyes', query: 'VPC_SCRIPT=input.script',
   message: `VPC_SCRIPT: not a setting of this page; ${Takes}`, chooser: ['vga', Default]},
  {name: "the desktop's display", program: 'tmouse', query: 'VPC_ADAPTER=ega&VPC_DISPLAY=term',
   message: `VPC_DISPLAY: not a setting of this page; ${Takes}`, chooser: ['ega', Default]},
  {name: 'a name with a line break', program: 'gmouse', query: 'VPC_ADAPTER%0A=ega',
   message: `VPC_ADAPTER\\u000A: not a setting of this page; ${Takes}`, chooser: ['vga', Default]},
  {name: 'a setting given twice', program: 'gmouse', query: 'VPC_ADAPTER=ega&VPC_ADAPTER=cga',
   message: 'VPC_ADAPTER: given more than once (ega, cga); the address takes a setting once',
   chooser: [null, Default]},
  {name: 'a setting given twice alike, after another', program: 'tmouse', query: 'VPC_TEXT=80x50&VPC_BUTTONS=3&VPC_TEXT=80x50',
   message: 'VPC_TEXT: given more than once (80x50, 80x50); the address takes a setting once', chooser: ['vga', null]},
  {name: 'pointer lock given twice', program: 'eyes', query: 'pointerlock=1&pointerlock=0',
   message: 'pointerlock: given more than once (1, 0); the address takes a setting once',
   chooser: ['vga', Default]},
  {name: 'a number and a NUL with more after it', program: 'gmouse', query: 'VPC_BUTTONS=3%00junk',
   message: `VPC_BUTTONS: a control character (U+0000) in its value 3\\u0000junk; ${Printable}`,
   chooser: ['vga', Default]},
  {name: 'a heap ending in a NUL', program: 'eyes', query: 'VPC_HEAP=1%00',
   message: `VPC_HEAP: a control character (U+0000) in its value 1\\u0000; ${Printable}`, chooser: ['vga', Default]},
  {name: 'an adapter ending in a NUL', program: 'gmouse', query: 'VPC_ADAPTER=vga%00',
   message: `VPC_ADAPTER: a control character (U+0000) in its value vga\\u0000; ${Printable}`,
   chooser: ['vga\\u0000', Default]},
  {name: 'a line break', program: 'tmouse', query: 'VPC_ADAPTER=ega%0Acga',
   message: `VPC_ADAPTER: a control character (U+000A) in its value ega\\u000Acga; ${Printable}`,
   chooser: ['ega\\u000Acga', Default]},
  {name: 'a carriage return', program: 'gmouse', query: 'VPC_MOUSE=none%0D',
   message: `VPC_MOUSE: a control character (U+000D) in its value none\\u000D; ${Printable}`,
   chooser: ['vga', Default]},
  {name: 'a tab', program: 'tmouse', query: 'VPC_TEXT=%0980x25',
   message: `VPC_TEXT: a control character (U+0009) in its value \\u000980x25; ${Printable}`,
   chooser: ['vga', '\\u000980x25']},
  {name: 'a DEL', program: 'eyes', query: 'VPC_WHEEL=none%7F',
   message: `VPC_WHEEL: a control character (U+007F) in its value none\\u007F; ${Printable}`,
   chooser: ['vga', Default]},
  {name: 'a C1 control (next line)', program: 'gmouse', query: 'VPC_ADAPTER=ega%C2%85',
   message: `VPC_ADAPTER: a control character (U+0085) in its value ega\\u0085; ${Printable}`,
   chooser: ['ega\\u0085', Default]}
];

// Addresses the page runs: the chooser shows what runs.
const Chosen = [
  {name: 'vga named', program: 'gmouse', query: 'VPC_ADAPTER=vga', chooser: ['vga', Default]},
  {name: 'an adapter and a text mode', program: 'tmouse', query: 'VPC_ADAPTER=ega&VPC_TEXT=80x43', chooser: ['ega', '80x43']},
  {name: 'other settings beside', program: 'eyes', query: 'VPC_BUTTONS=3&VPC_ADAPTER=cga', chooser: ['cga', Default]}
];

// Settings the program ends on, as the host program does with the same environment.
// Settings the program ends on, in a window of 640x480, as the host program
// does with the same environment; the chooser shows what the address asked
// for, also a value the machine does not take.
const Ends = [
  {name: 'an adapter that does not exist', program: 'gmouse', settings: {VPC_ADAPTER: 'xyz'}, code: 2, chooser: ['xyz', Default]},
  {name: 'trailing text after an adapter', program: 'gmouse', settings: {VPC_ADAPTER: 'vga junk'}, code: 2,
   chooser: ['vga junk', Default]},
  {name: 'a text mode that does not exist', program: 'gmouse', settings: {VPC_TEXT: '132x25'}, code: 2, chooser: ['vga', '132x25']},
  {name: 'a text mode cga cannot show', program: 'tmouse', settings: {VPC_ADAPTER: 'cga', VPC_TEXT: '80x50'}, code: 2,
   chooser: ['cga', '80x50']},
  {name: 'a colour text mode on herc', program: 'tmouse', settings: {VPC_ADAPTER: 'herc', VPC_TEXT: '80x25'}, code: 2,
   chooser: ['herc', '80x25']},
  {name: 'a heap size that is no number', program: 'eyes', settings: {VPC_HEAP: 'abc'}, code: 2, chooser: ['vga', Default]},
  {name: 'a mouse that does not exist', program: 'gmouse', settings: {VPC_MOUSE: 'bogus'}, code: 2, chooser: ['vga', Default]},
  {name: 'four buttons', program: 'tmouse', settings: {VPC_BUTTONS: '4'}, code: 2, chooser: ['vga', Default]},
  {name: 'three buttons and more', program: 'tmouse', settings: {VPC_BUTTONS: '3junk'}, code: 2, chooser: ['vga', Default]},
  {name: 'a wheel neither present nor none', program: 'eyes', settings: {VPC_WHEEL: 'maybe'}, code: 2, chooser: ['vga', Default]},
  // The software cursor's images do not fit: heap overflow at start-up.
  {name: 'a heap too small for the software cursor', program: 'gmouse', settings: {VPC_HEAP: '256'}, code: 203,
   chooser: ['vga', Default]}
];

// [SECTION] Arguments and what the tests need
const [site, hostBin, results, group] = readArguments(['SITE', 'HOST_BIN', 'RESULTS', 'GROUP'],
                                                      'GROUP: gmouse, eyes, tmouse, layout, textlayout, settings or paint');
if (!(group in Screens) && group !== 'settings') refuse(`unknown group '${group}'`);
const {PNG} = browserTools();
const groupPrograms = group in Screens ? Screens[group].map((c) => c.program || group) : ['gmouse', 'eyes', 'tmouse'];
expectFiles(Array.from(new Set(groupPrograms), (program) => [path.join(site, `${program}.html`), path.join(hostBin, program)]).flat(),
            "the site from scripts/web-build, the host's programs");
const out = path.resolve(results, group);
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});

// [SECTION] The host's runs
// The host program with exactly these VPC_ settings and the script's
// lines, in HOST_BIN (where its driver files are): its exit code and its
// output lines (stdout, then stderr).
function runHost(program, settings, lines, name) {
  const script = path.join(out, `${name}.script`);
  fs.writeFileSync(script, lines.join('\n') + '\n');
  return runHostFile(path.join(hostBin, program), settings, script, hostBin);
}

// [SECTION] The screen's pixels and the driver's
// The driver coordinates of a canvas pixel, as the machine maps the pixel
// under the pointer: 640 across (720 in Hercules graphics), a pixel row or
// 8 a text row down.
function driverAt(pixel, c, canvas, graphics) {
  const herc = c.settings.VPC_ADAPTER === 'herc';
  const across = graphics && herc ? 720 : 640;
  const down = graphics ? canvas.height : 8 * TextRows[c.settings.VPC_TEXT || (herc ? 'mono' : '80x25')];
  return {x: Math.trunc(pixel[0] * across / canvas.width), y: Math.trunc(pixel[1] * down / canvas.height)};
}

// Text rows of each VPC_TEXT (the driver counts 8 a row down).
const TextRows = {'80x25': 25, '40x25': 25, '80x43': 43, '80x50': 50, mono: 25};

// [SECTION] Keys: puppeteer's names and the script's
const ScriptKeys = {
  Escape: 'Esc', Enter: 'Enter', Tab: 'Tab', Backspace: 'Backspace', ' ': 'Space',
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right',
  Home: 'Home', End: 'End', PageUp: 'PgUp', PageDown: 'PgDn'
};
function scriptKey(key) {
  const ctrl = /^Control\+Key([A-Z])$/.exec(key);
  if (ctrl) return `Ctrl+${ctrl[1]}`;
  if (key in ScriptKeys) return ScriptKeys[key];
  if (/^[!-~]$/.test(key)) return key;
  throw new Error(`a key the cases cannot name to the script: '${key}'`);
}
async function pressKey(page, key) {
  const ctrl = /^Control\+(Key[A-Z])$/.exec(key);
  if (!ctrl) return page.keyboard.press(key);
  await page.keyboard.down('Control');
  await page.keyboard.press(ctrl[1]);
  await page.keyboard.up('Control');
}

function describeStep(step) {
  if (step.point) return `the pointer moved to page point (${step.point.join(', ')})`;
  if (step.by) return `the locked pointer moved by (${step.by.join(', ')})`;
  if (step.click) return `a ${step.click} click`;
  if (step.key) return `key '${step.key}'`;
  if (step.wheel) return `the wheel turned ${step.wheel}`;
  return 'the start';
}

// [SECTION] The page
function pageAddress(address, program, settings, more = {}) {
  const query = new URLSearchParams(Object.assign({}, settings, more)).toString();
  return `${address}${program}.html${query ? '?' + query : ''}`;
}

// A page of the browser of the viewport's scale (browserFor). At a scale
// other than 1 the browser's own scale stays (deviceScaleFactor 0): the
// page is laid out in device pixels, as on such a display or zoomed; the
// scale puppeteer emulates lays it out in CSS pixels and draws it otherwise.
async function openPage(browser, viewport) {
  const page = await browser.newPage();
  const [width, height, scale = 1] = viewport;
  await page.setViewport({width, height, deviceScaleFactor: scale === 1 ? 1 : 0});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  return {page, errors};
}

// The screen as the page has it: the mode's image size, the device pixels
// a CSS pixel, and where the canvas is laid out, in device pixels: [left,
// top, width, height] (the page's CSS pixels times the scale).
function pageScreen(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen'), area = document.getElementById('area');
    const c = canvas.getBoundingClientRect(), scale = window.devicePixelRatio;
    return {width: canvas.width, height: canvas.height, scale,
            place: [c.left, c.top, c.width, c.height].map((v) => v * scale),
            fullscreen: document.fullscreenElement === area};
  });
}

// The least contrast of the status's text with what is behind it (WCAG's
// ratio of luminances, AA for text).
const LeastContrast = 4.5;

// The bar as the user sees it, the page not scrolled: every control inside
// the window, the status inside it, its whole text shown (nothing cut or
// hidden) and `text` in it, readable on its background. The status's text
// is given.
async function expectBarWhole(page, text) {
  const got = await page.evaluate(() => {
    const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= window.innerWidth && r.bottom <= window.innerHeight &&
                          r.width > 0 && r.height > 0;
    const cut = Array.from(document.querySelectorAll('#bar select, #bar button'))
      .filter((e) => !inside(e.getBoundingClientRect())).map((e) => e.id);
    const status = document.getElementById('status');
    const rgb = (colour) => colour.match(/[0-9.]+/g).map(Number);
    let behind = status;
    while (behind && rgb(getComputedStyle(behind).backgroundColor)[3] === 0) behind = behind.parentElement;
    const r = status.getBoundingClientRect();
    return {cut, text: status.textContent, inside: inside(r), box: [r.left, r.top, r.right, r.bottom],
            overflows: status.scrollWidth > status.clientWidth || status.scrollHeight > status.clientHeight,
            colour: rgb(getComputedStyle(status).color), background: rgb(getComputedStyle(behind).backgroundColor),
            window: [window.innerWidth, window.innerHeight]};
  });
  const luminance = (c) => {
    const [r, g, b] = c.slice(0, 3).map((v) => { v /= 255; return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4); });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(got.colour), luminance(got.background)].sort((a, b) => b - a);
  const contrast = (light + 0.05) / (dark + 0.05);
  const window = got.window.join('x');
  if (got.cut.length) throw new CaseFailure(`expected every control inside the ${window} window, got ${got.cut.join(', ')} outside it`);
  if (!got.inside || got.overflows) {
    throw new CaseFailure(`expected the status whole inside the ${window} window, got it at (${got.box.join(', ')})` +
                          `${got.overflows ? ', its text cut' : ''}: '${got.text}'`);
  }
  if (!got.text.includes(text)) throw new CaseFailure(`expected the status to say '${text}', got '${got.text}'`);
  if (contrast < LeastContrast) {
    throw new CaseFailure(`expected the status's text at a contrast of ${LeastContrast} or more, got ${contrast.toFixed(2)} ` +
                          `(${got.colour.join(',')} on ${got.background.join(',')})`);
  }
}


// A screenshot (device pixels) against the canvas drawn over the case's
// `drawn`, each canvas pixel a whole block of device pixels, with the
// area's black around it to the case's `margins`: the device pixels next
// to the canvas and those at the margins' far edges (where the screenshot
// holds them). Gives the device pixels that differ and the first of them.
function compareDrawn(shot, canvas, c) {
  const [left, top, width, height] = c.drawn, [marginLeft, marginRight, marginTop, marginBottom] = c.margins;
  const blockX = width / canvas.width, blockY = height / canvas.height;
  const x0 = Math.max(left - marginLeft, 0), x1 = Math.min(left + width + marginRight, shot.width);
  const y0 = Math.max(top - marginTop, 0), y1 = Math.min(top + height + marginBottom, shot.height);
  const got = {differing: 0, first: null};
  const rgb = (data, i) => Array.from(data.slice(i, i + 3));
  const differ = (x, y, what) => {
    if (got.differing++ === 0) got.first = {x, y, shot: rgb(shot.data, (y * shot.width + x) * 4), what};
  };
  const black = (x, y) => {
    const i = (y * shot.width + x) * 4;
    if (shot.data[i] || shot.data[i + 1] || shot.data[i + 2]) differ(x, y, 'the letterbox (0,0,0)');
  };
  // The letterbox's columns checked on every row: next to the canvas and the far edges.
  const edges = [left - marginLeft, left - 1, left + width, left + width + marginRight - 1]
    .filter((x) => x >= x0 && x < x1 && (x < left || x >= left + width));
  for (let y = y0; y < y1; y++) {
    const inside = y >= top && y < top + height;
    if (!inside) {
      const wholeRow = y === top - 1 || y === top + height || y === top - marginTop || y === top + height + marginBottom - 1;
      if (wholeRow) for (let x = x0; x < x1; x++) black(x, y);
      else for (const x of edges) black(x, y);
      continue;
    }
    for (const x of edges) black(x, y);
    const py = Math.floor((y - top) / blockY);
    for (let x = Math.max(left, 0); x < Math.min(left + width, shot.width); x++) {
      const px = Math.floor((x - left) / blockX);
      const i = (y * shot.width + x) * 4, k = (py * canvas.width + px) * 4;
      if (shot.data[i] !== canvas.data[k] || shot.data[i + 1] !== canvas.data[k + 1] || shot.data[i + 2] !== canvas.data[k + 2]) {
        differ(x, y, `canvas pixel (${px}, ${py}) ${rgb(canvas.data, k).join(',')}`);
      }
    }
  }
  return got;
}

// Waits until a screenshot of the page shows the canvas drawn as the case
// says: its pixels as they were read just before, no frame coming between.
async function expectDrawn(page, c, tag) {
  let last = null, shot = null, canvas = null;
  const got = await waitFor(async () => {
    canvas = await readCanvas(page);
    shot = PNG.sync.read(await page.screenshot({type: 'png'}));
    const frames = await page.$eval('#screen', (e) => Number(e.dataset.frames));
    if (frames !== canvas.frames) return last ? Object.assign({}, last, {done: false}) : {done: false, differing: -1};
    last = compareDrawn(shot, canvas, c);
    last.done = last.differing === 0;
    return last;
  }, 100);
  if (got.done) return;
  const file = path.join(out, `${tag}-drawn.png`);
  if (shot) fs.writeFileSync(file, PNG.sync.write(shot));
  const [left, top, width, height] = c.drawn;
  throw new CaseFailure(`expected chromium to draw the ${canvas.width}x${canvas.height} canvas over device pixels ` +
                        `(${left}, ${top}) to (${left + width}, ${top + height}), each pixel a block of ` +
                        `${width / canvas.width}x${height / canvas.height}, black around it to margins ` +
                        `${c.margins.join(', ')}, got ` +
                        (got.differing < 0 ? 'a new frame at every look'
                          : `${got.differing} device pixels different, the first at (${got.first.x}, ${got.first.y}): ` +
                            `${got.first.shot.join(',')} where ${got.first.what} belongs`) +
                        `; the screenshot is in ${file}`);
}

// The host's snaps (RGBA) into the page, where the canvas is compared with
// them: sent once, not read back at every look.
async function loadReferences(page, images) {
  await page.evaluate((list) => {
    window.testReferences = list.map((item) => {
      const bytes = atob(item.data), data = new Uint8Array(bytes.length);
      for (let i = 0; i < bytes.length; i++) data[i] = bytes.charCodeAt(i);
      return {width: item.width, height: item.height, data};
    });
  }, images.map((image) => ({width: image.width, height: image.height, data: image.data.toString('base64')})));
}

// The canvas against the snap phases[P] loaded, P the blink phase (tick
// word bits 2 and 3) of the frame it shows: the tick and the pixels are read
// together. Gives the pixels that differ and the first of them.
function compareCanvas(page, phases) {
  return page.evaluate((phases) => {
    const canvas = document.getElementById('screen');
    const tick = Number(canvas.dataset.tick);
    const ref = window.testReferences[phases[(tick >> 2) & 3]];
    const got = {tick, width: canvas.width, height: canvas.height, differing: -1};
    if (canvas.width !== ref.width || canvas.height !== ref.height) return got;
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    got.differing = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] !== ref.data[i] || pixels[i + 1] !== ref.data[i + 1] || pixels[i + 2] !== ref.data[i + 2]) {
        if (got.differing++ === 0) {
          const at = i / 4;
          got.first = {x: at % canvas.width, y: Math.floor(at / canvas.width),
                       page: Array.from(pixels.slice(i, i + 3)), host: Array.from(ref.data.slice(i, i + 3))};
        }
      }
    }
    got.done = got.differing === 0;
    return got;
  }, phases);
}

async function saveCanvas(page, file) {
  const url = await page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// [SECTION] A screen case
// Ticks after each step before the snaps: the programs redraw at most once a
// tick, and eyes one pair a tick.
const Settle = 16;

// The host script's lines for the steps, each followed by its snaps: one, or
// in text modes one for each blink phase. Gives the lines and the checks:
// each step with its snap files and, for each phase (tick bits 2 and 3),
// the index of its file.
function hostScript(c, steps, tag, graphics) {
  const lines = [], checks = [];
  let tick = 1;           // the host's tick word: 1 at the start, up one a tick
  let pointer = null;     // the page pointer's driver coordinates
  const snap = (step, number) => {
    lines.push(`ticks ${Settle}`);
    tick += Settle;
    const phases = [0, 0, 0, 0], files = [];
    for (let k = 0; k < (graphics ? 1 : 4); k++) {
      if (k > 0) { lines.push('ticks 4'); tick += 4; }
      const file = path.join(out, `${tag}-${number}-${k}.png`);
      lines.push(`snap ${file}`);
      files.push(file);
      phases[(tick >> 2) & 3] = k;
    }
    checks.push({step, files, phases: graphics ? [0, 0, 0, 0] : phases});
  };
  steps.forEach((step, i) => {
    if (step.driver) {
      pointer = step.driver;
      lines.push(`mouse ${pointer.x} ${pointer.y}`);
    } else if (step.click) {
      // A click is where the page's pointer is, as in the window: after a
      // key moved the driver's pointer, the click puts it back there.
      if (!pointer) throw new Error(`${c.name}: a click before the pointer was moved onto the screen`);
      lines.push(`mouse ${pointer.x} ${pointer.y}`, `down ${step.click}`, 'ticks 1', `up ${step.click}`);
      tick += 1;
    } else if (step.key) {
      lines.push(`key ${scriptKey(step.key)}`);
    } else if (step.wheel) {
      lines.push(`wheel ${step.wheel}`);
    }
    snap(step, i);
  });
  lines.push(`key ${scriptKey(c.end)}`);
  return {lines, checks};
}

// The host's run of a script of hostScript's, with its snaps read.
function runSteps(program, c, script, tag) {
  const host = runHost(program, c.settings, script.lines, tag);
  if (host.code !== 0) {
    throw new CaseFailure(`expected the host's ${program} to run the steps and end with 0, got ${host.code}: ` +
                          `${host.output.join(' / ')} (${path.join(out, tag + '.script')})`);
  }
  for (const check of script.checks) check.images = check.files.map((file) => PNG.sync.read(fs.readFileSync(file)));
  return host;
}

// Waits until the canvas equals the check's snap for the blink phase of the
// tick its frame shows.
async function expectScreen(page, check, tag) {
  // The phases' snaps that are alike go to the page once.
  const images = [], phases = check.phases.map((k) => {
    const found = images.findIndex((image) => image.data.equals(check.images[k].data));
    return found >= 0 ? found : images.push(check.images[k]) - 1;
  });
  await loadReferences(page, images);
  const got = await waitFor(() => compareCanvas(page, phases));
  if (got.done) return;
  const shown = path.join(out, `${tag}-page.png`);
  await saveCanvas(page, shown);
  const step = check.step;
  const where = step.driver ? ` (over canvas pixel ${step.pixel.join(', ')}: driver ${step.driver.x}, ${step.driver.y})` : '';
  const what = got.differing < 0
    ? `a ${got.width}x${got.height} canvas, expected ${images[0].width}x${images[0].height}`
    : `${got.differing} pixels different, the first at (${got.first.x}, ${got.first.y}): ` +
      `page ${got.first.page.join(',')}, host ${got.first.host.join(',')}`;
  throw new CaseFailure(`after ${describeStep(step)}${where}: expected the canvas to equal the host's snap ` +
                        `${check.files[check.phases[(got.tick >> 2) & 3]]} (page tick ${got.tick}), got ${what}; ` +
                        `the canvas is in ${shown}`);
}

// The page first shows the program's start as the host does; then, its
// mode set (and full screen, where the case asks), the canvas pixels under
// the pointer's places can be worked out from where chromium draws it, for
// the host's run of all steps; then the page takes the steps one by one.
async function screenCase(browserAt, address, program, c, index) {
  const tag = `${program}-${index}`;
  const graphics = program !== 'tmouse';
  // The start alone first: the page shows it once the program has set its mode.
  const start = hostScript(c, [{}], `${tag}-start`, graphics);
  runSteps(program, c, start, `${tag}-start`);
  const {page, errors} = await openPage(await browserAt(c.viewport[2] || 1), c.viewport);
  try {
    await page.goto(pageAddress(address, program, c.settings, c.query));
    const started = await waitFor(async () => {
      const s = await pageState(page);
      return s.state !== 'loading' ? s : null;
    });
    if (!started || started.state !== 'running') {
      throw new CaseFailure(`expected the page to run ${program} within ${Patience} s, got state ` +
                            `${started ? `'${started.state}': ${started.message}` : "'loading'"}`);
    }
    await expectScreen(page, start.checks[0], `${tag}-start`);
    await expectBarWhole(page, `${program} is running`);

    if (c.fullscreen) {
      // A real click on the page's button: full screen wants a user's gesture.
      await page.click('#fullscreen');
      const full = await waitFor(async () => (await pageScreen(page)).fullscreen || {done: false});
      if (full !== true) throw new CaseFailure("expected the page's Full screen to give the area the whole display, got no full screen");
    }

    // The canvas must be laid out where the case says, in whole device
    // pixels (the area may still change once, as the status line changes
    // its text). Within 1/64 of a device pixel a place is on it (floating
    // point: 1.1 device pixels a CSS pixel).
    const scale = c.viewport[2] || 1;
    const screen = await waitFor(async () => {
      const s = await pageScreen(page);
      s.done = s.place.every((v, i) => Math.abs(v - c.drawn[i]) < 1 / 64);
      return s;
    });
    if (Math.abs(screen.scale - scale) > 1e-6) {
      throw new CaseFailure(`expected ${scale} device pixels a CSS pixel, got devicePixelRatio ${screen.scale}`);
    }
    if (!screen.done) {
      const place = (r) => `(${r[0]}, ${r[1]}) ${r[2]}x${r[3]}`;
      const near = (v) => Math.abs(v - Math.round(v)) < 1 / 64 ? Math.round(v) : Number(v.toFixed(3));
      throw new CaseFailure(`expected the ${screen.width}x${screen.height} canvas at device pixels ${place(c.drawn)}, ` +
                            `got ${place(screen.place.map(near))}`);
    }
    if (c.drawn[2] % screen.width || c.drawn[3] % screen.height) {
      throw new Error(`${c.name}: drawn ${c.drawn.join(', ')} is no whole block of device pixels a pixel of ` +
                      `the ${screen.width}x${screen.height} canvas`);
    }
    // That is where the screenshot shows it.
    await expectDrawn(page, c, `${tag}-start`);
    // Its changes go out without a frame of the whole page: a text screen's
    // blinking cursor left alone costs the page that much less (web-bench).
    const desynchronized = await page.$eval('#screen', (e) => e.getContext('2d').getContextAttributes().desynchronized);
    if (desynchronized !== true) throw new CaseFailure(`expected the canvas desynchronized, got desynchronized ${desynchronized}`);

    // Each pointer step's canvas pixel as driver coordinates, for the
    // host's script.
    let at = null;   // the page point of the mouse
    const steps = c.steps.map((step) => {
      if (!step.pixel) return step;
      if (step.point) {
        // A move that stays makes no pointer event to wait for.
        if (at && at[0] === step.point[0] && at[1] === step.point[1]) {
          throw new Error(`${c.name}: ${describeStep(step)} stays at page point (${step.point.join(', ')})`);
        }
        at = step.point;
      }
      return Object.assign({driver: driverAt(step.pixel, c, screen, graphics)}, step);
    });
    // From the start again: what the program showed before the steps stays
    // (gmouse's status box only grows).
    const script = hostScript(c, [{}].concat(steps), tag, graphics);
    const host = runSteps(program, c, script, tag);
    // Each step shows on the host's screen (but those marked the same), so
    // that the page showing it means something.
    script.checks.forEach((check, n) => {
      if (n === 0) return;
      const before = script.checks[n - 1];
      const changed = !check.images[check.phases[0]].data.equals(before.images[before.phases[0]].data);
      if (changed === Boolean(check.step.same)) {
        throw new CaseFailure(`${describeStep(check.step)}: expected the host's snap ${changed ? 'to stay as' : 'to differ from'} ` +
                              `the one before (${before.files[before.phases[0]]}), got ${changed ? 'another' : 'the same'}`);
      }
    });

    // The page listens as the frontend does, to tell a wrong place of the
    // test's pointer from a wrong mapping of the frontend's (locked, the
    // event's place stays where the lock began: only the event counts).
    await page.evaluate(() => {
      const area = document.getElementById('area');
      area.addEventListener('pointermove', (e) => {
        window.testPointer = document.pointerLockElement === area ? 'locked' : [e.clientX, e.clientY];
      });
    });
    let mouse = null;   // where puppeteer's mouse is in the page
    for (const [n, check] of script.checks.entries()) {
      if (n === 0) continue;   // the start, shown already
      const step = check.step;
      if (step.by) {
        mouse = [mouse[0] + step.by[0], mouse[1] + step.by[1]];
        await page.mouse.move(mouse[0], mouse[1]);
        const seen = await waitFor(() => page.evaluate(() => window.testPointer || null));
        if (seen !== 'locked') {
          throw new CaseFailure(`${describeStep(step)}: expected a pointer event with the pointer locked, got ` +
                                `${seen ? `one at (${seen.join(', ')}), not locked` : 'none'}`);
        }
        await page.evaluate(() => { window.testPointer = null; });
      } else if (step.point) {
        mouse = step.point;
        await page.mouse.move(mouse[0], mouse[1]);
        const seen = await waitFor(() => page.evaluate(() => window.testPointer || null));
        // Chromium's float may put the point a hair off (1.1 device pixels a CSS pixel).
        const off = (a, b) => Math.abs(a - b) > 1e-3;
        if (!Array.isArray(seen) || off(seen[0], mouse[0]) || off(seen[1], mouse[1])) {
          throw new CaseFailure(`${describeStep(step)}: expected the pointer at page point (${mouse.join(', ')}), ` +
                                `got ${seen ? `(${seen.join(', ')})` : 'no pointer event'}`);
        }
        await page.evaluate(() => { window.testPointer = null; });
      } else if (step.click) {
        await page.mouse.down({button: step.click});
        await page.mouse.up({button: step.click});
      } else if (step.key) {
        await pressKey(page, step.key);
      } else if (step.wheel) {
        await page.mouse.wheel({deltaY: step.wheel * 100});
      }
      await expectScreen(page, check, `${tag}-${n}`);
    }

    await pressKey(page, c.end);
    const ended = await waitFor(async () => {
      const s = await pageState(page);
      return s.state === 'ended' ? s : {done: false, state: s.state};
    });
    if (ended.state !== 'ended') {
      throw new CaseFailure(`key '${c.end}': expected ${program} to end within ${Patience} s, got state '${ended.state}'`);
    }
    if (ended.exitCode !== host.code || JSON.stringify(ended.output) !== JSON.stringify(host.output)) {
      throw new CaseFailure(`key '${c.end}': expected exit code ${host.code} and output ${JSON.stringify(host.output)} ` +
                            `(the host's), got ${ended.exitCode} and ${JSON.stringify(ended.output)}`);
    }
    if (!c.fullscreen) await expectBarWhole(page, `${program} ended with exit code ${host.code}`);
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

// [SECTION] The settings cases
// What the chooser shows for the adapter and the text mode; null for none.
function chooserShown(page) {
  return page.evaluate(() => ['adapter', 'text'].map((id) => {
    const select = document.getElementById(id);
    return select.selectedIndex < 0 ? null : select.options[select.selectedIndex].text;
  }));
}

async function expectChooser(page, want) {
  const got = await chooserShown(page);
  if (JSON.stringify(got) !== JSON.stringify(want)) {
    throw new CaseFailure(`expected the chooser to show ${JSON.stringify(want)}, got ${JSON.stringify(got)}`);
  }
}

async function refusedCase(browser, address, c) {
  const {page, errors} = await openPage(browser, [640, 480]);
  const requested = [];
  page.on('request', (r) => requested.push(new URL(r.url()).pathname));
  try {
    await page.goto(`${address}${c.program}.html?${c.query}`);
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state === 'ended' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'ended') throw new CaseFailure(`expected the page to stop, got state '${s.state}'`);
    if (s.exitCode !== null || s.message !== c.message) {
      throw new CaseFailure(`expected no exit code and the message '${c.message}', got ${s.exitCode} and '${s.message}'`);
    }
    await expectBarWhole(page, `${c.program} stopped: ${c.message}`);
    await expectChooser(page, c.chooser);
    // The program never started: its code was not even asked for.
    const program = requested.filter((p) => p === `/${c.program}.js` || p === `/${c.program}.wasm`);
    if (program.length) throw new CaseFailure(`expected no request of the program, got ${program.join(', ')}`);
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

// A page that runs shows in its chooser what runs.
async function chosenCase(browser, address, c) {
  const {page, errors} = await openPage(browser, [800, 600]);
  try {
    await page.goto(`${address}${c.program}.html?${c.query}`);
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state !== 'loading' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'running') throw new CaseFailure(`expected ${c.program} to run, got state '${s.state}': ${s.message}`);
    await expectChooser(page, c.chooser);
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

async function endCase(browser, address, c, index) {
  const host = runHost(c.program, c.settings, ['passes 100', 'key Esc'], `settings-${index}`);
  if (host.code !== c.code || host.output.length === 0) {
    throw new CaseFailure(`expected the host's ${c.program} to end with ${c.code} and a message, got ${host.code}: ` +
                          `${JSON.stringify(host.output)}`);
  }
  const {page, errors} = await openPage(browser, [640, 480]);
  try {
    await page.goto(pageAddress(address, c.program, c.settings));
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state === 'ended' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'ended') throw new CaseFailure(`expected ${c.program} to end, got state '${s.state}'`);
    const message = host.output[host.output.length - 1];
    if (s.exitCode !== host.code || s.message !== message || JSON.stringify(s.output) !== JSON.stringify(host.output)) {
      throw new CaseFailure(`expected exit code ${host.code} and output ${JSON.stringify(host.output)} (the host's), ` +
                            `got ${s.exitCode} and ${JSON.stringify(s.output)}`);
    }
    await expectBarWhole(page, `${c.program} ended with exit code ${host.code}`);
    await expectChooser(page, c.chooser);
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

// An error thrown by another script of the page is no fault of the
// program: it goes on running and drawing.
async function strayErrorCase(browser, address) {
  const {page, errors} = await openPage(browser, [800, 600]);
  try {
    await page.goto(pageAddress(address, 'eyes', {}));
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state === 'running' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'running') throw new CaseFailure(`expected eyes to run, got state '${s.state}'`);
    await page.addScriptTag({content: "setTimeout(function() { throw new Error('a stray error'); }, 0);"});
    await waitFor(() => errors.length > 0 || {done: false});
    if (!errors.some((e) => e.includes('a stray error'))) {
      throw new CaseFailure(`expected the stray error to reach the page, got: ${errors.join(' / ') || 'none'}`);
    }
    const frames = await page.$eval('#screen', (c) => Number(c.dataset.frames));
    const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    await page.mouse.move(box[0] + box[2] * 0.1, box[1] + box[3] * 0.1);
    const after = await waitFor(async () => {
      const now = await page.evaluate(() => ({state: window.mouselibPage.state, frames: Number(document.getElementById('screen').dataset.frames)}));
      return now.frames > frames ? now : {done: false, state: now.state, frames: now.frames};
    });
    if (after.state !== 'running' || !(after.frames > frames)) {
      throw new CaseFailure(`expected eyes still running and drawing after the stray error, got state '${after.state}' ` +
                            `and ${after.frames - frames} frames after a pointer move`);
    }
  } finally {
    await page.close();
  }
}

// A hidden page runs nothing: no timer and no message of the program's
// while it is hidden, so no CPU; shown again, it goes on where it was. The
// page's visibility is the test's own (headless chromium shows every page),
// through document.hidden and the visibilitychange event the page listens to.
async function hiddenCase(browser, address) {
  const {page, errors} = await openPage(browser, [800, 600]);
  try {
    await page.evaluateOnNewDocument(() => {
      window.testHidden = false;
      Object.defineProperty(document, 'hidden', {get: () => window.testHidden});
      window.testWakes = 0;
      const later = window.setTimeout;
      window.setTimeout = function() { window.testWakes++; return later.apply(this, arguments); };
      const post = MessagePort.prototype.postMessage;
      MessagePort.prototype.postMessage = function() { window.testWakes++; return post.apply(this, arguments); };
    });
    await page.goto(pageAddress(address, 'eyes', {}));
    const s = await waitFor(async () => {
      const state = await pageState(page);
      return state.state === 'running' ? state : {done: false, state: state.state};
    });
    if (s.state !== 'running') throw new CaseFailure(`expected eyes to run, got state '${s.state}'`);
    await sleep(300);
    const shown = await page.evaluate(() => window.testWakes);
    if (shown === 0) throw new CaseFailure('expected a shown page to wake for the ticks, got no timer at all in 0.3 s');
    await page.evaluate(() => { window.testHidden = true; document.dispatchEvent(new Event('visibilitychange')); });
    await sleep(300);   // a rest or turn that began while shown ends in this time
    const before = await page.evaluate(() => window.testWakes);
    await sleep(1000);
    const hidden = (await page.evaluate(() => window.testWakes)) - before;
    if (hidden !== 0) throw new CaseFailure(`expected no timer or message while the page is hidden, got ${hidden} in 1 s`);
    const frames = await page.$eval('#screen', (c) => Number(c.dataset.frames));
    await page.evaluate(() => { window.testHidden = false; document.dispatchEvent(new Event('visibilitychange')); });
    const box = await page.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; });
    await page.mouse.move(box[0] + box[2] * 0.9, box[1] + box[3] * 0.9);
    const after = await waitFor(async () => {
      const now = await page.$eval('#screen', (c) => Number(c.dataset.frames));
      return now > frames ? {now} : {done: false, now};
    });
    if (!(after.now > frames)) throw new CaseFailure('expected eyes to draw again once the page shows, got no frame');
    if (errors.length) throw new CaseFailure(`expected no page error, got: ${errors.join(' / ')}`);
  } finally {
    await page.close();
  }
}

// [SECTION] The run
runTest(() => browseSite(site, ({address, browser, browserAt}) => runCases(group === 'settings'
  ? Refused.map((c) => ({name: `${c.program}.html?${c.query}: ${c.name}`, run: () => refusedCase(browser, address, c)}))
      .concat(Chosen.map((c) => ({name: `${c.program}.html?${c.query}: ${c.name}`, run: () => chosenCase(browser, address, c)})))
      .concat(Ends.map((c, i) => ({name: `${c.program} with ${new URLSearchParams(c.settings)}: ${c.name}`,
                                   run: () => endCase(browser, address, c, i)})))
      .concat([{name: 'eyes after an error of another script of the page', run: () => strayErrorCase(browser, address)},
               {name: 'eyes in a hidden page', run: () => hiddenCase(browser, address)}])
  : Screens[group].map((c, i) => ({name: c.name, run: () => screenCase(browserAt, address, c.program || group, c, i)})))),
        `the host's scripts and snaps are in ${out}`);

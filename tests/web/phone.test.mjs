// The web build played as a phone plays it, in Debian's Chromium held upright (390 x 844, device
// pixel ratio 3, touch): the consent screen drawn, the first visit's way through the splash,
// the calendar and the menu to the tutorial, won by touch with a thumb on the joystick and
// another finger on the punch button; then a second visit that remembers it all, and one with
// no network at all. Each step's screenshot is kept in build/web-test/.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';

import {fingers, launch, look, openGame, phone, query, serve, shown, tap, waitFor} from './harness.mjs';
import {paths, scenes} from './names.mjs';

let server, browser, context;
/// What the first visit left in the store, for the second to find.
let firstVisit;

before(async () => {
  server = await serve();
  browser = await launch();
  context = await browser.newContext(phone);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

/// Within `tolerance` of an "#rrggbb" colour on every channel.
function near(pixel, hex, tolerance = 40) {
  const want = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return [pixel.r, pixel.g, pixel.b].every((v, i) => Math.abs(v - want[i]) <= tolerance);
}

function middle(rect) {
  return {x: rect.x + rect.width / 2, y: rect.y + rect.height / 2};
}

/// The tutorial's fight: the thumb steers at the rival, and once it is in reach (the stick only
/// touched, to face it) another finger punches, until the rival is down.
async function fightTheTutorialRival(page) {
  const stick = middle(await shown(page, 'Joystick'));
  const punch = middle(await shown(page, 'PunchBtn'));
  const rival = paths.kTutorialRival;
  const f = await fingers(page);
  try {
    for (const end = Date.now() + 120000; Date.now() < end;) {
      const a = await query(page, {objects: ['tag:Player', rival, paths.kTutorialNextScene]});
      if (a.objects[paths.kTutorialNextScene]?.active) return;
      const me = a.objects['tag:Player'][0];
      assert.ok(me, 'the player is still in the fight');
      const dx = a.objects[rival].position[0] - me.position[0];
      const dz = a.objects[rival].position[2] - me.position[2];
      const distance = Math.hypot(dx, dz);
      const inReach = distance < 3.2;
      // Up the screen is ahead in the world (+z), right is +x; a light touch only turns.
      const push = inReach ? 14 : 60;
      const x = stick.x + (push * dx) / distance, y = stick.y - (push * dz) / distance;
      if (f.held(0)) await f.move(0, x, y);
      else await f.down(0, x, y);
      if (inReach) {
        await f.down(1, punch.x, punch.y);
        await page.waitForTimeout(40);
        await f.up(1);
        await page.waitForTimeout(300);
      }
      await page.waitForTimeout(60);
    }
    assert.fail('the tutorial rival is still up after two minutes');
  } finally {
    await f.close();
  }
}

test('a first visit: the consent screen, the menu and the tutorial won by touch', {timeout: 240000}, async () => {
  const {page, errors} = await openGame(context, server.url);

  // The consent screen, drawn: the sky, its cream card and the green Accept.
  const accept = await shown(page, paths.kConsentAccept);
  const card = await shown(page, paths.kConsentScreen + '/Card');
  const consent = await look(page, '01-consent');
  assert.ok(near(consent.at(card.x + 12, card.y + card.height / 2), '#fff8e1'), 'the card is cream');
  assert.ok(near(consent.at(accept.x + 12, accept.y + accept.height / 2), '#43a047', 60), 'Accept is green');
  const sky = consent.at(5, 5);
  assert.ok(sky.b > sky.r + 40, `the sky is blue (${JSON.stringify(sky)})`);

  // The privacy policy opens in a tab of its own; the game's page stays.
  // (The address is the settings' privacy_policy; this machine has no network to show it.)
  const [policy, asked] = await Promise.all([
    context.waitForEvent('page'),
    context.waitForEvent('request', {predicate: (r) => r.url().includes('privacy')}),
    tap(page, 'PrivacyBtn'),
  ]);
  assert.equal(asked.frame().page(), policy, 'asked for in the new tab');
  await policy.close();

  await tap(page, paths.kConsentAccept);
  // Sound comes with the first tap: browsers keep a page's audio suspended until one.
  await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running',
                             null, {timeout: 10000});
  await waitFor(page, {}, (a) => a.scene.index === scenes.kMenuScene, {timeout: 40000, what: 'the menu after the splash'});
  // The first day's reward waits in the calendar.
  await tap(page, paths.kCalendarClaim);
  await tap(page, paths.kCalendarConfirmationOk);
  await look(page, '02-menu');
  await tap(page, 'PlayBtn');
  await tap(page, 'SelectBtn');
  await tap(page, 'JungleLevel1');

  // A new player's first level is the tutorial: a drag on the joystick, Next, the punch.
  await waitFor(page, {}, (a) => a.scene.index === scenes.kTutorialScene, {timeout: 40000, what: 'the tutorial'});
  const stick = middle(await shown(page, 'Joystick'));
  await shown(page, paths.kJoystickFinger);
  await look(page, '03-tutorial');
  const thumb = await fingers(page);
  await thumb.down(0, stick.x, stick.y);
  for (const dy of [20, 40, 60, 60]) {
    await page.waitForTimeout(120);
    await thumb.move(0, stick.x, stick.y - dy);
  }
  await thumb.close();
  await tap(page, paths.kNextLesson, {timeout: 20000});
  await tap(page, 'PunchBtn', {timeout: 20000});
  await fightTheTutorialRival(page);
  await look(page, '04-tutorial-won');

  await tap(page, 'ContinueTutorialBtn');
  const jungle = await waitFor(page, {}, (a) => a.scene.index === scenes.kJungleScene, {timeout: 40000, what: 'the jungle'});
  await look(page, '05-jungle');
  assert.equal(jungle.prefs.UserConsent, 1);
  assert.ok(jungle.prefs.TotalCoins > 0, `the day's reward is kept (${jungle.prefs.TotalCoins} coins)`);
  assert.equal(jungle.prefs.TutorialComplete, 1, 'the tutorial is done: the jungle is open');
  firstVisit = jungle.prefs;
  assert.deepEqual(errors, [], 'nothing went wrong on the console');
  await page.close();
});

test('a second visit: no consent screen, and the coins, the reward taken and the tutorial done still there', {timeout: 120000}, async () => {
  const {page, errors} = await openGame(context, server.url);
  const start = await waitFor(page, {objects: [paths.kSplash, paths.kConsentScreen]},
                              (a) => a.objects[paths.kSplash]?.active, {what: 'the splash'});
  assert.notEqual(start.objects[paths.kConsentScreen]?.active, true, 'consent is not asked again');
  assert.ok(firstVisit, 'the first visit got through');
  for (const key of ['UserConsent', 'TotalCoins', 'TutorialComplete', 'UnlockedLevels', 'LastReward'])
    assert.equal(start.prefs[key], firstVisit[key], `${key} is what the first visit left`);
  await look(page, '06-second-visit');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the back gesture and Escape go back a screen, a turn lays the screen out again, and a hidden page pauses a level',
     {timeout: 120000}, async () => {
  const {page, errors} = await openGame(context, server.url);
  await waitFor(page, {}, (a) => a.scene.index === scenes.kMenuScene, {timeout: 40000, what: 'the menu'});
  const closed = (how) => waitFor(page, {objects: [paths.kCalendar]}, (a) => !a.objects[paths.kCalendar]?.active,
                                  {what: `the calendar closed by ${how}`});
  await tap(page, 'DailyRewardBtn');
  await shown(page, paths.kCalendar);
  await page.goBack();
  await closed('the back gesture');
  assert.equal(await page.evaluate(() => location.href), server.url, 'the page itself stays');
  await tap(page, 'DailyRewardBtn');
  await shown(page, paths.kCalendar);
  await page.keyboard.press('Escape');
  await closed('Escape');

  // Turned on its side: the screens stand in a 9:16 strip in the middle; turned back, they
  // fill the width again.
  await page.setViewportSize({width: 844, height: 390});
  await waitFor(page, {objects: ['PlayBtn']}, (a) => {
    const r = a.objects.PlayBtn?.screen;
    return r && r.x > (844 - 390 * 9 / 16) / 2 && r.x + r.width < (844 + 390 * 9 / 16) / 2;
  }, {what: 'Play inside the middle strip of a landscape screen'});
  await look(page, '07-landscape');
  await page.setViewportSize(phone.viewport);
  await waitFor(page, {objects: ['PlayBtn']}, (a) => a.objects.PlayBtn?.screen.width > 390 / 2,
                {what: 'Play as wide as in portrait again'});
  await page.waitForTimeout(300);  // the turn's last frames drawn

  // The page hidden (another tab, the home screen) is the app in the background: a level in
  // play pauses.
  await tap(page, 'LevelsBtn');
  await tap(page, 'JungleLevel1');
  await waitFor(page, {}, (a) => a.scene.index === scenes.kJungleScene, {timeout: 40000, what: 'the jungle'});
  await page.waitForTimeout(2000);
  // What the browser says of a page sent behind another tab; the frames go on in headless
  // Chromium, so the pause can be seen.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
    Object.defineProperty(document, 'hidden', {value: true, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await shown(page, paths.kPausePanel, {what: 'the pause panel'});
  // Back in front, the level waits on its pause panel for the player.
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});
    Object.defineProperty(document, 'hidden', {value: false, configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForTimeout(500);
  await shown(page, paths.kPausePanel, {what: 'the pause panel after coming back'});
  await look(page, '08-paused');
  assert.deepEqual(errors, []);
  await page.close();
});

test('Quit ends the run, and the page says how to play again', {timeout: 120000}, async () => {
  const {page, errors} = await openGame(context, server.url);
  await waitFor(page, {}, (a) => a.scene.index === scenes.kMenuScene, {timeout: 40000, what: 'the menu'});
  await tap(page, 'QuitBtn');
  await page.waitForFunction(() => document.body.classList.contains('stopped'), null, {timeout: 10000});
  const said = await page.evaluate(() => document.getElementById('status').textContent);
  assert.match(said, /Reload the page to play again/);
  await look(page, '09-quit');
  assert.deepEqual(errors, []);
  await page.close();
});

test('with no network: the game still starts from what the browser kept', {timeout: 120000}, async () => {
  const {page} = await openGame(context, server.url);
  // The service worker has every file once it is in charge of the page.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, {once: true}));
  });
  await context.setOffline(true);
  try {
    await page.reload();
    // The first screen drawn: the splash of a player who said yes (the consent screen where
    // the browser keeps no saved progress).
    await waitFor(page, {objects: [paths.kSplash, paths.kConsentScreen]},
                  (a) => a.objects[paths.kSplash]?.active || a.objects[paths.kConsentScreen]?.active,
                  {what: 'the first screen offline'});
    await look(page, '10-offline');
  } finally {
    await context.setOffline(false);
  }
  await page.close();
});

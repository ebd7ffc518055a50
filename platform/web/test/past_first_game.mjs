// A player past the guided first game, who agreed to the notice of the
// first start and has claimed today's daily bonus: a fresh page would
// otherwise open on the notice, the guide (whose blinking finger and set
// columns the checks are not about) or the bonus. Given to a browser
// context as its init script; keys already in the store are kept.
export const PAST_FIRST_GAME = () => {
  try {
    if (localStorage.getItem('citybricks.STAGE_LAUNCH_COUNTER_KEY') === null)
      localStorage.setItem('citybricks.STAGE_LAUNCH_COUNTER_KEY', 's:1');
    if (localStorage.getItem('citybricks.LaunchTime') === null) {
      const d = new Date(), two = (n) => String(n).padStart(2, '0');
      localStorage.setItem('citybricks.LaunchTime', `s:${d.getFullYear()}/${two(d.getMonth() + 1)}/${two(d.getDate())} ` +
        `${two(d.getHours())}:${two(d.getMinutes())}:${two(d.getSeconds())}`);
    }
    if (localStorage.getItem('citybricks.NOTICE_POPUP_KEY') === null)
      localStorage.setItem('citybricks.NOTICE_POPUP_KEY', 'i:1');
  } catch (e) { /* storage refused: the page plays without it */ }
};

// A device past the guided first game, with the notice agreed to and its
// last daily bonus long ago: the bonus opens at once and schedules the reminder.
export const BONUS_DUE = () => {
  try {
    localStorage.setItem('citybricks.STAGE_LAUNCH_COUNTER_KEY', 's:1');
    localStorage.setItem('citybricks.NOTICE_POPUP_KEY', 'i:1');
    localStorage.setItem('citybricks.LaunchTime', 's:2001/01/01 00:00:01');
  } catch (e) { /* a frame without storage */ }
};

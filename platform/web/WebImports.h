#pragma once
// Functions the page provides to the game (js/library_citybricks.js). Only
// the web platform includes this.
#include <cstdint>

extern "C" {
// Strings the renderer refers to by number.
void cbjs_string(int id, const char* utf8);
void cbjs_strings_reset();

// Sound.
void cbjs_sound(const char* clip, float volume);
void cbjs_music(const char* clip, int loop);
void cbjs_music_stop();
void cbjs_music_mute(int muted);

// Vibration, wall clock, links, console.
void cbjs_vibrate(int ms);
void cbjs_now(int* out6);  // year, month, day, hour, minute, second (local)
void cbjs_open_url(const char* url);
void cbjs_warn(const char* text);

// What stays in the browser: the latest analytics events, and the last
// uncaught error (taken once: the page forgets it as it answers).
void cbjs_keep_event(const char* line);
const char* cbjs_take_crash();

// Notifications: 1 allowed, 0 not asked yet, -1 refused or none in this
// browser; ask the player (the answer comes back through cb_notify_allowed);
// the one reminder, shown if it comes due while the page is in the
// background (seconds < 0: none).
int cbjs_notify_state();
void cbjs_notify_ask();
void cbjs_notify_set(const char* title, const char* text, double seconds);

// localStorage. Load: the number of entries under the prefix, or -1 when the
// storage cannot be read; then each entry by index (the strings are the
// page's until the next call). Commit: begin, sets and erases, then end,
// which applies them all or none and answers 1 when they landed.
int cbjs_store_open(const char* prefix);
const char* cbjs_store_key(int i);
const char* cbjs_store_value(int i);
void cbjs_store_begin();
void cbjs_store_set(const char* key, const char* value);
void cbjs_store_erase(const char* key);
int cbjs_store_end();
}

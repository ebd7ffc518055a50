// What the game imports from the page. Each function only forwards to the
// page runtime (runtime.js, loaded ahead of the module as Module.cbweb).
mergeInto(LibraryManager.library, {
  cbjs_string: function (id, ptr) { Module['cbweb'].defineString(id, UTF8ToString(ptr)); },
  cbjs_strings_reset: function () { Module['cbweb'].resetStrings(); },

  cbjs_sound: function (clip, volume) { Module['cbweb'].audio.playOnce(UTF8ToString(clip), volume); },
  cbjs_music: function (clip, loop) { Module['cbweb'].audio.playMusic(UTF8ToString(clip), loop !== 0); },
  cbjs_music_stop: function () { Module['cbweb'].audio.stopMusic(); },
  cbjs_music_mute: function (muted) { Module['cbweb'].audio.setMusicMuted(muted !== 0); },

  cbjs_vibrate: function (ms) { Module['cbweb'].vibrate(ms); },
  cbjs_now: function (out) {
    var d = new Date();
    var v = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
    for (var i = 0; i < 6; i++) HEAP32[(out >> 2) + i] = v[i];
  },
  cbjs_open_url: function (url) { Module['cbweb'].openUrl(UTF8ToString(url)); },
  cbjs_warn: function (text) { console.warn(UTF8ToString(text)); },
  cbjs_keep_event: function (line) { Module['cbweb'].logs.keepEvent(UTF8ToString(line)); },
  cbjs_notify_state: function () { return Module['cbweb'].reminder.state(); },
  cbjs_notify_ask: function () { Module['cbweb'].reminder.ask(); },
  cbjs_notify_set: function (title, text, seconds) {
    Module['cbweb'].reminder.set(UTF8ToString(title), UTF8ToString(text), seconds);
  },
  cbjs_take_crash: function () { return Module['cbweb'].store.scratch(Module['cbweb'].logs.takeCrash()); },

  cbjs_store_open: function (prefix) { return Module['cbweb'].store.open(UTF8ToString(prefix)); },
  cbjs_store_key: function (i) { return Module['cbweb'].store.scratch(Module['cbweb'].store.key(i)); },
  cbjs_store_value: function (i) { return Module['cbweb'].store.scratch(Module['cbweb'].store.value(i)); },
  cbjs_store_begin: function () { Module['cbweb'].store.begin(); },
  cbjs_store_set: function (key, value) { Module['cbweb'].store.set(UTF8ToString(key), UTF8ToString(value)); },
  cbjs_store_erase: function (key) { Module['cbweb'].store.erase(UTF8ToString(key)); },
  cbjs_store_end: function () { return Module['cbweb'].store.end(); },
});

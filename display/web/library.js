// The page's side of the browser platform (display/web_platform.cpp): each
// function hands over to Module.page, the object the page passes in when it
// makes a program instance (display/web/page.js). presentFrame, sleepMs and
// messageBox wait here: asyncify unwinds the program and resumes it when
// the page calls back.
mergeInto(LibraryManager.library, {
  qv_page_open: function(width, height) {
    return Module.page.open(width, height) ? 1 : 0;
  },
  qv_page_present: function(rgba, width, height) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, wakeUp);
    });
  },
  qv_page_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      setTimeout(wakeUp, ms);
    });
  },
  qv_page_clock: function() {
    return performance.now() / 1000;
  },
  qv_page_close: function() {
    Module.page.close();
  },
  qv_page_hide_pointer: function() {
    Module.page.hidePointer();
  },
  qv_page_audio_open: function(handle, rate, errorText, errorCapacity) {
    var error = Module.page.audioOpen(handle, rate);
    if (error === null) return 1;
    stringToUTF8(error, errorText, errorCapacity);
    return 0;
  },
  qv_page_audio_resume: function(handle) {
    Module.page.audioResume(handle);
  },
  qv_page_audio_close: function(handle) {
    Module.page.audioClose(handle);
  },
  qv_page_audio_time: function() {
    return Module.page.audioTime();
  },
  qv_page_message: function(caption, text) {
    var c = UTF8ToString(caption), t = UTF8ToString(text);
    return Asyncify.handleSleep(function(wakeUp) {
      Module.page.message(c, t, wakeUp);
    });
  },
  qv_page_pacing: function(reader) {
    Module.page.pacing(reader !== 0);
  },
  qv_page_finished: function(status) {
    Module.page.finished(status);
  },
});

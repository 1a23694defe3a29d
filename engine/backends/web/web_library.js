// The browser backend's calls into the page. Each one hands over to the page's glue
// (web/loader.js, Module.web), which owns the canvas, the storage, the sound and the fetches.
mergeInto(LibraryManager.library, {
  $reWebString__deps: ['malloc'],
  $reWebString: function (text) {
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(size);
    if (ptr) stringToUTF8(text, ptr, size);
    return ptr;
  },

  re_js_storage_get__deps: ['$reWebString'],
  re_js_storage_get: function (key, status) {
    var r = Module['web'].storageGet(UTF8ToString(key));
    HEAP32[status >> 2] = r.status;
    return reWebString(r.text);
  },
  re_js_storage_set__deps: ['$reWebString'],
  re_js_storage_set: function (key, text) {
    return reWebString(Module['web'].storageSet(UTF8ToString(key), UTF8ToString(text)));
  },

  re_js_store_owner: function () {
    return Module['web'].storeOwner();
  },

  re_js_system_info__deps: ['$reWebString'],
  re_js_system_info: function () {
    return reWebString(JSON.stringify(Module['web'].systemInfo()));
  },
  re_js_open_page: function (url) {
    return Module['web'].openPage(UTF8ToString(url)) ? 1 : 0;
  },
  re_js_set_full_screen: function (on) {
    Module['web'].setFullScreen(on !== 0);
  },
  re_js_quit: function () {
    Module['web'].quit();
  },
  // The C library's file calls, answered by the files the page handed over
  // (memory_files.cpp) instead of an Emscripten file system.
  __syscall_open__sig: 'iiii',
  __syscall_open: function (path, flags, varargs) {
    return Module['_re_mf_open'](path, flags);
  },
  __syscall_stat64__sig: 'iii',
  __syscall_stat64: function (path, buf) {
    return Module['_re_mf_stat'](path, buf);
  },
  __syscall_fcntl64__sig: 'iiii',
  __syscall_fcntl64: function (fd, cmd, varargs) {
    return 0;
  },
  __syscall_ioctl__sig: 'iiii',
  __syscall_ioctl: function (fd, op, varargs) {
    return -{{{ cDefine('ENOTTY') }}};
  },
  __syscall_mkdir__sig: 'iii',
  __syscall_mkdir: function (path, mode) {
    return -{{{ cDefine('EROFS') }}};
  },
  fd_close__sig: 'ii',
  fd_close: function (fd) {
    return Module['_re_mf_close'](fd);
  },
  fd_read__sig: 'iiiii',
  fd_read: function (fd, iov, iovcnt, pnum) {
    return Module['_re_mf_read'](fd, iov, iovcnt, pnum);
  },
  fd_seek__sig: 'iiiiii',
  fd_seek: function (fd, offsetLow, offsetHigh, whence, newOffset) {
    return Module['_re_mf_seek'](fd, offsetLow, offsetHigh, whence, newOffset);
  },
  fd_write__sig: 'iiiii',
  fd_write: function (fd, iov, iovcnt, pnum) {
    return Module['_re_mf_write'](fd, iov, iovcnt, pnum);
  },

  // The frame loop: mode 1 at the display's frames, 2 every `ms` milliseconds by a timer, 0
  // stopped. A frame may change the mode; the next one is asked for before it runs.
  re_js_loop: function (mode, ms) {
    var loop = Module['reLoop'] || (Module['reLoop'] = { raf: null, timer: null });
    if (loop.raf !== null) cancelAnimationFrame(loop.raf);
    if (loop.timer !== null) clearTimeout(loop.timer);
    loop.raf = loop.timer = null;
    var step = function () {
      loop.raf = loop.timer = null;
      if (mode === 1) loop.raf = requestAnimationFrame(step);
      else loop.timer = setTimeout(step, ms);
      Module['_re_web_frame'](performance.now());
    };
    if (mode === 1) loop.raf = requestAnimationFrame(step);
    else if (mode === 2) loop.timer = setTimeout(step, ms);
  },
  re_js_log: function (error, text) {
    Module['web'].log(error !== 0, UTF8ToString(text));
  },

  re_js_scene_ready: function (name) {
    return Module['web'].sceneReady(UTF8ToString(name)) ? 1 : 0;
  },

  re_js_expect_scene: function (name) {
    Module['web'].expectScene(UTF8ToString(name));
  },

  re_js_view_waiting: function () {
    return Module['web'].viewWaiting() ? 1 : 0;
  },

  re_js_audio_play: function (voice, path, loop, volume) {
    Module['web'].audioPlay(voice, UTF8ToString(path), loop !== 0, volume);
  },
  re_js_audio_stop: function (voice) {
    Module['web'].audioStop(voice);
  },
  re_js_audio_volume: function (voice, volume) {
    Module['web'].audioVolume(voice, volume);
  },
  re_js_audio_playing: function (voice) {
    return Module['web'].audioPlaying(voice) ? 1 : 0;
  },

  re_js_frame_begin: function (scale, offsetX, offsetY) {
    Module['web'].frameBegin(scale, offsetX, offsetY);
  },
  re_js_draw_picture: function (screen, path, x, y, w, h, rot, r, g, b, a, preserve) {
    Module['web'].drawPicture(screen !== 0, UTF8ToString(path), x, y, w, h, rot, r, g, b, a,
                              preserve !== 0);
  },
  re_js_draw_text: function (screen, text, x, y, w, h, rot, r, g, b, a, size, align, bold) {
    Module['web'].drawText(screen !== 0, UTF8ToString(text), x, y, w, h, rot, r, g, b, a, size,
                           align, bold !== 0);
  },
  re_js_draw_rect: function (screen, x, y, w, h, r, g, b, a) {
    Module['web'].drawRect(screen !== 0, x, y, w, h, r, g, b, a);
  },
  re_js_set_language: function (language) {
    Module['web'].setLanguage(UTF8ToString(language));
  },
  re_js_frame_end: function () {
    Module['web'].frameEnd();
  },
  re_js_forecast: function (paths) {
    Module['web'].forecast(JSON.parse(UTF8ToString(paths)));
  },

  re_js_open_choices: function (options, current, marked) {
    Module['web'].openChoices(JSON.parse(UTF8ToString(options)), current, marked);
  },
  re_js_speak: function (text) {
    Module['web'].speak(UTF8ToString(text));
  },
});

/*
 * Connects C++ to the JavaScript of the page, in Emscripten builds only. The EM_JS functions do
 * the browser work and exchange C strings and raw arrays through the wasm heap; the C++ functions
 * after them convert to and from the public types. Mounting storage may finish later than its call
 * and reports through a callback.
 */
#include "platform/web/web_page.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

namespace platform::web {
namespace {

// clang-format off
EM_JS(char*, browsalon_query_parameter, (const char* name), {
  const value = new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "";
  const size = lengthBytesUTF8(value) + 1;
  const text = _malloc(size);
  stringToUTF8(value, text, size);
  return text;
});

// Fills two ints, width and height, and five floats: the pixel ratio, then top, right, bottom and
// left. ReadViewport unpacks them in this order. The pointers are byte addresses, so shifting by 2
// gives the index of a 4-byte element.
EM_JS(void, browsalon_read_viewport, (int* out, float* insets), {
  HEAP32[out >> 2] = window.innerWidth;
  HEAP32[(out >> 2) + 1] = window.innerHeight;
  HEAPF32[insets >> 2] = window.devicePixelRatio || 1;
  const probe = document.getElementById("safe-area");
  const style = probe ? window.getComputedStyle(probe) : null;
  const sides = ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"];
  for (let i = 0; i < 4; ++i) {
    // parseFloat drops the unit, so "12px" gives 12; a missing probe or an unreadable value gives
    // 0.
    HEAPF32[(insets >> 2) + 1 + i] = style ? (parseFloat(style[sides[i]]) || 0) : 0;
  }
});

EM_JS(void, browsalon_mark_page, (const char* key, const char* value), {
  const k = UTF8ToString(key), v = UTF8ToString(value);
  document.body.setAttribute("data-" + k, v);
  console.log("browsalon: " + k + "=" + v);
});

EM_JS(void, browsalon_mark_first_frame, (), {
  const ms = String(Math.round(performance.now()));
  document.body.setAttribute("data-first-frame", ms);
  console.log("browsalon: first-frame=" + ms);
});

// `ready` is the table index of the C function to call (a function pointer in wasm32).
EM_JS(void, browsalon_mount_persistent, (const char* path, int ready), {
  const folder = UTF8ToString(path);
  const done = () => { wasmTable.get(ready)(); };
  try {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    // The callback still runs when mounting fails, so a start-up that waits for it goes on.
    console.warn("browsalon: no IndexedDB storage (" + error + "): progress is not saved");
    done();
    return;
  }
  Module.browsalonPersistentFolder = folder;
  FS.syncfs(true, (error) => {
    if (error) console.warn("browsalon: cannot read the saved progress: " + error);
    done();
  });
});
// clang-format on

}  // namespace

std::string QueryParameter(std::string_view name) {
  const std::string key(name);
  // The JavaScript side allocates the string with malloc and hands it over, so it is copied and
  // then freed here.
  char* text = browsalon_query_parameter(key.c_str());
  std::string value(text != nullptr ? text : "");
  std::free(text);
  return value;
}

Viewport ReadViewport() {
  int size[2] = {0, 0};
  float values[5] = {1, 0, 0, 0, 0};
  browsalon_read_viewport(size, values);
  Viewport viewport;
  viewport.cssWidth = size[0];
  viewport.cssHeight = size[1];
  viewport.pixelRatio = values[0] > 0 ? values[0] : 1.0f;
  viewport.insetTop = values[1];
  viewport.insetRight = values[2];
  viewport.insetBottom = values[3];
  viewport.insetLeft = values[4];
  return viewport;
}

void MarkPage(std::string_view key, std::string_view value) {
  // A string_view need not end in a null character, which UTF8ToString relies on, hence the
  // copies.
  const std::string k(key), v(value);
  browsalon_mark_page(k.c_str(), v.c_str());
}

void MarkFirstFrame() {
  browsalon_mark_first_frame();
}

// `ready` can run before this returns, if mounting fails, or later from the sync callback, so
// whatever it uses must be set up before the call. It crosses as a bare table index and can carry
// no captured state.
void MountPersistentFolder(const std::string& path, void (*ready)()) {
  browsalon_mount_persistent(path.c_str(), static_cast<int>(reinterpret_cast<intptr_t>(ready)));
}

}  // namespace platform::web

#endif  // __EMSCRIPTEN__

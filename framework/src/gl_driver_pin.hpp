// Sanitizer builds only: keeps Mesa's driver module loaded after the window closes.
// Mesa unloads it when SDL closes the X display; its globals go with it, and
// LeakSanitizer then reports everything they pointed to as leaked, from an unknown
// module that no suppression can name. A pinned driver keeps those roots visible.
#pragma once

namespace framework::detail {

// Call with an OpenGL context current; does nothing outside AddressSanitizer builds.
void pin_gl_driver();

} // namespace framework::detail

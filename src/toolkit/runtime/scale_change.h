#pragma once

// The display scale changing while the program runs: the desktop moved a
// window to a screen of another density. Internal to the runtime.

namespace toolkit {

// Composes every window at the scale the desktop now asks for, unless the
// user fixed the scale: pictures are decoded again for it (the built-in ones
// from their rendition for it) and every window is drawn whole again. The
// platform is told before anything is presented at the new scale.
void follow_desktop_scale(int scale);

} // namespace toolkit

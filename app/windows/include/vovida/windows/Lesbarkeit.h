// What a window shows is read whole: its title is not cut by the window manager, and a
// field too narrow for its text shows the text's start, not its end.
#pragma once

namespace vovida {

// Once per application, after the QApplication: every window is widened to its title when
// it shows; every line field shows its text from the start whenever the text is set while
// the user is not in the field, and again when the user leaves it.
void TexteGanzZeigen();

}  // namespace vovida

// The width a fixed-size window needs for its caption. A window manager
// cuts a caption that is wider than the window's title bar, and a fixed
// dialog sized to its contents alone can be narrower than its caption.

#pragma once

class QWidget;

namespace emc::gui {

// The window's caption in a bold title font, with room for the window
// manager's icon and buttons beside it.
int WidthForCaption(const QWidget& window);

}  // namespace emc::gui

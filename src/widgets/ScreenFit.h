#pragma once

#include <QList>
#include <QRect>

class QPushButton;
class QWidget;

// Keeps windows and buttons usable on small screens: every window opens inside the
// available area of its screen (the task bar excluded), and a button placed at a fixed
// width is widened until its caption fits, pushing its right-hand neighbours along.
namespace ScreenFit {

// Where a window whose frame would cover frame goes on a screen with the available area
// available: as large as wanted but no larger than the area, moved just far enough to lie
// inside it. A window whose minimum size exceeds the area keeps its minimum and its top
// left corner inside the area.
QRect fitted(const QRect &frame, const QRect &available, const QSize &minimumFrame = {});

// Applies fitted() to a top-level window on its screen.
void fitIntoScreen(QWidget *window);

// From now on every window that is shown is fitted into its screen. Call once, after the
// application object exists.
void install();

// The width at which the button's caption is drawn without being cut, at least its
// current width.
int widthForText(const QPushButton *button);

// Widens each button to widthForText(); where a widened button would reach into the next
// button of its row (same top), the rest of that row moves right by as much.
void widenToText(const QList<QPushButton *> &buttons);

} // namespace ScreenFit

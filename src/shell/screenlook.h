#pragma once
// How every window of the program looks on the screen: the windows were designed for a 9-point
// Japanese UI typeface and for buttons as wide as their captions. The program applies this once
// at start-up, before its first window opens.
#include <QFont>
#include <QSize>

class QWidget;

namespace tavro {

// The typeface of the windows: the proportional Japanese gothic at 9 points.
QFont screenFont();

// Sets the application's typeface and a style whose buttons are as wide as their captions need
// (the platform styles widen every captioned button to at least 80 pixels, which spreads a row
// of short buttons such as "…" or "同じ" past the frame) and whose rows and frames stand as
// close together as the design's, and whose lists drop below their boxes; every window then
// opens inside the main window (placeInFrame).
void applyScreenLook();

// Places a window that opens over the main window inside it: centred on it unless the program
// placed the window itself, then moved so that, title bar and border included, it lies within
// the main window wherever it fits. Nothing happens without a main window shown.
void placeInFrame(QWidget* window);

// The main window at its design size (15195 × 10980 twips), its title bar and border included.
inline constexpr QSize kFrameDesignSize(15195 / 15, 10980 / 15);
// What a desktop's title bar takes of a window's height, and its border of each side, about.
inline constexpr int kTitleBar = 30;
inline constexpr int kWindowBorder = 4;

// The largest inner size of a window that, with its title bar and border, lies within the main
// window at its design size.
QSize largestOpening();
// The size a window opens at: the size it asks for, no larger than largestOpening() unless its
// boxes need more.
QSize openingSize(const QWidget* window, QSize wanted);

// The font to draw a text in a box of the given width: the font itself when the text fits,
// else the same font made just small enough for the whole text to fit. A box is sized for the
// values it usually shows; a longer one is shown smaller, never cut.
QFont fittedFont(const QFont& font, const QString& text, int width);

}  // namespace tavro

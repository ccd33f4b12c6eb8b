#pragma once
// How every window of the program looks on the screen: the windows were designed for a 9-point
// Japanese UI typeface and for buttons as wide as their captions. The program applies this once
// at start-up, before its first window opens.
#include <QFont>
#include <QLabel>
#include <QSize>
#include <QStringList>

class QPainter;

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

// The smallest type a value is shown in on the screen: a smaller one is not read.
inline constexpr qreal kReadablePoints = 7.5;

// The font to draw a text on one line of the given width: the font itself when the text fits,
// else the same font made just small enough for the whole text to fit, but never smaller than
// kReadablePoints (the text may then still be too long).
QFont fittedFont(const QFont& font, const QString& text, int width);

// A value as a box of the screen shows it. A box is sized for the values it usually shows; a
// longer one is shown smaller, down to kReadablePoints; then on further lines where the box is
// high enough, in the largest type that lets it fit; only then cut, its last line ending in "…".
struct FittedText {
    QFont font;
    QStringList lines;    // what is drawn, line by line
    bool asIs = true;     // one line in the box's own type
    bool whole = true;    // every character is drawn
};
FittedText fitText(const QFont& font, const QString& text, QSize room);
// Draws a fitted text in rect: the lines one under the other, each placed by the horizontal
// alignment, the block by the vertical one.
void drawFittedText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const FittedText& fitted);

// A label that shows a stored value (a name, an address, a plate, an amount) in the room the
// window gives it: no value widens the window past the frame; a longer one is fitted
// (fitText), and, when it is not shown as it is, its tip holds it whole. text() is the value.
class ValueLabel : public QLabel {
public:
    using QLabel::QLabel;
    // As wide as the window sets it (its minimum width), one line of its type high, whatever
    // its text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The value as the label shows it at its present size.
    FittedText fitted() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_tip;  // the tip this label set
};

}  // namespace tavro

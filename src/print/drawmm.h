#pragma once
// Drawing in millimetres on a print target (the printer or a preview picture box): unit
// conversions, text at a box, vertical text, digits in cells, lines, boxes, pictures, preview
// sizing, and the further positioning, grid and picture-fitting helpers.
#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <vector>

class QWidget;

namespace tavro {
class PrintTarget;
class PictureBox;
}  // namespace tavro

// A box in millimetres: Left, Top, Width, Height. pus_PrnLineBox reads the same four numbers as
// the two corners X1, Y1, X2, Y2.
struct typMmRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

struct typMmPoint {
    double X = 0;
    double Y = 0;
};

// The room a text may take from the top-left corner of its box, in millimetres on paper (a
// preview scales it as it scales the box). Without a width a text prints as it does without a
// place.
struct typMmPlace {
    double Width = 0;
    double Height = 0;
};

// Page, character-grid and picture-fitting values.
extern double g_PageW;  // printer page width, twips (pus_SetPrnPreview, pus_SetCharGrid)
extern double g_PageH;
extern double g_CharW;
extern double g_CharH;
extern double g_PitchX;
extern double g_PitchY;
extern qint16 g_PicW;
extern qint16 g_PicH;
extern qint16 g_PicX;
extern qint16 g_PicY;
extern qint16 g_PicAreaW;
extern qint16 g_PicAreaH;
extern qint16 g_PicSrcW;
extern qint16 g_PicSrcH;

// Conversions: 567 twips per 10 mm, 20 twips per point.
double puf_MmToTwip(double mm);
double puf_TwipToMm(double twips);
double puf_TwipToPt(double twips, qint16 n = 1);   // n 0 counts as 1
double puf_PtToTwip(double points, qint16 n = 1);  // n 0 gives 0
QVariant puf_MmToTwipV(const QVariant& mm);
QVariant puf_TwipToMmV(const QVariant& twips);

// Text.
void pus_PrnText(tavro::PrintTarget& target, const typMmRect& box, const QString& text, double scale);
void pus_PrnTextBox(tavro::PrintTarget& target, const typMmRect& box, const QString& text);
void pus_PrnTextAt(tavro::PrintTarget& target, const typMmPoint& point, const QString& text);
void pus_PrnTextAtTwip(tavro::PrintTarget& target, double x, double y, const QString& text);
void pus_PrnTextTate(tavro::PrintTarget& target, const typMmRect& box, const QString& text);
void pus_PrnTextTateFit(tavro::PrintTarget& target, const typMmRect& box, const QString& text);
double puf_TateTextHeight(tavro::PrintTarget& target, const QString& text, double gap = 0);
void pus_PrnNumData(tavro::PrintTarget& target, const typMmRect& box, const QString& text,
                    double scale, qint16 mode, qint16 cells);
// The same kept inside a place by the fitting rule of print/textfit.h: a text that fits prints
// exactly as without one; a longer one smaller, then on two lines, then cut. align: 0 left,
// 1 right, 2 centred within the place's width. The target's font size is left as the call
// without a place leaves it. Returns the depth the lines took, in the target's millimetres (one
// line at the size meant, or more).
double pus_PrnTextIn(tavro::PrintTarget& target, const typMmRect& box, const QString& text, double scale,
                     const typMmPlace& place, qint16 align = 0);
double pus_PrnTextAtIn(tavro::PrintTarget& target, const typMmPoint& point, const QString& text,
                       const typMmPlace& place, qint16 align = 0);
// Vertical text kept inside its place: the place's height is the column's length from the box's
// top, its width the depth from the box's right edge leftwards where a second column may go (0:
// the box's own). A text that fits the length prints exactly as without a place. size: the share
// of the box's type size the text is meant at (below 1 for a column set smaller than its box).
void pus_PrnTextTateIn(tavro::PrintTarget& target, const typMmRect& box, const QString& text,
                       const typMmPlace& place = {}, double size = 1);
void pus_PrnTextTateFitIn(tavro::PrintTarget& target, const typMmRect& box, const QString& text,
                          const typMmPlace& place = {});
// How pus_PrnTextTateIn and pus_PrnTextTateFitIn set a text in its column and place, printing
// nothing: the share of the box's type size it prints at (1: as meant) and whether it prints whole.
struct typTateFit {
    double Scale = 1;
    bool Whole = true;
};
typTateFit puf_TateFit(tavro::PrintTarget& target, const typMmRect& box, const QString& text,
                       const typMmPlace& place = {}, double size = 1);
void pus_PrnTextPitch(tavro::PrintTarget& target, const typMmRect& box, const QString& text);
void pus_PrnTextSpread(tavro::PrintTarget& target, const typMmRect& box, const QString& text);

// Lines, boxes and pictures.
void pus_PrnLineBox(tavro::PrintTarget& target, const typMmRect& rect, qint16 width, qint16 style,
                    qint16 colour, qint16 kind);
void pus_PrnLineBoxXY(tavro::PrintTarget& target, double x1, double y1, double x2, double y2,
                      qint16 width, qint16 style, qint16 colour, qint16 kind);
void pus_PrnPicture(const tavro::PictureBox& source, tavro::PrintTarget& target,
                    const typMmRect& box, const QString& unit);
void pus_PrnPicture(const QImage& source, tavro::PrintTarget& target, const typMmRect& box,
                    const QString& unit);

// Preview.
void pus_SetPrnPreview(tavro::PictureBox& preview, double scale);
typMmRect puf_PreviewBox(const typMmRect& box, double scale);
typMmRect puf_PreviewLine(const typMmRect& rect, double scale);

// Colours: the 16-colour palette of lines and boxes, and the wider table of puf_ColorByIndex.
QColor puf_PaletteColor(qint16 index);  // 0..15, PrintError outside
QColor puf_ColorByIndex(qint16 index);
QColor puf_ColorValue(qint32 value);    // a colour value 0x00BBGGRR

// Screens and controls.
qint16 puf_ScreenDpiKind();
void pus_MoveToMm(QWidget& control, double left, double top, double width, double height,
                  qint16 fontSize = 0);
void pus_MoveToMmBox(QWidget& control, const typMmRect& box, qint16 fontSize = 0);
double puf_NearestStdSize(double value);
void pus_SetCharGrid(double columns, double rows);

// Pictures.
void pus_CopyPicture(tavro::PictureBox& source, tavro::PictureBox& destination);
void pus_GetScaleSize(const tavro::PrintTarget& object, qint16& width, qint16& height);
void pus_SetInnerSize(tavro::PictureBox& box, qint16 width, qint16 height);
float puf_FitPicture(tavro::PictureBox& target, tavro::PictureBox& source);
float puf_FitPictureSize(qint16 areaW, qint16 areaH, qint16 srcW, qint16 srcH,
                         qint16& fittedToWidth);
void pus_PaintFitted(tavro::PictureBox& target, const QImage& picture);

// Positioning and drawing with points given top first, in millimetres.
void pus_SetPrnPosYX(tavro::PrintTarget& target, double top, double left);
void pus_PutTextYX(tavro::PrintTarget& target, double top, double left, const QString& text);
void pus_PutTextCenterX(tavro::PrintTarget& target, double top, double left, const QString& text, double width);
void pus_PutTextCenterY(tavro::PrintTarget& target, double top, double left, const QString& text, double height);
void pus_PutTextSpreadX(tavro::PrintTarget& target, double top, double left, const QString& text, double width);
void pus_SetPrnPosV(tavro::PrintTarget& target, double top, double left);
void pus_PutTextV(tavro::PrintTarget& target, double top, double left, const QString& text);
void pus_PutTextCenterXV(tavro::PrintTarget& target, double top, double left, const QString& text, double width);
void pus_PutTextCenterYV(tavro::PrintTarget& target, double top, double left, const QString& text, double height);
void pus_PutTextSpreadXV(tavro::PrintTarget& target, double top, double left, const QString& text, double width);
void pus_PutTextCenterV(tavro::PrintTarget& target, double top, double left, const QString& text,
                        double height, double width);
void pus_PutTextSpreadYV(tavro::PrintTarget& target, double top, double left, const QString& text, double height);
void pus_LineYX(tavro::PrintTarget& target, double y1, double x1, double y2, double x2);
void pus_BoxYX(tavro::PrintTarget& target, double top, double left, double height, double width);
void pus_FillBoxYX(tavro::PrintTarget& target, double top, double left, double height, double width,
                   qint16 unused, qint32 colour);
void pus_RuledTable(tavro::PrintTarget& target, double top, double left, double rowHeight,
                    double width, qint16 rows, qint16 columnRules,
                    const std::vector<double>& ruleOffsets);  // offsets 1.. at index 0..
void pus_RoundBox(tavro::PrintTarget& target, double top, double left, double height, double width,
                  qint32 colour);
void pus_FillRoundBox(tavro::PrintTarget& target, double top, double left, double height,
                      double width, qint16 unused, qint32 colour);
void pus_ArcYX(tavro::PrintTarget& target, double cy, double cx, double radius, qint32 colour,
               double startDeg, double endDeg);
void pus_FillArcYX(tavro::PrintTarget& target, double cy, double cx, double radius, qint32 colour,
                   double startDeg, double endDeg);

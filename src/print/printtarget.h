#pragma once
// A print target: the printer or an on-screen picture box. Both carry a font, a current print
// position and a drawing colour, measure text, and draw text, lines, boxes, arcs and pictures in
// their own scale units (twips on the printer and on a preview sized by pus_SetPrnPreview).
//
// The drawing itself goes to a back end: a QPainter back end for paper, PDF and the screen, or a
// recording back end that keeps every primitive (in the target's units, twips) for checks.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPaintDevice;
class QPainter;
class QTransform;

namespace tavro {

// A failure of the printing layer (no usable printer, a value the printer refuses, a colour index
// outside the palette, a property the target lacks). Carries a number like the classic run-time
// errors so that logs can name it.
class PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& description, int number = 482)
        : std::runtime_error(description.toStdString()), m_number(number) {}
    int number() const { return m_number; }
    QString description() const { return QString::fromStdString(what()); }

private:
    int m_number;
};

// The font family that is really used for a font name of a layout or window: the Windows names
// ＭＳ 明朝, ＭＳ ゴシック, ＭＳ Ｐ明朝 and ＭＳ Ｐゴシック (also written with a full-width blank or
// in Latin letters) become the IPA fonts; any other name is used as given.
QString printFontFamily(const QString& name);

// The QFont of a font name and size in points (size below 1 point is drawn at 1 point).
QFont makePrintFont(const QString& name, double points, bool bold = false, bool italic = false,
                    bool underline = false, bool strikeout = false);

// Text metrics of a font in twips (1440 per inch), the same for every target and back end.
double twipTextWidth(const QFont& font, const QString& text);
// The width of a text in the pixels of a device as it draws there: a screen sets a type at a
// whole number of pixels, a little wider or narrower than the type's size gives.
double deviceTextWidth(const QFont& font, const QString& text, const QPaintDevice& device);
double twipLineHeight(const QFont& font);  // ascent + descent; the em of the IPA stand-ins

// One primitive as a back end receives it, in the target's units.
struct PrimRecord {
    enum Kind { Text, Line, Box, FillBox, Arc, FillArc, Picture };
    Kind kind = Text;
    double x = 0, y = 0;    // text: top-left of the text cell; line: start; box/picture: corner
    double x2 = 0, y2 = 0;  // line: end; box: opposite corner; picture: width, height
    double radius = 0, startDeg = 0, endDeg = 0;  // arcs (x, y is the centre)
    QString text;           // text
    QString fontName;       // text: the font name as the target holds it
    double fontSize = 0;    // text: points
    QColor color;
    int lineWidth = 1;
    QSize pictureSize;      // picture: pixel size of the source
};

class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    // (x, y) is the top-left corner of the text's cell (the baseline lies one ascent lower).
    virtual void text(double x, double y, const QString& text, const QFont& font,
                      const QString& fontName, const QColor& color) = 0;
    virtual void line(QPointF a, QPointF b, const QColor& color, int width) = 0;
    virtual void box(QPointF a, QPointF b, const QColor& color, int width, bool filled) = 0;
    virtual void arc(QPointF centre, double radius, double startDeg, double endDeg,
                     const QColor& color, int width, bool filled) = 0;
    virtual void picture(const QImage& image, QRectF target) = 0;
    virtual void clear() {}
};

// Keeps every primitive; draws nothing.
class RecordingBackend : public DrawBackend {
public:
    void text(double x, double y, const QString& text, const QFont& font,
              const QString& fontName, const QColor& color) override;
    void line(QPointF a, QPointF b, const QColor& color, int width) override;
    void box(QPointF a, QPointF b, const QColor& color, int width, bool filled) override;
    void arc(QPointF centre, double radius, double startDeg, double endDeg, const QColor& color,
             int width, bool filled) override;
    void picture(const QImage& image, QRectF target) override;
    void clear() override { records.clear(); }

    std::vector<PrimRecord> records;
};

// Draws with a QPainter. The owner hands out the active painter (beginning it when needed) and
// the mapping from its units to the device's pixels.
class PainterBackend : public DrawBackend {
public:
    PainterBackend(std::function<QPainter*()> painter, std::function<QTransform()> toDevice);
    void text(double x, double y, const QString& text, const QFont& font,
              const QString& fontName, const QColor& color) override;
    void line(QPointF a, QPointF b, const QColor& color, int width) override;
    void box(QPointF a, QPointF b, const QColor& color, int width, bool filled) override;
    void arc(QPointF centre, double radius, double startDeg, double endDeg, const QColor& color,
             int width, bool filled) override;
    void picture(const QImage& image, QRectF target) override;

private:
    QPainter* begin(const QColor& color, int width, bool filled);
    std::function<QPainter*()> m_painter;
    std::function<QTransform()> m_toDevice;
};

class PrintTarget {
public:
    PrintTarget();
    virtual ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // Font (the name as given: a Windows name stays as it is; drawing maps it).
    virtual QString FontName() const { return m_fontName; }
    virtual void setFontName(const QString& name) { m_fontName = name; }
    virtual double FontSize() const { return m_fontSize; }
    virtual void setFontSize(double points) { m_fontSize = points; }
    bool FontBold() const { return m_bold; }
    void setFontBold(bool on) { m_bold = on; }
    bool FontItalic() const { return m_italic; }
    void setFontItalic(bool on) { m_italic = on; }
    bool FontUnderline() const { return m_underline; }
    void setFontUnderline(bool on) { m_underline = on; }
    bool FontStrikethru() const { return m_strikeout; }
    void setFontStrikethru(bool on) { m_strikeout = on; }
    QFont font() const;

    // Print position and pen, in the target's units.
    double CurrentX = 0;
    double CurrentY = 0;
    QColor ForeColor = Qt::black;
    int DrawWidth = 1;  // device pixels
    int DrawStyle = 0;  // kept; lines are drawn solid

    // The inner drawing area in the target's units.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;

    // Measuring in the target's units.
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // Prints the text with the top of its cell at the current position, then moves the position
    // to the start of the next line (x back to 0, y one line lower).
    void Print(const QString& text);
    void Line(double x1, double y1, double x2, double y2, const QColor& color);
    void Box(double x1, double y1, double x2, double y2, const QColor& color);
    void FillBox(double x1, double y1, double x2, double y2, const QColor& color);
    // Arc or filled sector of a circle; angles in degrees counter-clockwise from 3 o'clock.
    void Arc(double cx, double cy, double radius, double startDeg, double endDeg,
             const QColor& color, bool filled);
    void PaintPicture(const QImage& picture, double x, double y, double w, double h);

    // The Text property of a control: printers and picture boxes have none.
    virtual void setText(const QString& text);

    // The drawing back end. A recording back end may be put in place of the real one.
    DrawBackend& backend() { return *m_backend; }
    void setBackend(std::unique_ptr<DrawBackend> backend);
    // Puts a recording back end in place of the current one and returns it; stopRecording puts
    // the one before back.
    RecordingBackend& startRecording();
    void stopRecording();

protected:
    // The width of a text in twips as the target draws it (by the font's design; a screen
    // measures as it draws).
    virtual double textWidthTwips(const QFont& font, const QString& text) const;
    // Target units per twip of the font metrics (1 on the printer).
    virtual double unitsPerTwipX() const { return 1.0; }
    virtual double unitsPerTwipY() const { return 1.0; }

private:
    QString m_fontName;
    double m_fontSize;
    bool m_bold = false, m_italic = false, m_underline = false, m_strikeout = false;
    std::unique_ptr<DrawBackend> m_backend;
    std::unique_ptr<DrawBackend> m_saved;
};

// A stand-alone target that records only: a page of the given size in twips (A4 portrait unless
// told). For checking what a drawing routine prints where.
class RecordingTarget : public PrintTarget {
public:
    explicit RecordingTarget(double widthTwips = 11906, double heightTwips = 16838);
    double ScaleWidth() const override { return m_w; }
    double ScaleHeight() const override { return m_h; }
    std::vector<PrimRecord>& records();

private:
    double m_w, m_h;
};

}  // namespace tavro

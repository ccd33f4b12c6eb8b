#include "components/reading/furigana.h"

#include "common/bytetext.h"
#include "common/kanareading.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

// Classic key codes of a key event: letters and digits as their upper-case characters.
qint16 keyCode(const QKeyEvent* e) {
    const int k = e->key();
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Space)
        return static_cast<qint16>(k);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<qint16>(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // The punctuation keys by their classic codes.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: case Qt::Key_At: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: case Qt::Key_yen: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: case Qt::Key_AsciiCircum: return 222;
    // Anything else by the platform's code, which may be 0 (unknown).
    default: return static_cast<qint16>(e->nativeVirtualKey() & 0xFF);
    }
}

qint16 shiftState(Qt::KeyboardModifiers m) {
    return static_cast<qint16>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                               (m & Qt::AltModifier ? 4 : 0));
}

QLineEdit* makeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    QFont f(QStringLiteral("IPAPGothic"));
    f.setPointSizeF(9.75);
    box->setFont(f);
    return box;
}

}  // namespace

FuriGana::FuriGana(QWidget* parent)
    : tavro::IFuriGana(parent),
      Text1(makeBox(this, "Text1")),
      Text2(makeBox(this, "Text2")),
      m_capture(new tavro::ReadingCapture(Text1, Text2, this)) {
    setObjectName(QStringLiteral("FuriGana"));
    m_ambientFont = parent ? parent->font() : QApplication::font();
    m_Font = m_ambientFont;
    setTabOrder(Text1, Text2);
    setFocusProxy(Text1);

    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    // A reading corrected by hand becomes the reading of the name as it stands.
    connect(Text2, &QLineEdit::textEdited, this, [this] { m_capture->rederive(); });
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool wasIn = old && isAncestorOf(old);
        const bool isIn = now && isAncestorOf(now);
        if (wasIn && !isIn) Q_EMIT LostFocus();
        if (isIn && !wasIn) Q_EMIT GotFocus();
    });
    resize(sizeHint());
}

FuriGana::~FuriGana() {
    // The boxes give up the focus as they are destroyed after this: the control, half gone by
    // then, watches and filters nothing more.
    disconnect(m_focusWatch);
    Text1->removeEventFilter(this);
    Text2->removeEventFilter(this);
}

QSize FuriGana::sizeHint() const { return {px(3060), px(780)}; }

void FuriGana::resizeEvent(QResizeEvent* event) {
    IFuriGana::resizeEvent(event);
    const int boxTwips = (height() * kTwipsPerPixel - 20) / 2;
    Text2->setGeometry(0, px(15), width(), px(boxTwips));
    Text1->setGeometry(0, px(boxTwips + 20), width(), px(boxTwips));
}

QVariant FuriGana::mText() const { return Text1->text(); }

void FuriGana::setMText(const QVariant& vNewValue) { m_capture->setName(vNewValue.toString()); }

// The reading as it is stored: a reading typed by hand in hiragana or full-width katakana is
// given in half-width katakana also while the reading box still holds it as typed.
QVariant FuriGana::fText() const { return tavro::toReadingWidth(Text2->text()); }

void FuriGana::setFText(const QVariant& vNewValue) {
    Text2->setText(vNewValue.toString());
    m_capture->rederive();
}

// A reading typed by hand is stored in half-width katakana: hiragana and full-width katakana
// (and full-width digits and letters) are converted when the reading box is left.
void FuriGana::storeTypedReading() {
    const QString stored = tavro::toReadingWidth(Text2->text());
    if (stored == Text2->text()) return;
    Text2->setText(stored);
    m_capture->rederive();
}

bool FuriGana::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        // The input method's events, focus and every change of the name are the capture's.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            m_capture->state().YomiCaret = static_cast<qint16>(tavro::charCount(Text1->text().left(Text1->cursorPosition())));
            Text2->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (watched == Text2 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const qint16 pressed = keyCode(key);
        qint16 code = pressed;
        qint16 shift = shiftState(key->modifiers());
        Q_EMIT KeyDown(code, shift);
        // Only a handler that turned the key's code into 0 swallows it; a key whose code is 0
        // from the start (one the platform gives no code) still types.
        if (pressed != 0 && code == 0) return true;
    } else if (watched == Text2 && event->type() == QEvent::FocusOut) {
        storeTypedReading();
    }
    return IFuriGana::eventFilter(watched, event);
}

// A stored property: keep the value and report the change to the container.
template <class T>
void FuriGana::store(T& field, const T& value, const char* name) {
    field = value;
    Q_EMIT PropertyChanged(QString::fromLatin1(name));
}

void FuriGana::setBackColor(qint32 New_BackColor) { store(m_BackColor, New_BackColor, "BackColor"); }
void FuriGana::setFontProperty(const QFont& New_Font) { store(m_Font, New_Font, "Font"); }
void FuriGana::setFontName(const QString& New_FontName) { store(m_FontName, New_FontName, "FontName"); }
void FuriGana::setFontSize(float New_FontSize) { store(m_FontSize, New_FontSize, "FontSize"); }
void FuriGana::setToolTipText(const QString& New_ToolTipText) { store(m_ToolTipText, New_ToolTipText, "ToolTipText"); }

void FuriGana::ReadProperties(const QVariantMap& bag) {
    m_BackColor = bag.value(QStringLiteral("BackColor"), 0).toInt();
    const QVariant font = bag.value(QStringLiteral("Font"));
    m_Font = font.canConvert<QFont>() && font.isValid() ? font.value<QFont>() : m_ambientFont;
    m_FontName = bag.value(QStringLiteral("FontName")).toString();
    m_FontSize = bag.value(QStringLiteral("FontSize"), 0.0f).toFloat();
    m_ToolTipText = bag.value(QStringLiteral("ToolTipText")).toString();
}

QVariantMap FuriGana::WriteProperties() const {
    QVariantMap bag;
    if (m_BackColor != 0) bag.insert(QStringLiteral("BackColor"), m_BackColor);
    if (m_Font != m_ambientFont) bag.insert(QStringLiteral("Font"), m_Font);
    if (!m_FontName.isEmpty()) bag.insert(QStringLiteral("FontName"), m_FontName);
    if (m_FontSize != 0) bag.insert(QStringLiteral("FontSize"), m_FontSize);
    if (!m_ToolTipText.isEmpty()) bag.insert(QStringLiteral("ToolTipText"), m_ToolTipText);
    return bag;
}

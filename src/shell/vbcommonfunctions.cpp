/*
 * Window and text helpers for the forms: centring windows, keeping them on top and arranging MDI
 * windows; selecting text and limiting a line edit to a byte count; and parsing, splitting and
 * timing values. Each function stands alone, except that the byte limit uses pus_SplitAtBytes and
 * pus_Wait uses puf_WaitMs.
 */
#include "shell/vbcommonfunctions.h"

#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "shell/moduledebug.h"
#include "shell/screenlook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QThread>
#include <QTime>
#include <QWidget>

#include <cmath>

void pus_CenterForm(QWidget* window) {
    if (!window) return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    window->move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    // move() marks the window as placed, so placeInFrame keeps this screen-centred spot and only
    // pulls it inside a shown main window.
    tavro::placeInFrame(window);
}

void pus_SetTopMost(QWidget* window) {
    if (!window) return;
    const QRect geometry = window->geometry();
    const bool wasVisible = window->isVisible();
    // Changing the window's flags hides it; show it again where it was, without taking the focus.
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(geometry);
    // A hidden window stays hidden; ShowWithoutActivating also stays set for its later shows.
    if (wasVisible) window->show();
}

void pus_ArrangeMDI(QWidget* frame, qint16 arrangement) {
    // Takes the MDI area or a widget holding one; hidden subwindows are left out of every
    // arrangement.
    QMdiArea* area = qobject_cast<QMdiArea*>(frame);
    if (!area && frame) area = frame->findChild<QMdiArea*>();
    if (!area) return;

    QList<QMdiSubWindow*> open;
    QList<QMdiSubWindow*> minimized;
    for (QMdiSubWindow* w : area->subWindowList()) {
        if (!w->isVisible()) continue;
        (w->isMinimized() ? minimized : open) << w;
    }
    const QRect space = area->viewport()->rect();

    switch (arrangement) {
    case 0:
        area->cascadeSubWindows();
        break;
    // Cases 1 and 2 stack the open windows full width or set them side by side. Integer division
    // of 700 pixels over 3 windows gives 233 each and leaves 1 pixel unused.
    case 1:
    case 2: {
        if (open.isEmpty()) break;
        const int n = int(open.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* w = open[i];
            if (w->isMaximized()) w->showNormal();
            if (arrangement == 1) {
                const int h = space.height() / n;
                w->setGeometry(0, i * h, space.width(), h);
            } else {
                const int wd = space.width() / n;
                w->setGeometry(i * wd, 0, wd, space.height());
            }
        }
        break;
    }
    case 3: {
        int x = 0;
        // Minimized windows go along the bottom from the left, each at its own size.
        for (QMdiSubWindow* w : minimized) {
            const QSize size = w->size();
            w->move(x, space.height() - size.height());
            x += size.width();
        }
        break;
    }
    default:
        break;
    }
}

void pus_SelectAll(QWidget* textBox) {
    if (auto* line = qobject_cast<QLineEdit*>(textBox))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(textBox))
        rich->selectAll();
}

void pus_CheckMaxBytes(QLineEdit* textBox) {
    if (!textBox) return;
    const int maxBytes = textBox->maxLength();
    // maxLength counts bytes here; 32767, QLineEdit's default, means no limit.
    if (maxBytes <= 0 || maxBytes >= 32767) return;  // no maximum set
    QString text = textBox->text();
    if (tavro::sjis::byteLength(text) <= maxBytes) return;
    tavro::Beep();
    QString rest;
    // Only the leading part that fits is kept; the rest is dropped.
    pus_SplitAtBytes(text, rest, static_cast<qint16>(maxBytes));
    textBox->setText(text);
}

void pus_SplitAtBytes(QString& text, QString& rest, qint16 maxBytes) {
    // Walk whole characters (a surrogate pair is one), so a double-byte character that would
    // cross the limit goes to the rest as a whole.
    int bytes = 0;
    qsizetype cut = 0;
    while (cut < text.size()) {
        const qsizetype len = (text[cut].isHighSurrogate() && cut + 1 < text.size()) ? 2 : 1;
        const int width = tavro::sjis::byteLength(text.mid(cut, len));
        // With a limit of 3 and characters of 1, 2 and 2 bytes, the cut falls after the second
        // character.
        if (bytes + width > maxBytes) break;
        bytes += width;
        cut += len;
    }
    rest = text.mid(cut);
    text.truncate(cut);
}

qint16 puf_NumKeyFilter(qint16 keyAscii) {
    // Digits, the point and control codes 8, 9, 10 and 13 pass; any other key, a minus sign too,
    // beeps and comes back as 0.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == 9 || keyAscii == 10 ||
        keyAscii == 13 || keyAscii == '.')
        return keyAscii;
    tavro::Beep();
    return 0;
}

qint32 puf_StrToLong(const QString& text) {
    if (text.isEmpty()) return 0;
    bool ok = false;
    // Text of only whitespace fails the parse and throws, while empty text gives 0.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(value)) throw tavro::VbError(13);
    // So 2.5 gives 2 and 3.5 gives 4; infinity fails the range check below.
    const double rounded = std::nearbyint(value);  // halves to even
    if (rounded < -2147483648.0 || rounded > 2147483647.0) throw tavro::VbError(6);
    return static_cast<qint32>(rounded);
}

qint16 puf_SplitText(const QString& delimiter, const QString& text, QStringList& parts) {
    parts = delimiter.isEmpty() ? QStringList{text} : text.split(delimiter);
    // Returns the last index, not the count: an empty delimiter keeps the text as one part and
    // gives 0.
    return static_cast<qint16>(parts.size() - 1);
}

qint16 puf_DaysInMonth(qint16 year, qint16 month) {
    static constexpr qint16 days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Month 0 counts as January and 13 as December; February has 29 days whenever the year divides
    // by 4.
    const int m = month < 1 ? 1 : (month > 12 ? 12 : month);
    if (m == 2 && year % 4 == 0) return 29;
    return days[m - 1];
}

qint64 puf_WaitMs(qint32 seconds, int msOfSecond) {
    // The start counts as the nearest whole second of the time of day.
    return qint64(seconds) * 1000 + (msOfSecond >= 500 ? 1000 - msOfSecond : -msOfSecond);
}

void pus_Wait(qint32 seconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 wait = puf_WaitMs(seconds, QTime::currentTime().msec());
    // Events are handled between 10 ms sleeps so windows keep painting; a wait of 0 or less
    // returns at once.
    while (elapsed.elapsed() < wait) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

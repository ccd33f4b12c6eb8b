#pragma once
// Driving the customer list as a user does: typing, clicking rows, headers and buttons.
#include "customers/frmjin001.h"
#include "platform/grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace customers_test {

// Types text into a box key by key (Japanese included).
inline void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(box, &release);
    }
}

inline void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

inline QPoint cellPoint(tavro::Grid* g, int r, int c) {
    g->scrollTo(g->cellIndex(r, c));
    return g->visualRect(g->cellIndex(r, c)).center();
}

inline void clickCell(tavro::Grid* g, int r, int c = 1) {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellPoint(g, r, c));
}

inline void doubleClickCell(tavro::Grid* g, int r, int c = 1) {
    const QPoint p = cellPoint(g, r, c);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
}

// Clicks the middle of a column's caption.
inline void clickHeader(tavro::Grid* g, int c) {
    QHeaderView* h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
}

// The list row showing a customer code (column 18), -1 when none.
inline int rowOf(const frmJin001& w, int code) {
    for (int r = 1; r < w.FGrid->rows(); ++r)
        if (w.FGrid->textMatrix(r, 18).toInt() == code) return r;
    return -1;
}

}  // namespace customers_test

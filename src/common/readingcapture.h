#pragma once
// The reading capture of a name box: while a name is typed through the input method, the reading
// box shows the name's reading in half-width katakana, kept per character so that edits anywhere
// in the name keep the readings of the characters that stayed.
//
// The reading of a committed conversion is the last pre-edit text that spelled kana before the
// commit (a real input method shows romaji letters in the pre-edit while composing and the
// converted kanji just before committing). Every change of the name box (typing, commits,
// deleting, replacing a selection, pasting) is followed by the splitter's followEdit. A paste
// brings no reading: over a selection it leaves the reading as it was, whole, for the clerk to
// correct (the pasted characters take the readings of those they replaced).
//
// Each capture owns its reading state: two windows with a name box never capture into each
// other. The reading-capture control and the two consoles use this one capture.
#include "common/kanasplit.h"

#include <QObject>
#include <QString>

class QLineEdit;

namespace tavro {

class ReadingCapture : public QObject {
public:
    // Watches the name box and writes the reading box; the capture is a child of parent.
    ReadingCapture(QLineEdit* name, QLineEdit* reading, QObject* parent);

    const YomiState& state() const { return m_yomi; }
    YomiState& state() { return m_yomi; }

    // Puts a name into the name box without capturing (a stored name shown); the reading box's
    // text then becomes the reading of that name.
    void setName(const QString& name);
    // The reading box's text divided over the name as it stands (a name or a reading set whole,
    // a reading corrected by hand).
    void rederive();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void nameChanged(const QString& text);

    QLineEdit* m_name;
    QLineEdit* m_reading;
    YomiState m_yomi;
    QString m_lastName;     // the name as the last handled change left it
    QString m_composing;    // reading of the current segment's last pre-edit that spells one
    QString m_lastPreedit;  // the current segment's last pre-edit text
    bool m_settingName = false;
};

}  // namespace tavro

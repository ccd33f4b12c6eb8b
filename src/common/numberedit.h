#pragma once
// A number box: the user types a number (half- or full-width digits, commas, a sign, one decimal
// point); a key or a paste that would make the text anything else (a letter, an exponent, a
// second point) is refused as it is typed, the cursor left where the key was typed. Its value is
// that number, exact to four decimal places, 0 when it is empty. Outside editing the value is
// shown in the box's display format.
// Leaving the box after typing in it checks the number against the field it is kept in
// (setField); a box passed through, still holding what the window put in it, is left as it is. A
// text that is not one number whole ("1,,2", ",5", "1,5": commas only as thousands separators) or a number
// the field cannot hold is refused with a message naming the field, and the box takes back the
// number it held before (the window's, or the last one left in it); until then the value is that
// number, never a reading of the text.
// A text the window puts in (setText, setValue) is the box's own from then on, whatever the box
// held before; one that is no number whole (a stored "12abc", "3mm", "abc") is shown and kept as
// it is, its value the number it starts with (12, 3, 0), and a refused edit takes it back whole.
#include "common/vbvalue.h"

#include <QLineEdit>

namespace tavro {

class NumberEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit NumberEdit(QWidget* parent = nullptr);

    // A number format of formatNumber ("#0.0", "###,###"); empty: the plain decimal digits.
    void setDisplayFormat(const QString& pattern);
    QString displayFormat() const { return m_format; }

    // The field the box's number is kept in: its caption (named when a number is refused), the
    // numbers it holds and the decimal places it keeps (0: whole numbers). By default every
    // number of the amount type, to four places.
    void setField(const QString& caption, double min, double max, int places = 0);
    // The caption alone, for a box that holds any number of the amount type.
    void setCaption(const QString& caption) { m_caption = caption; }
    // Whether the text is a number the field holds (an empty text is 0).
    bool holdsTyped() const;

    // The number the box holds now (what is typed, while typing; the number a window's text that
    // is no number starts with). A number beyond the amount type is refused with a message as it
    // is typed or set (the box keeps its earlier text).
    Currency value() const;
    // The value to the nearest whole number (halves to even).
    qint64 wholeValue() const { return value().toYenRounded(); }
    void setValue(const Currency& value);
    void setValue(qint64 value) { setValue(Currency::fromYen(value)); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool held(const QString& text, Currency* value = nullptr) const;

    QString m_format;
    QString m_accepted;  // the last text whose number the amount type holds
    QString m_held;      // the text the box held before this typing: as the window put it in, or as last left
    QString m_caption;
    double m_min = -922337203685477.0, m_max = 922337203685477.0;
    int m_places = 4;
    bool m_refusing = false;
};

}  // namespace tavro

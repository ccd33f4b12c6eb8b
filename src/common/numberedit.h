#pragma once
// A number box: the user types a number (half- or full-width digits, commas, a sign, one decimal
// point); a key or a paste that would make the text anything else (a letter, an exponent, a
// second point) is refused as it is typed, so the box holds one number whole. Its value is that
// number, exact to four decimal places, 0 when it is empty. Outside editing the value is shown in
// the box's display format.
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

    // The number the box holds now (what is typed, while typing). A number beyond the amount
    // type is refused with a message as it is typed or set (the box keeps its earlier text).
    Currency value() const;
    // The value to the nearest whole number (halves to even).
    qint64 wholeValue() const { return value().toYenRounded(); }
    void setValue(const Currency& value);
    void setValue(qint64 value) { setValue(Currency::fromYen(value)); }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_format;
    QString m_accepted;  // the last text whose number the amount type holds
    bool m_refusing = false;
};

}  // namespace tavro

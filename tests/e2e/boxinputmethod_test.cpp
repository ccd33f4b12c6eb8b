// A clerk types with the input method on. Every box of every window the program registers that
// holds a number, an amount, a date, a code, a postal code or a telephone number tells the input
// method it takes no input-method text, so that its keys arrive as they are typed: "1" stays
// "1", never a full-width "１" composed with a prediction window over the next box. The boxes are
// found from the windows by the kind the program gave them. A kind the table has no row for
// fails the test, and so does a box without a kind that reads its text as a number (a number
// validator or mask) or is a date, amount or number box by its class.
#include "common/entrywidgets.h"
#include "common/numberedit.h"
#include "platform/inputmethod.h"
#include "program_start.h"
#include "support/windowboxes.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <map>

namespace {

using tavro::BoxKind;

class BoxInputMethod : public e2e_test::ProgramStarted {
protected:
    void fill() override { tavro::test::writeOpenersHandOffs(*folder); }
};

// The kind a box of a date, amount or number class holds by its class (Text for any other).
BoxKind kindOfClass(QWidget* box) {
    if (dynamic_cast<tavro::EraDateBox*>(box) || qobject_cast<QDateEdit*>(box)) return BoxKind::Date;
    if (dynamic_cast<tavro::AmountBox*>(box)) return BoxKind::Amount;
    if (dynamic_cast<tavro::NumberEdit*>(box) || qobject_cast<QSpinBox*>(box) || qobject_cast<QDoubleSpinBox*>(box))
        return BoxKind::Number;
    return BoxKind::Text;
}

// Whether a box reads what is typed as a number by itself: a number validator, or a mask or
// pattern of digits only.
bool readsDigits(QWidget* box) {
    auto* e = qobject_cast<QLineEdit*>(box);
    if (!e) return false;
    if (qobject_cast<const QIntValidator*>(e->validator()) || qobject_cast<const QDoubleValidator*>(e->validator()))
        return true;
    if (auto* r = qobject_cast<const QRegularExpressionValidator*>(e->validator()))
        return !r->regularExpression().pattern().contains(QStringLiteral("\\D")) &&
               r->regularExpression().pattern().contains(QStringLiteral("0-9"));
    const QString mask = e->inputMask().section(u';', 0, 0);
    return !mask.isEmpty() && !mask.contains(QRegularExpression(QStringLiteral("[AaNnXx]")));
}

TEST_F(BoxInputMethod, EveryBoxOfANumberADateOrACodeTakesNoInputMethodText) {
    // Each kind of box and whether it takes input-method text.
    const std::map<BoxKind, bool> takes = {
        {BoxKind::Number, false}, {BoxKind::Amount, false},     {BoxKind::Date, false},
        {BoxKind::Code, false},   {BoxKind::PostalCode, false}, {BoxKind::Telephone, false},
    };
    QStringList wrong, noRow, numbersAsText;
    std::map<BoxKind, int> found;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& window, QWidget* w) {
        for (QWidget* box : tavro::test::typedBoxes(w)) {
            const BoxKind kind = tavro::boxKind(box);
            const QString name = window + u'.' + tavro::test::boxName(box);
            if (kind == BoxKind::Text) {
                if (readsDigits(box) || kindOfClass(box) != BoxKind::Text) numbersAsText << name;
                continue;
            }
            ++found[kind];
            const auto row = takes.find(kind);
            if (row == takes.end()) {
                noRow << name + QStringLiteral(" (") + QString::fromLatin1(tavro::test::kindName(kind)) + u')';
                continue;
            }
            if (tavro::takesInputMethod(box) != row->second)
                wrong << name + QStringLiteral(" (") + QString::fromLatin1(tavro::test::kindName(kind)) + u')';
        }
    });
    EXPECT_EQ(wrong.join(u'\n').toStdString(), "") << "boxes that take input-method text";
    EXPECT_EQ(noRow.join(u'\n').toStdString(), "") << "kinds of box the table has no row for";
    EXPECT_EQ(numbersAsText.join(u'\n').toStdString(), "") << "boxes that read numbers but hold text";
    // Every kind of the table is a kind some window has: a row nothing answers to is a sign the
    // boxes were not found.
    for (const auto& [kind, takesText] : takes) EXPECT_GT(found[kind], 0) << tavro::test::kindName(kind);
}

}  // namespace

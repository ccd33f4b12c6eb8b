// A store writes only what its clerk changed; a value another window stored differently since is
// named before it is written over, and Enter keeps the other window's value.
#include "platform/msgbox.h"
#include "platform/storedvalues.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tavro;

namespace {

// One row of the table: the values, the answer the handler gives, and what valuesToWrite must
// return. Each StoredValue is given as its name, the value when this window loaded it, the value
// in this window and the value stored now, with an optional text shown in the question, as
// "41,500" for 41500.
struct Case {
    const char* what;
    QList<StoredValue> values;
    std::optional<int> answer;  // nothing: no question may be asked; kEnter below: Enter pressed
    bool store;
    // One flag per value, in order, telling whether that value is written; a value changed only in
    // another window gets false, and its stored value is kept.
    QList<bool> write;
    // The values to store, compared only when store is true.
    QVariantList values_after;
    QString asked;  // the question, when one is asked
};

// Stands for pressing Enter: the handler then returns enterAnswer for the buttons shown, not a
// fixed button.
constexpr int kEnter = -1;

TEST(StoredValuesTest, WritesOnlyWhatTheClerkChangedAndNamesWhatBothChanged) {
    const QString name = QStringLiteral("氏名");
    const QString km = QStringLiteral("走行距離");
    const QString tel = QStringLiteral("電話番号");
    const Case cases[] = {
        {"nothing typed, nothing stored elsewhere",
         {{name, "山田太郎", "山田太郎", "山田太郎"}, {km, 40000, 40000, 40000}},
         std::nullopt, true, {false, false}, {"山田太郎", 40000}, {}},
        {"typed here only",
         {{name, "山田太郎", "山田花子", "山田太郎"}, {km, 40000, 40000, 40000}},
         std::nullopt, true, {true, false}, {"山田花子", 40000}, {}},
        {"stored elsewhere only: not written back, the stored value kept",
         {{name, "山田太郎", "山田太郎", "山田次郎"}, {km, 40000, 41500, 40000}},
         std::nullopt, true, {false, true}, {"山田次郎", 41500}, {}},
        {"both stored the same value: no question",
         {{name, "山田太郎", "山田次郎", "山田次郎"}},
         std::nullopt, true, {true}, {"山田次郎"}, {}},
        {"both changed, Enter: nothing stored",
         {{name, "山田太郎", "山田花子", "山田次郎"}, {tel, "03-1111", "03-2222", "03-1111"}},
         kEnter, false, {false, false}, {"山田花子", "03-2222"},
         "氏名は他の画面で「山田次郎」に変更されています。\r\nこの画面で入力した内容で上書きしますか？"},
        {"both changed, No: nothing stored",
         {{name, "山田太郎", "山田花子", "山田次郎"}},
         vbNo, false, {false}, {"山田花子"},
         "氏名は他の画面で「山田次郎」に変更されています。\r\nこの画面で入力した内容で上書きしますか？"},
        {"two clashes asked once, Yes: the typed values written, the untouched one as stored now",
         {{name, "山田太郎", "山田花子", "山田次郎"}, {km, 40000, 42000, 41500, "41,500"}, {tel, "03-1111", "03-1111", ""}},
         vbYes, true, {true, true, false}, {"山田花子", 42000, ""},
         "氏名は他の画面で「山田次郎」に変更されています。\r\n走行距離は他の画面で「41,500」に変更されています。\r\n"
         "この画面で入力した内容で上書きしますか？"},
        {"a value emptied elsewhere is named as empty",
         {{tel, "03-1111", "03-2222", ""}},
         vbYes, true, {true}, {"03-2222"},
         "電話番号は他の画面で「（空欄）」に変更されています。\r\nこの画面で入力した内容で上書きしますか？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList asked;
        int buttons = 0;
        setMsgBoxHandler([&](const MsgBoxCall& call) {
            asked << call.prompt;
            buttons = call.buttons;
            // A fixed answer is returned as given; kEnter, and a case with no answer, get what
            // Enter would give, so a question asked where none may be still gets an answer and is
            // then caught by the check below.
            return c.answer && *c.answer != kEnter ? *c.answer : enterAnswer(call.buttons);
        });
        const ValuesToWrite w = valuesToWrite(c.values);
        // Cleared right after the call, so no later case or test reaches this handler, whose
        // captured locals end with the loop body.
        setMsgBoxHandler({});
        EXPECT_EQ(w.store, c.store);
        EXPECT_EQ(w.write, c.write);
        if (c.store) EXPECT_EQ(w.values, c.values_after);
        // Every case with an answer expects exactly one question, even with two clashes; those are
        // named in one prompt, joined by \r\n, before the final question.
        if (c.answer) {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_EQ(asked[0], c.asked);
            // The buttons shown must make No the Enter answer, so Enter never writes over the
            // other window's value.
            EXPECT_EQ(enterAnswer(buttons), vbNo) << "No is the default";
        } else {
            EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
        }
    }
}

}  // namespace

// A clerk types a customer's name with the input method on. Every window that stores a customer's
// name keeps the reading of what was converted with it, as the customer editor keeps it, so that
// the customer list's kana rows find the customer. The windows are found from the program: each
// window that stores what is typed is stored once, and the box that shows the name its stored row
// holds is its name box. Each name box is typed the ways a clerk names a customer: a rename over the
// name shown (Ctrl+A, a conversion confirmed by a click on another box, as recorded from a real
// input method in the small customer form), and a name typed into the emptied box, confirmed by
// Enter; the conversion confirmed by a click is confirmed on the postal code box, as recorded.
#include "support/imereplay.h"
#include "support/storingwindows.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using customers_test::u;
using tavro::test::StoringWindow;

// The recording: the small customer form's name (KokyakuName) selected whole by Ctrl+A,
// "yamadataichi" converted by Space, the conversion confirmed by a click on the postal code box.
const QString kRename = QStringLiteral("customer-renamed-then-click-box.jsonl");

class CustomerNames : public tavro::test::StoringWindowsTest {
protected:
    // With the component libraries, as the shop has them: the customer editor's name box is the
    // reading-capture control.
    tavro::test::ProgramFolder::Options options() const override {
        tavro::test::ProgramFolder::Options o = StoringWindowsTest::options();
        o.copyBinaries = true;
        return o;
    }
    // The box clicked to confirm a conversion: the window's postal code box, as in the recording.
    static QLineEdit* postalBox(QWidget* window) {
        for (QWidget* b : tavro::test::boxesOfKind(window, {tavro::BoxKind::PostalCode}))
            if (auto* e = qobject_cast<QLineEdit*>(b); e && e->isVisibleTo(window) && e->window() == window) return e;
        return nullptr;
    }
    QVariant readingOf(const QString& name) {
        return scalar(u("SELECT カナ呼び名 FROM 顧客マスター WHERE 顧客名 = ? ORDER BY 顧客コード DESC"), {name});
    }
    // Customer 1 as the shop has it, whatever a window stored over it.
    void restoreCustomerOne() {
        folder->db().execute(u("UPDATE 顧客マスター SET 顧客名 = '山田太郎', カナ呼び名 = 'ﾔﾏﾀﾞﾀﾛｳ' WHERE 顧客コード = 1"));
        folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客名 IN ('山田太一', '渡辺一郎') AND 顧客コード > 1"));
    }
};

TEST_F(CustomerNames, EveryNameBoxStoresTheReadingOfTheNameTyped) {
    struct NameBox {
        const StoringWindow* window;
        QString box;
    };
    const std::vector<StoringWindow> all = storingWindows();
    std::vector<NameBox> found;
    QStringList names;
    // A box that shows a customer's name (one stored, or the one a window was typed to store anew)
    // is a name box when what is typed into it is stored as a customer's name.
    auto customerNames = [this] {
        QStringList out{u(kName)};
        tavro::Cursor c = folder->db().cursor(u("SELECT 顧客名 FROM 顧客マスター WHERE 顧客名 IS NOT NULL"));
        while (c.next()) out << c.value(0).toString();
        return out;
    };
    for (const StoringWindow& w : all) {
        QWidget* window = w.open();
        QStringList candidates;
        const QStringList stored = customerNames();
        for (QWidget* b : tavro::test::typedBoxes(window))
            if (auto* e = qobject_cast<QLineEdit*>(b); e && e->isVisibleTo(window) && stored.contains(e->text()))
                candidates << e->objectName();
        reset();
        for (const QString& candidate : candidates) {
            window = w.open();
            QLineEdit* box = nullptr;
            for (QWidget* b : tavro::test::typedBoxes(window))
                if (b->objectName() == candidate) box = qobject_cast<QLineEdit*>(b);
            const QString marker = u("名前確認") + QString::number(found.size());
            tavro::test::ModalCloser closer;  // a helper a box opens by itself
            closer.keep(window);
            box->setText(marker);
            w.store(window);
            const bool isName = scalar(u("SELECT COUNT(*) FROM 顧客マスター WHERE 顧客名 = ?"), {marker}).toInt() > 0;
            folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客名 = ? AND 顧客コード > 10"), {marker});
            restoreCustomerOne();
            reset();
            if (!isName) continue;
            found.push_back({&w, candidate});
            names << u(w.name) + u'.' + candidate;
        }
    }
    RecordProperty("name boxes", names.join(u", ").toStdString());
    // The windows known to take a customer's name: a table that finds none of them found none at all.
    for (const char* window : {"frm顧客のみ", "frm整備顧客", "frm任意保険顧客", "Kokyaku"})
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const NameBox& n) { return u(n.window->name) == u(window); }))
            << window << " in " << names.join(u", ").toStdString();

    const struct {
        const char* way;
        std::function<void(QLineEdit* name, QLineEdit* other)> type;
        const char* name;
        const char* reading;
    } ways[] = {
        {"a rename: Ctrl+A, a conversion confirmed by a click on another box",
         [](QLineEdit* name, QLineEdit* other) {
             tavro::test::replayTyping(tavro::test::typedSteps(kRename), [&](const QString& clicked) {
                 tavro::test::clickThroughWindow(clicked == u("KokyakuName") ? name : other);
             });
         },
         "山田太一", "ﾔﾏﾀﾞﾀｲﾁ"},
        {"a name typed into the emptied box, confirmed by Enter",
         [](QLineEdit* name, QLineEdit* other) {
             tavro::test::clickThroughWindow(name);
             name->selectAll();
             QTest::keyClick(name, Qt::Key_Delete);
             tavro::test::replay(name, u("watanabe-ichirou-one-conversion.jsonl"));
             tavro::test::clickThroughWindow(other);
         },
         "渡辺一郎", "ﾜﾀﾅﾍﾞｲﾁﾛｳ"},
    };
    for (const NameBox& n : found)
        for (const auto& way : ways) {
            SCOPED_TRACE((u(n.window->name) + u'.' + n.box + u(": ") + u(way.way)).toStdString());
            restoreCustomerOne();
            // The reading of another name first, so that a reading left as it was shows.
            folder->db().execute(u("UPDATE 顧客マスター SET カナ呼び名 = 'ｽｽﾞｷ' WHERE 顧客コード = 1"));
            QWidget* window = n.window->open();
            QLineEdit* name = nullptr;
            for (QWidget* b : tavro::test::typedBoxes(window))
                if (b->objectName() == n.box) name = qobject_cast<QLineEdit*>(b);
            ASSERT_TRUE(name);
            QLineEdit* other = postalBox(window);
            ASSERT_TRUE(other) << "no postal code box to click";
            way.type(name, other);
            tavro::test::settleEvents();
            EXPECT_EQ(name->text().toStdString(), u(way.name).toStdString());
            folder->clearMsgBoxes();
            n.window->store(window);
            EXPECT_EQ(readingOf(u(way.name)).toString().toStdString(), u(way.reading).toStdString())
                << folder->prompts().join(u'|').toStdString();
            reset();
        }
    restoreCustomerOne();
}

}  // namespace

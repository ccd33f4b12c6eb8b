// A date typed in parts (era, year, month, day) takes the years of its era only, as every era date
// box does: a year beyond the era (昭和65, 令和100) is refused aloud as the box is left, naming the
// era and its last year, and the box keeps no part of it. The boxes are found from the program:
// every registered window opened, every plain box of a part of a date (not a date box) with the
// year's caption 年 at its right and its era at its left, as a list of eras or the era's name.
#include "common/entrywidgets.h"
#include "common/eradate.h"
#include "platform/inputmethod.h"
#include "program_start.h"
#include "support/screenchecks.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class EraYears : public e2e_test::ProgramStarted {
protected:
    void fill() override { tavro::test::writeOpenersHandOffs(*folder); }
};

// The era at the left of a box: a list of eras (its items are era names) or a label naming one.
// Null when what stands there is no era.
QWidget* eraBeside(const tavro::test::Placed& box, const QStringList& eras) {
    // The nearest list or label at the left on the box's row.
    QWidget* best = nullptr;
    int bestGap = tavro::test::kBeside + 1;
    for (QWidget* w : box.w->window()->findChildren<QWidget*>()) {
        if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QLabel*>(w)) continue;
        if (!w->isVisibleTo(box.w->window()) || w->isAncestorOf(box.w)) continue;
        const QRect r(w->mapTo(box.w->window(), QPoint(0, 0)), w->size());
        if (!tavro::test::sameRow(box.r, r) || r.right() > box.r.left() + 1) continue;
        const int gap = box.r.left() - r.right();
        if (gap < bestGap) {
            best = w;
            bestGap = gap;
        }
    }
    if (auto* list = qobject_cast<QComboBox*>(best)) return list->count() > 0 && eras.contains(list->itemText(list->count() - 1)) ? best : nullptr;
    if (auto* label = qobject_cast<QLabel*>(best)) return eras.contains(label->text().trimmed()) ? best : nullptr;
    return nullptr;
}

// The caption at the right of a box.
QString captionRight(const std::vector<tavro::test::Placed>& items, const tavro::test::Placed& box) {
    const tavro::test::Placed* n = tavro::test::neighbour(items, box, 1, 0);
    if (!n) return {};
    if (auto* l = qobject_cast<QLabel*>(n->w)) return l->text();
    return {};
}

// The page or panel that holds a box brought forward, as the clerk opens it.
void bringForward(QWidget* box) {
    for (QWidget* p = box; p && !p->isWindow(); p = p->parentWidget()) {
        if (auto* tabs = p->parentWidget() ? qobject_cast<QTabWidget*>(p->parentWidget()->parentWidget()) : nullptr)
            tabs->setCurrentWidget(p);
        else if (p->isHidden())
            p->show();
    }
    QCoreApplication::processEvents();
}

}  // namespace

// Every era year box of every window × a year beyond its era and its era's last year, each left
// by Tab: beyond it is refused with the era's name and last year, and the box is emptied; the
// last year stays without a word.
TEST_F(EraYears, EveryEraYearBoxRefusesAYearBeyondItsEra) {
    const QStringList eras = tavro::eraNames();
    ASSERT_FALSE(eras.isEmpty());
    QStringList found;
    tavro::test::forEachRegisteredWindow(*folder, frame, [&](const QString& window, QWidget* w) {
        // Each box on its page brought forward, its place read there.
        for (QWidget* candidate : tavro::test::boxesOfKind(w, {tavro::BoxKind::Date})) {
            auto* box = qobject_cast<QLineEdit*>(candidate);
            if (!box || dynamic_cast<tavro::EraDateBox*>(box)) continue;
            bringForward(box);
            const std::vector<tavro::test::Placed> items = tavro::test::placedItems(w);
            const auto at = std::find_if(items.begin(), items.end(), [&](const tavro::test::Placed& p) { return p.w == box; });
            if (at == items.end()) continue;
            if (!captionRight(items, *at).startsWith(u("年"))) continue;
            QWidget* era = eraBeside(*at, eras);
            if (!era) continue;
            const QString name = window + u'.' + tavro::test::boxName(box);
            found << name;
            // A list of eras: 昭和, which ran 64 years; an era named: the running one, up to 99.
            auto* list = qobject_cast<QComboBox*>(era);
            const QString eraName = list ? u("昭和") : static_cast<QLabel*>(era)->text().trimmed();
            const int last = list ? 64 : 99;
            for (const int year : {last + 1, last}) {
                SCOPED_TRACE((name + u' ' + eraName + QString::number(year)).toStdString());
                if (list) {
                    list->setFocus(Qt::MouseFocusReason);
                    list->setCurrentIndex(list->findText(eraName));
                    ASSERT_EQ(list->currentText(), eraName);
                }
                box->setFocus(Qt::MouseFocusReason);
                box->selectAll();
                tavro::test::typeText(box, QString::number(year));
                folder->clearMsgBoxes();
                QTest::keyClick(box, Qt::Key_Tab);
                tavro::test::settleEvents();
                if (year > last) {
                    EXPECT_EQ(folder->prompts(), QStringList{u("%1%2年 という年は入力できません（%1は%3年までです）。")
                                                                 .arg(eraName).arg(year).arg(last)});
                    EXPECT_EQ(box->text(), QString());
                } else {
                    EXPECT_EQ(folder->prompts(), QStringList{});
                    EXPECT_EQ(box->text(), QString::number(year));
                }
                folder->clearMsgBoxes();
            }
        }
    });
    RecordProperty("era year boxes", found.join(u", ").toStdString());
    // The windows known to have one: a table that finds none of them found none at all.
    for (const char* window : {"frm保険IN", "frm顧客のみ", "frm整備顧客", "frm任意保険顧客"})
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const QString& f) { return f.startsWith(u(window) + u'.'); }))
            << window << " in " << found.join(u", ").toStdString();
}

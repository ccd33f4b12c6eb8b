// Every list a window offers that is read from a table or a file the program keeps follows it: a
// value another window (or the source's one writer) stores there is offered at once, the clerk's
// place in the list stays as the clerk left it (the text typed, the entry chosen, an open popup and
// the entry highlighted in it, a list box's row), and typing the value into the box adds nothing.
//
// The subjects come from the program: every registered window opened on customer 1 and its car, and
// in it every drop-down, list box and grid column with choices. A list reads its source through the
// one shared piece (SourcedList), which names the source; a list that follows none is one of the
// program's own fixed lists (named below, with what it offers) or fails the test, and so does a
// source without a writer here.
#include "common/vbvalue.h"
#include "common/vehicle_master.h"
#include "consoles/codelists.h"
#include "consoles/frmnumber.h"
#include "consoles/hokendict.h"
#include "documents/jibaitables.h"
#include "documents/layouteditor.h"
#include "documents/layoutstore.h"
#include "documents/layoutwindows.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "program_start.h"
#include "shell/globals.h"
#include "shell/sourcedlist.h"
#include "shell/windowregistry.h"
#include "slips/feelists.h"
#include "slips/frmmentesyohi.h"
#include "slips/shopmaster.h"
#include "support/modals.h"
#include "support/windowboxes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <functional>
#include <iostream>
#include <map>
#include <set>

namespace {

using e2e_test::settle;
using tavro::Grid;
using tavro::ListSource;
using tavro::SourcedList;

QString u(const char* s) { return QString::fromUtf8(s); }

// The lists that are the program's own (their entries written in its code), or read from a table
// no window writes: by window and box (a regular expression over the box's name), with why.
struct Fixed {
    const char* window;  // a regular expression over the registered name
    const char* box;
    const char* why;
};
const Fixed kFixed[] = {
    {".*", "^TextPRNNM$", "the printers installed"},
    {".*", "^(Cmb_Rikuji|Rikuun|cmb陸運支局)$", "the transport offices, a list of the program's own"},
    {"^frm保険IN$", "^Combo1_2$", "the prefectures (M_県名選択: no window writes it)"},
    {"^frm保険IN$", "^Combo1_[013]$", "種別, 用途, 自営区分: the program's own"},
    {".*", "^SEX$", "男, 女, 会"},
    {".*", "^cbo_NENGO$", "the eras (M_年号: no window writes it)"},
    {".*", "^(cmbKei|frmPrnHAGAKI>QComboBox|frmPrnSet>QComboBox)$", "the honorifics and the label sheets, the program's own"},
    {"^Jiten$", "^cmb取引銀行$", "the banks (Tavro.ini's BankList: no window writes it)"},
    {"^(Jiten|frmUser)$", "^(cmb口座種類|Kouza)$", "普通預金, 口座預金"},
    {"^Nyukin$", "^Kubun_[0-9]+$", "the ways of payment, the program's own"},
    {"^(Nyukin|OilKeep)$", "^(kokyaku|Kokyaku|Syamei_[0-9]+)$", "customers and their cars: lists of records, not of a table's entries (the records tables cover them)"},
    {"^OilKeep$", "^Oil_[0-9]+$", "the oils (オイルマスター: no window writes it)"},
    {"^frmYUBIN$", "^(cmbKen|List[123])$", "the postal data (no window writes it)"},
    {"^frm任意保険顧客$", "^(Cmb前契約|Cmb4_[0-9]+)$", "有, 無, 不明 and ×, ○"},
    // Grid columns (name:column): 印刷 True/False, the kinds of item, the tax kinds.
    {".*", "^(vsFGrid|PrnGrid|vsF):[0-6]$", "印刷, the item kinds and the tax kinds: the program's own"},
};

// Sources no window writes: a list may follow one, and then has nothing to follow.
const std::set<QString> kWrittenByNone = {u("T_車番号分類記号")};

// A list of a window, found again in the window opened afresh.
struct Subject {
    QString window;
    QString box;      // boxName
    int nth = 0;      // among the window's lists of that name and kind
    int column = -1;  // a grid's column with choices
    QString kind;     // "combo", "list", "grid"
    QString describe() const {
        return window + u(" ") + box + (nth ? QStringLiteral("#%1").arg(nth) : QString()) +
               (column >= 0 ? QStringLiteral(":%1").arg(column) : QString());
    }
};

bool ownedBy(QWidget* w, QWidget* window) { return w->window() == window; }

QList<Subject> listsOf(const QString& name, QWidget* window) {
    QList<Subject> out;
    std::map<std::pair<QString, QString>, int> seen;
    auto add = [&](QWidget* w, const QString& kind, int column) {
        Subject s{name, tavro::test::boxName(w), 0, column, kind};
        if (column <= 0) s.nth = seen[{kind, s.box}]++;
        out << s;
    };
    for (QComboBox* c : window->findChildren<QComboBox*>())
        if (ownedBy(c, window)) add(c, u("combo"), -1);
    for (QListWidget* l : window->findChildren<QListWidget*>())
        if (ownedBy(l, window)) add(l, u("list"), -1);
    for (Grid* g : window->findChildren<Grid*>()) {
        if (!ownedBy(g, window) || !g->editable()) continue;
        std::set<int> columns;
        for (int c = 0; c < g->cols(); ++c)
            if (!g->colComboList(c).isEmpty()) columns.insert(c);
        for (SourcedList* s : SourcedList::of(g)) columns.insert(s->column());
        for (const int c : columns) add(g, u("grid"), c);
    }
    return out;
}

QWidget* find(QWidget* window, const Subject& s) {
    QList<QWidget*> candidates;
    if (s.kind == u("combo")) {
        for (QComboBox* c : window->findChildren<QComboBox*>()) candidates << c;
    } else if (s.kind == u("list")) {
        for (QListWidget* l : window->findChildren<QListWidget*>()) candidates << l;
    } else {
        for (Grid* g : window->findChildren<Grid*>()) candidates << g;
    }
    int n = 0;
    for (QWidget* w : candidates)
        if (ownedBy(w, window) && tavro::test::boxName(w) == s.box && (s.kind == u("grid") || n++ == s.nth)) return w;
    return nullptr;
}

SourcedList* followed(QWidget* list, int column) {
    for (SourcedList* s : SourcedList::of(list))
        if (s->column() == column) return s;
    return nullptr;
}

const Fixed* fixedOf(const Subject& s) {
    const QString box = s.column >= 0 ? s.box + QStringLiteral(":%1").arg(s.column) : s.box;
    for (const Fixed& f : kFixed)
        if (QRegularExpression(u(f.window)).match(s.window).hasMatch() && QRegularExpression(u(f.box)).match(box).hasMatch())
            return &f;
    return nullptr;
}

// What a list offers.
QStringList offered(QWidget* list, int column) {
    QStringList out;
    if (auto* c = qobject_cast<QComboBox*>(list)) {
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i).trimmed();
    } else if (auto* l = qobject_cast<QListWidget*>(list)) {
        for (int i = 0; i < l->count(); ++i) out << l->item(i)->text().trimmed();
    } else if (auto* g = qobject_cast<Grid*>(list)) {
        // "#1;氏名|#2;金額|": the captions offered
        for (const QString& entry : g->colComboList(column).split(u'|', Qt::SkipEmptyParts)) out << entry.section(u';', -1);
    }
    return out;
}

// The clerk's place in a list, as it reads.
QString placeOf(QWidget* list) {
    if (auto* c = qobject_cast<QComboBox*>(list)) {
        const int i = c->currentIndex();
        QString place = QStringLiteral("chosen [%1|%2]").arg(i >= 0 ? c->itemText(i) : QString(), i >= 0 ? c->itemData(i).toString() : QString());
        if (QLineEdit* e = c->lineEdit())
            place += QStringLiteral(" typed [%1] cursor %2 selected %3").arg(e->text()).arg(e->cursorPosition()).arg(e->selectedText());
        QAbstractItemView* v = c->view();
        if (v && v->isVisible()) place += QStringLiteral(" popup on [%1]").arg(v->currentIndex().data().toString());
        return place;
    }
    if (auto* l = qobject_cast<QListWidget*>(list))
        return QStringLiteral("row [%1] scroll %2").arg(l->currentItem() ? l->currentItem()->text() : QString()).arg(l->verticalScrollBar()->value());
    return {};
}

// The clerk's ways with a list before the other store: a choice and typing in the box, or the
// popup open on an entry.
struct Way {
    const char* name;
    std::function<bool(QWidget*)> make;  // false: the list has no such place
};
const Way kWays[] = {
    {"chosen and typed",
     [](QWidget* list) {
         if (auto* c = qobject_cast<QComboBox*>(list)) {
             if (c->count() > 1) c->setCurrentIndex(c->count() > 2 ? 2 : 1);
             if (QLineEdit* e = c->lineEdit()) {
                 e->end(false);
                 e->insert(u("1"));
                 e->cursorBackward(false);
             }
             return true;
         }
         if (auto* l = qobject_cast<QListWidget*>(list)) {
             if (l->count() > 0) l->setCurrentRow(l->count() - 1);
             return true;
         }
         return qobject_cast<Grid*>(list) != nullptr;
     }},
    {"popup open",
     [](QWidget* list) {
         auto* c = qobject_cast<QComboBox*>(list);
         if (!c || c->count() < 2) return false;
         c->showPopup();
         settle();
         c->view()->setCurrentIndex(c->model()->index(1, c->modelColumn(), c->rootModelIndex()));
         return c->view()->isVisible();
     }},
};

class ListsFollow;

// A writer of a source: stores a new entry as another window or the source's one writer does
// (n makes it new), giving the text the list shows for it; and how many entries the source holds
// with a text (a list that adds what is typed adds it there).
struct Writer {
    std::function<QString(ListsFollow&, const Subject&, QWidget* window, int n)> store;
    std::function<int(QWidget* window, const QString& text)> held;
    // Opens the other window before the clerk is in the list (then the window of the list is
    // the active one again): a store there is a click, which takes no popup down.
    std::function<void(ListsFollow&)> prepare;
};

class ListsFollow : public e2e_test::ProgramStarted {
public:
    // A small shop: customer 1 and its car 5; the hand-offs the windows that print read.
    void seed() override {
        e2e_test::fillSmallShop(*g_DB);
        ASSERT_NO_FATAL_FAILURE(tavro::test::writeOpenersHandOffs(*folder));
    }

    // The window opened on customer 1 and car 5, beside the others.
    QWidget* open(const QString& name) {
        g_KokyakuCode = 1;
        g_SyaryoID = 5;
        QWidget* w = openRegistered(name, true);
        if (w) w->setWindowModality(Qt::NonModal);
        settle();
        return w;
    }
    // Another registered window opened beside.
    QWidget* beside(const char* name) { return openRegistered(u(name), true); }
};

int countIn(tavro::Database& db, const QString& table, const QString& column, const QString& text, const QString& more = {},
            const QVariantList& binds = {}) {
    return db.scalar(u("SELECT COUNT(*) FROM %1 WHERE TRIM(%2) = ?%3").arg(tavro::quoteName(table), tavro::quoteName(column), more),
                     QVariantList{text} + binds)
        .toInt();
}

Writer codeList(int kind) {
    return {[kind](ListsFollow&, const Subject&, QWidget*, int n) {
                const QString text = QStringLiteral("追加%1").arg(n);
                QComboBox scratch;
                EXPECT_GT(tavro::consoles::pf_AddListData(text, kind, &scratch), 0);
                return text;
            },
            [kind](QWidget*, const QString& text) {
                const auto* l = tavro::consoles::codeListOfKind(kind);
                return countIn(*g_DB, u(l->table), u(l->nameColumn), text);
            }};
}

Writer nameList(const QString& table, const QString& column) {
    return {[table, column](ListsFollow&, const Subject&, QWidget*, int n) {
                const QString text = QStringLiteral("追加%1").arg(n);
                tavro::consoles::addStoredName(table, column, text);
                return text;
            },
            [table, column](QWidget*, const QString& text) { return countIn(*g_DB, table, column, text); }};
}

// The fee window (諸費金額設定) adds a line to the list and saves it.
Writer feeList(int list) {
    return {[list](ListsFollow&, const Subject&, QWidget*, int n) {
                const QString amount = QString::number(13000 + 10 * n);
                EXPECT_TRUE(tavro::isLoaded<frmメンテ諸費>());
                if (!tavro::isLoaded<frmメンテ諸費>()) return amount;
                auto* fees = &tavro::form<frmメンテ諸費>();
                fees->SSTab1->setCurrentIndex(list);
                fees->Command7_Click(5);  // 追加
                Grid* g = fees->vsFGrid[size_t(list)];
                g->setTextMatrix(g->rows() - 1, 1, amount);
                fees->Command2[size_t(list)]->click();
                return amount;
            },
            [list](QWidget*, const QString& text) {
                int n = 0;
                for (const auto& e : tavro::slips::readFeeList(tavro::appFile(u(tavro::slips::kFeeLists[list].file))))
                    n += tavro::typedGroupedNumber(e.amount).value == text.toDouble();
                return n;
            },
            [](ListsFollow& t) { t.beside("frmメンテ諸費"); }};
}

// The insurer list (保険会社登録) stores a new insurer.
Writer insurers() {
    return {[](ListsFollow&, const Subject&, QWidget*, int n) {
                const QString name = QStringLiteral("保険%1").arg(n);
                auto* list = tavro::layout::loadedWindow<frmメンテ保険会社>();
                EXPECT_TRUE(list);
                if (!list) return name;
                auto* m = list->model();
                m->appendRow();
                EXPECT_TRUE(m->setData(m->index(m->rowCount() - 1, m->columnOf(u("保険会社名"))), name, Qt::EditRole));
                return name;
            },
            [](QWidget*, const QString& text) {
                auto db = tavro::Database::open(tavro::appFile(QString::fromLatin1(tavro::files::LayoutJibai)));
                return countIn(*db, u("M_保険会社"), u("保険会社名"), text);
            }};
}

// A layout stored in the layout file by another window (its 基本更新).
Writer layouts(const QString& file) {
    return {[file](ListsFollow&, const Subject&, QWidget* window, int n) {
                const QString name = QStringLiteral("書式%1").arg(n);
                auto* editor = window->findChild<tavro::layout::LayoutEditor*>();
                const auto generation = editor && editor->store() ? editor->store()->generation() : tavro::layout::Generation::Second;
                auto store = tavro::layout::LayoutStore::open(file, generation);
                tavro::layout::HeaderInput h;
                h.did = store->nextFreeNumber();
                h.nm = name;
                store->saveHeader(h);
                return name;
            },
            [file](QWidget*, const QString& text) {
                auto db = tavro::Database::open(tavro::appFile(file));
                return countIn(*db, u("DATA基本"), u("NM"), text);
            }};
}

// The hand-off written again with one more column by its opener, which asks for the window again.
Writer handOff(const QString& file) {
    return {[file](ListsFollow&, const Subject& s, QWidget*, int n) {
                const QString caption = QStringLiteral("項目%1").arg(n);
                Grid g;
                EXPECT_TRUE(g.loadGrid(tavro::appFile(file)));
                g.setCols(g.cols() + 1);
                g.setTextMatrix(0, g.cols() - 1, caption);
                EXPECT_TRUE(g.saveGrid(tavro::appFile(file)));
                if (const tavro::WindowEntry* e = tavro::findWindow(s.window); e && e->instance) e->instance();
                return caption;
            },
            {}};
}

std::map<QString, Writer> writers() {
    std::map<QString, Writer> out;
    for (const auto& l : tavro::consoles::codeLists()) out[u(l.table)] = codeList(l.kind);
    for (int i = 0; i < tavro::slips::kFeeListCount; ++i) out[u(tavro::slips::kFeeLists[i].file)] = feeList(i);
    out[u("作業マスタ")] = nameList(u("作業マスタ"), u("作業名"));
    for (const QString& t : {tavro::consoles::staffTable(0), tavro::consoles::staffTable(1), tavro::consoles::kDict保険種類,
                             tavro::consoles::kDict運転条件, tavro::consoles::kDict運転子供条件})
        out[t] = nameList(t, u("NM"));
    out[u("MD_車名")] = {[](ListsFollow&, const Subject&, QWidget*, int n) {
                            const QString name = QStringLiteral("車名%1").arg(n);
                            EXPECT_TRUE(puf_Add車名Data(name));
                            return name;
                        },
                        [](QWidget*, const QString& text) { return countIn(*g_DB, u("MD_車名"), u("車名"), text); }};
    // A nickname of the car name the window's maker box shows.
    const auto makerKey = [](QWidget* window) {
        auto* maker = window->findChild<QComboBox*>(u("cmbメーカー名"));
        return maker ? tavro::consoles::keyOfBox(maker) : 0;
    };
    out[u("MD_愛称")] = {[makerKey](ListsFollow&, const Subject&, QWidget* window, int n) {
                            const QString name = QStringLiteral("愛称%1").arg(n);
                            EXPECT_TRUE(puf_Add愛称Data(name, qint16(makerKey(window))));
                            return name;
                        },
                        [makerKey](QWidget* window, const QString& text) {
                            return countIn(*g_DB, u("MD_愛称"), u("愛称"), text, u(" AND 車名CD = ?"), {makerKey(window)});
                        }};
    out[u("T_車番号分類地区")] = {[](ListsFollow&, const Subject&, QWidget*, int n) {
                                     const QString name = QStringLiteral("地区%1").arg(n);
                                     EXPECT_TRUE(frmNumber::pf_分類地区Add(name));
                                     return name;
                                 },
                                 [](QWidget*, const QString& text) { return countIn(*g_DB, u("T_車番号分類地区"), u("分類地区名"), text); }};
    out[u("T_車番号分類番号")] = {[](ListsFollow&, const Subject&, QWidget*, int n) {
                                     const QString number = QString::number(900 + n);
                                     EXPECT_TRUE(frmNumber::pf_分類番号Add(number));
                                     return number;
                                 },
                                 [](QWidget*, const QString& text) { return countIn(*g_DB, u("T_車番号分類番号"), u("分類番号"), text); }};
    out[u("M_保険会社")] = insurers();
    // A classification stored by the classification editor (工賃分類, 部品分類).
    for (const auto kind : {tavro::shopmaster::Kind::Labour, tavro::shopmaster::Kind::Parts}) {
        const QString table = tavro::shopmaster::classificationTable(kind);
        out[table] = {[kind](ListsFollow&, const Subject&, QWidget*, int n) {
                          const QString name = QStringLiteral("分類%1").arg(n);
                          QList<tavro::shopmaster::Classification> list = tavro::shopmaster::readClassifications(*g_DB, kind);
                          qint32 code = 0;
                          for (const auto& c : list) code = std::max(code, c.code);
                          list.push_back({code + 1, name});
                          QString error;
                          EXPECT_TRUE(tavro::shopmaster::rewriteClassifications(*g_DB, kind, list, &error)) << error.toStdString();
                          return name;
                      },
                      [table, kind](QWidget*, const QString& text) {
                          int n = 0;
                          for (const auto& c : tavro::shopmaster::readClassifications(*g_DB, kind)) n += c.name == text;
                          return n;
                      }};
    }
    for (const char* f : {tavro::files::LayoutHagakiBack, tavro::files::LayoutA4Copy, tavro::files::LayoutKeiCopy,
                          tavro::files::LayoutKeiApplication, tavro::files::LayoutJibai, tavro::files::LayoutAddress})
        out[QString::fromLatin1(f)] = layouts(QString::fromLatin1(f));
    for (const char* f : {"Temp.vsg", "Syaken.vsg", "Jibai.vsg"}) out[u(f)] = handOff(u(f));
    return out;
}

// Whether the window shows a hand-off that holds the caption (it took the file written).
bool took(QWidget* window, const QString& caption) {
    for (Grid* g : window->findChildren<Grid*>())
        for (int c = 0; c < g->cols(); ++c)
            if (g->textMatrix(0, c) == caption) return true;
    return false;
}

TEST_F(ListsFollow, EveryListReadFromAStoredSourceFollowsItsWriters) {
    const auto pickers = tavro::test::watchModals([](QWidget* m) { return qobject_cast<QDialog*>(m) != nullptr; },
                                                  [](QWidget* m) { static_cast<QDialog*>(m)->reject(); }, 0);
    // The subjects: every list of every registered window.
    QList<Subject> subjects;
    QStringList failed, fixedSeen;
    for (const QString& name : tavro::registeredWindowNames()) {
        if (QWidget* w = open(name)) {
            for (const Subject& s : listsOf(name, w)) {
                QWidget* list = find(w, s);
                if (list && followed(list, s.column)) {
                    subjects << s;
                } else if (const Fixed* f = fixedOf(s)) {
                    fixedSeen << s.describe() + u(": ") + u(f->why);
                } else {
                    failed << s.describe() + u(": a list that follows no source and is none of the program's own fixed lists");
                }
            }
        }
        closeWindows();
    }
    ASSERT_FALSE(subjects.isEmpty());

    const std::map<QString, Writer> writerOf = writers();
    int n = 0, runs = 0;
    std::set<QString> sources;
    for (const Subject& s : subjects) {
        SCOPED_TRACE(s.describe().toStdString());
        for (const Way& way : kWays) {
            QWidget* w = open(s.window);
            QWidget* list = w ? find(w, s) : nullptr;
            SourcedList* follows = list ? followed(list, s.column) : nullptr;
            if (!follows) {
                failed << s.describe() + u(": not found again");
                closeWindows();
                break;
            }
            const ListSource source = follows->source();
            sources.insert(source.name);
            if (kWrittenByNone.count(source.name)) {
                closeWindows();
                break;
            }
            const auto writer = writerOf.find(source.name);
            if (writer == writerOf.end()) {
                failed << s.describe() + u(": no writer of ") + source.name;
                closeWindows();
                break;
            }
            if (writer->second.prepare) {
                writer->second.prepare(*this);
                QApplication::setActiveWindow(w);
                settle();
            }
            if (!way.make(list)) {
                closeWindows();
                continue;
            }
            ++runs;
            const QString where = s.describe() + u(" / ") + u(way.name) + u(": ");
            const QString place = placeOf(list);
            folder->clearMsgBoxes();
            const QString text = writer->second.store(*this, s, w, ++n);
            settle();
            // The value stored is offered at once; a list of a hand-off offers what the window took.
            const bool expected = source.kind != ListSource::HandOff || took(w, text);
            if (offered(list, s.column).contains(text) != expected)
                failed << where + (expected ? u("does not offer ") : u("offers what the window did not take: ")) + text;
            if (placeOf(list) != place) failed << where + u("the clerk's place ") + place + u(" became ") + placeOf(list);
            // Typing it into the box adds nothing, whatever the question.
            auto* box = qobject_cast<QComboBox*>(list);
            if (box && box->isEditable() && writer->second.held && way.name == kWays[0].name) {
                box->hidePopup();
                folder->answers({tavro::vbYes, tavro::vbYes});
                box->setEditText(text);
                QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(box, &out);
                settle();
                if (const int held = writer->second.held(w, text); held != 1)
                    failed << where + QStringLiteral("typed, %1 is held %2 times").arg(text).arg(held);
                for (const QString& p : folder->prompts())
                    if (p.contains(text)) failed << where + u("typed, asked: ") + p;
            }
            if (box) box->hidePopup();
            folder->clearAnswers();
            closeWindows();
        }
    }
    std::cout << subjects.size() << " lists following " << sources.size() << " sources, " << runs << " runs; fixed: "
              << fixedSeen.size() << "\n";
    for (const QString& f : fixedSeen) std::cout << "  " << f.toStdString() << "\n";
    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'\n').toStdString();
}

}  // namespace

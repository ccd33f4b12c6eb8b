// A record a window loads is stored as it was when the clerk only passes through its boxes. One
// table over every window that loads and stores a record: a stored record with awkward values
// (plate parts left empty, Null columns, negative amounts, values at their limits, full-width
// texts, texts as long as their column holds, flags holding Jet's True -1, dates and texts in the
// forms older data has them) is opened as the clerk opens it, every box the window offers is
// passed through (focused as a click does, then left by Tab, by Enter in a second run, and by Tab
// at a fast clerk's pace in a third), the record is stored as the window stores it, and every
// column of its rows is compared with what it held. Passing through asks nothing and opens
// nothing, the postal help of an empty address box and the plate builder of an empty plate
// included. In a fourth run every box is clicked into, one after another: a click is the clerk
// asking for a box's helper, so the helpers the window names open (each closed at once, choosing
// nothing), and a helper opens only from an empty box. A store may write a column by its own rule
// whatever the clerk did (the console's date as the last entry): such columns are named with the
// value they get.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/customerwindows.h"
#include "customers/frmkokyaku.h"
#include "customers/frmkokyakuedit.h"
#include "customers/handoff.h"
#include "customers/kokyaku.h"
#include "customers/kokyakuform.h"
#include "documents/jibaientry.h"
#include "mail/addresswindows.h"
#include "mail/fhagaki.h"
#include "mail/ftack.h"
#include "platform/appfolder.h"
#include "platform/componentloader.h"
#include "platform/components.h"
#include "platform/formregistry.h"
#include "platform/grid.h"
#include "print/printer.h"
#include "shell/frmuser.h"
#include "shell/globals.h"
#include "shell/jiten.h"
#include "shell/moduleuser.h"
#include "shell/windowregistry.h"
#include "slips/feelists.h"
#include "slips/frmmentesyohi.h"
#include "slips/frmseibidenpyou.h"
#include "slips/nyukin.h"
#include "slips/oilkeep.h"
#include "slips/shopmaster.h"
#include "slips/shopmastereditor.h"
#include "slips/slipgrid.h"
#include "slips/slipwindows.h"
#include "documents/syaken_fixture.h"
#include "support/programfolder_fixture.h"
#include "support/stubwindows.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <vector>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
// Messages compared as the clerk reads them.
std::string said(const QStringList& prompts) { return prompts.join(QStringLiteral(" | ")).toStdString(); }

// The box being passed through, for naming what it set off, and what is checked after each.
QString g_passing;
// The boxes that were empty when they were clicked into.
QStringList g_clickedEmpty;
std::function<void()> g_afterBox;

// n full-width characters (2 bytes each in the stored code page).
QString fullWidth(int n) {
    const QString pool = u("山田太郎商店東京都港区芝公園");
    QString s;
    for (int i = 0; i < n; ++i) s += pool.at(i % pool.size());
    return s;
}

// ---- the stored rows, column by column ----

// Rows to compare: a table's rows chosen by a condition (in stored order), or a file's bytes.
struct Compared {
    QString table;  // or, with file, a file name in the program folder
    QString where;
    QVariantList binds;
    QString database = QStringLiteral("Tavro.mdb");
    QStringList except;  // columns a store numbers afresh (a log row's own key)
    bool file = false;
};

Compared rowsOf(const char* table, const char* where, QVariantList binds = {}) {
    return {u(table), u(where), std::move(binds)};
}
Compared fileOf(const char* name) { return {u(name), {}, {}, {}, {}, true}; }

QString shown(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("Null");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::abs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QByteArray: return QStringLiteral("bytes ") + QString::fromLatin1(v.toByteArray().toHex());
    default: return u'\'' + v.toString() + u'\'';
    }
}

// Every column of the rows, as "table[n].column" → value.
std::map<QString, QString> snapshot(tavro::test::ProgramFolder& folder, const std::vector<Compared>& what) {
    std::map<QString, QString> out;
    for (const Compared& c : what) {
        if (c.file) {
            QFile f(folder.file(c.table));
            out[c.table] = f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : u("(missing)");
            continue;
        }
        std::unique_ptr<tavro::Database> other;
        tavro::Database* db = &folder.db();
        if (c.database != u"Tavro.mdb") {
            other = folder.openDatabase(c.database, true);
            db = other.get();
        }
        tavro::Recordset rs = db->query(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY rowid")
                                            .arg(tavro::quoteName(c.table), c.where),
                                        c.binds);
        const QStringList names = rs.fieldNames();
        int n = 0;
        for (; !rs.eof(); rs.moveNext(), ++n)
            for (const QString& name : names)
                if (!c.except.contains(name))
                    out[QStringLiteral("%1[%2].%3").arg(c.table).arg(n).arg(name)] = shown(rs[name]);
        out[c.table + QStringLiteral(" rows")] = QString::number(n);
    }
    return out;
}

// Columns whose 0 is a choice of its own (the first office of the list), not an empty value.
const QStringList kZeroIsAChoice = {u("自店マスター.陸運支局")};

// A Null column is read as its field's empty value, and the windows write that value back as
// their rules give it (an empty text as one blank or Null, a number whose box is empty as 0):
// the same empty field, unless 0 is a choice of its own there.
bool sameStored(const QString& key, const QString& a, const QString& b) {
    if (a == b) return true;
    const auto emptyText = [](const QString& s) { return s == u"''" || s == u"' '" || s == u"Null"; };
    if (emptyText(a) && emptyText(b)) return true;
    QString column = key;
    column.remove(QRegularExpression(QStringLiteral("\\[\\d+\\]")));
    if (kZeroIsAChoice.contains(column)) return false;
    const auto emptyNumber = [](const QString& s) { return s == u"0" || s == u"Null"; };
    return emptyNumber(a) && emptyNumber(b);
}

// What changed; written holds the columns a store writes by its own rule whatever the clerk did,
// with the value they get.
QStringList differences(const std::map<QString, QString>& before, const std::map<QString, QString>& after,
                        const std::map<QString, QString>& written = {}) {
    QStringList out;
    for (const auto& [key, was] : before) {
        const auto it = after.find(key);
        const QString now = it == after.end() ? u("(gone)") : it->second;
        if (const auto w = written.find(key); w != written.end()) {
            if (now != w->second) out << QStringLiteral("%1: %2 -> %3 (the store writes %4)").arg(key, was, now, w->second);
            continue;
        }
        if (!sameStored(key, was, now)) out << QStringLiteral("%1: %2 -> %3").arg(key, was.left(120), now.left(120));
    }
    for (const auto& [key, now] : after)
        if (!before.count(key)) out << QStringLiteral("%1: (none) -> %2").arg(key, now.left(120));
    return out;
}

// ---- passing through ----

// How the clerk leaves each box: by Tab or Enter once the program has done all the click into it
// set off, or by Tab at a fast clerk's pace, straight after the click (before what the click
// queued has run).
enum class Leave { Tab, Enter, FastTab, Click };
const char* nameOf(Leave how) {
    return how == Leave::Tab ? "Tab" : how == Leave::Enter ? "Enter" : how == Leave::FastTab ? "FastTab" : "Click";
}
void PrintTo(Leave how, std::ostream* os) { *os << nameOf(how); }
Qt::Key keyOf(Leave how) { return how == Leave::Enter ? Qt::Key_Return : Qt::Key_Tab; }

bool isBox(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p))
            return false;  // a part of a box, or a grid's cell editor
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QCheckBox*>(w) ||
           qobject_cast<QRadioButton*>(w);
}

// The boxes of a window in Tab order.
QList<QWidget*> boxesOf(QWidget* window) {
    QList<QWidget*> out;
    int guard = 0;
    for (QWidget* w = window->nextInFocusChain(); w && w != window && guard < 10000; w = w->nextInFocusChain(), ++guard)
        if (window->isAncestorOf(w) && isBox(w) && !out.contains(w)) out << w;
    return out;
}

// Brings the tab page that holds a box to the front.
void reveal(QWidget* box) {
    for (QWidget* p = box; p; p = p->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
        if (!tabs) continue;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i) == p) tabs->setCurrentIndex(i);
    }
}

QString nameOf(QWidget* w) {
    QString n = w->objectName();
    for (QWidget* p = w->parentWidget(); n.isEmpty() && p; p = p->parentWidget())
        n = p->objectName().isEmpty() ? QString() : p->objectName() + u'>' + w->metaObject()->className();
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// Windows that open while the boxes are passed (the postal help an empty address box may open
// included): each is closed at once with its close box and named.
class ModalWatch {
public:
    explicit ModalWatch(QWidget* own) : m_own(own) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m == m_own || m->isAncestorOf(m_own)) return;
            opened << nameOf(m) + QStringLiteral(" (from ") + g_passing + u')';
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            else m->close();
        });
        m_timer.start();
    }
    QStringList opened;

private:
    QWidget* m_own;
    QTimer m_timer;
};

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Passes through every box of the window that the clerk can reach now and that was not passed
// yet: the focus into it, then Tab or Enter. A box for several lines is left by the next click.
void passBoxes(QWidget* window, Leave how, QList<QWidget*>& passed) {
    for (QWidget* box : boxesOf(window)) {
        if (passed.contains(box)) continue;
        reveal(box);
        if (!box->isVisible() || !box->isEnabled()) continue;
        passed << box;
        g_passing = nameOf(box);
        QApplication::setActiveWindow(box->window());
        // Arrived at as the pass arrives: by the key of the box before, or by a click (the clerk
        // asking for the box's helper).
        if (how == Leave::Click) {
            auto* e = qobject_cast<QLineEdit*>(box);
            if (e && e->text().trimmed().isEmpty()) g_clickedEmpty << g_passing;
            box->setFocus(Qt::MouseFocusReason);
        } else {
            box->setFocus(Qt::TabFocusReason);
        }
        if (how != Leave::FastTab) settle();
        QWidget* f = QApplication::focusWidget();
        // Clicked into, a box is left by the click into the next one.
        if (!f || how == Leave::Click || qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box)) continue;
        QTest::keyClick(f, keyOf(how));
        settle();
        if (g_afterBox) g_afterBox();
    }
}

// Passes through every cell of a grid's data rows that opens an editor: the edit key, then Tab
// or Enter without typing.
int passCells(tavro::Grid* grid, Leave how) {
    int cells = 0;
    QApplication::setActiveWindow(grid->window());
    grid->setFocus(Qt::MouseFocusReason);
    for (int r = grid->fixedRows(); r < grid->rows(); ++r)
        for (int c = grid->fixedCols(); c < grid->cols(); ++c) {
            if (grid->colHidden(c)) continue;
            grid->select(r, c, r, c);
            QTest::keyClick(grid, Qt::Key_F2);
            QWidget* editor = QApplication::focusWidget();
            if (!editor || editor == grid || !grid->isAncestorOf(editor)) continue;
            ++cells;
            g_passing = QStringLiteral("%1 cell %2,%3").arg(nameOf(grid)).arg(r).arg(c);
            QTest::keyClick(editor, keyOf(how));
            settle();
            if (QWidget* still = QApplication::focusWidget(); still && still != grid && grid->isAncestorOf(still))
                QTest::keyClick(still, Qt::Key_Escape);
            settle();
            if (g_afterBox) g_afterBox();
        }
    return cells;
}

// ---- the shop ----

// The stored records every window opens: customer 1 (born on the last day of an era, the text
// without leading zeros as older data has it; its postal code without its hyphen) with vehicle 5 (a first registration with its day,
// check marks stored as -1), its slip 501 (stored at 10 %; the shop's rate is 12.5 % now; sent,
// as -1), its payments, the shop's own rows (a postal code without its hyphen, as older data has
// it), a labour and a parts classification.
void awkwardShop(tavro::Database& db) {
    db.execute(u("INSERT INTO 顧客マスター (顧客コード, KBN, 顧客名, 氏名, カナ呼び名, 電話番号, FAX番号, 携帯番号, 郵便番号, "
                 "住所1, 住所2, 性別, 誕生日, 生年月日, 勤務先名, 勤務先電話, Memo, 勤務先住所, 請求残高, 請求開始日, "
                 "請求先氏名, 請求先郵便番号, 請求先電話, 請求先住所, 工賃単価, 部品割引率, 紹介者氏名, 受付担当者, "
                 "整備担当者, 締め日, 敬称, 住所CD, メール, 請求終了日) VALUES "
                 "(1, 0, ?, NULL, ?, '0312345678', '', NULL, '9999999', ?, ?, '女', '1989/1/7', 19890107, NULL, "
                 "'', ?, NULL, -5000, NULL, ?, NULL, '03-1111-2222', '', 2147483647, 12.5, NULL, '佐藤', NULL, 31, "
                 "'御中', NULL, 'a_b%c@example.jp', 20261231)"),
               {fullWidth(50), u("ﾔﾏﾀﾞ ﾀﾛｳ ｼｮｳﾃﾝ"), fullWidth(50), u("ﾊｲﾂ１０１号室"), u("一行目\r\n二行目"),
                u("ＡＢＣ商事")});
    db.execute(u("INSERT INTO 車両マスター (顧客コード, ID, 陸運支局, 数字, かな, 車両番号, 登録番号, 登録年月日, "
                 "初年度登録日, 種別, 用途, 使用別, 形状, 車名, 愛称グレード, 型式, 乗車定員, 最大積載量, 車両重量, "
                 "車両総重量, 車台番号, 原動機型式, 長さ, 幅, 高さ, 燃料, 排気量, 型式指定, 種別区分, 所有者, "
                 "所有者住所, 使用者, 使用者住所, 車検満了日, 前回入庫日, 走行距離, エンジン番号, KEY番号, ABS, "
                 "エアバッグ, 点検1年, 前前軸重, 周期, 自賠責, 重量税, タイヤサイズ前, ミッション, 所有者CD, 受付担当) VALUES "
                 "(1, 5, '', '500', '', 777, '500777', NULL, 20080415, '小型', '乗用', '自家用', 'キャンピング', "
                 "'ﾄﾖﾀ', ?, 'DBA-NZE161', 255, NULL, 32767, 0, 'NZE161-7012345', '1NZ', 469, NULL, 146, "
                 "'ガソリン', 1496, NULL, 0, ?, ?, NULL, '', 20270331, 20260301, 999999, 'E-1', '', -1, 1, -1, "
                 "'740', 24, 17650, NULL, '195/65R15', 2, '1234567', '')"),
               {fullWidth(50), fullWidth(50), fullWidth(127)});
    // Another customer, with a vehicle of its own.
    db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名) VALUES (2, '佐藤花子', 'ｻﾄｳ')"));
    db.execute(u("INSERT INTO 車両マスター (顧客コード, ID, 登録番号, 走行距離) VALUES (2, 3, '足立500さ3', 123)"));
    // Another of the customer's vehicles, stored first, with the same owner code but another owner.
    db.execute(u("INSERT INTO 車両マスター (顧客コード, ID, 陸運支局, 数字, かな, 車両番号, 登録番号, 所有者, 所有者住所, "
                 "所有者CD) VALUES (1, 4, '品川', '300', 'い', 4, '品川300い4', 'ほかの所有者', 'ほかの住所', '1234567')"));
    // A slip: a discount line, a 内税 line of labour and parts, a line with a remark only.
    db.execute(u("INSERT INTO 請求合計マスター (伝票番号, 車両コード, 日付, 顧客コード, 諸費用計, 工賃計, 部品計, 請求小計, "
                 "請求消費税, 請求合計, 原価工賃, 原価部品, 原価消費税, 作業名, 担当名, 作業担当名, 作業CD, 担当CD, "
                 "作業担当CD, 納車予定日, 走行距離, 入庫日, 請求発行済フラグ, 自賠責, 重量税, 車検代行料, 印紙代, "
                 "自動車税, JAF, 任意保険, 伝票区分) VALUES (501, 5, 20260315, 1, 17650, 500, 3000, 21150, 350, "
                 "21500, NULL, 0, NULL, '消えた作業', '辞めた人', NULL, 99, 98, NULL, NULL, 999999, 20260301, -1, "
                 "17650, NULL, 0, NULL, NULL, NULL, NULL, 2)"));
    const char* line = "INSERT INTO 請求明細マスター (伝票番号, 日付, 顧客コード, 作業CD, 作業名, 車両CD, 明細行, 工賃名, "
                       "工賃課税フラグ, 工賃, 部品数量, 部品単価, 部品金額, 部品名, 部品課税フラグ, 部品分類名, 工賃分類名, "
                       "工賃分類CD, 部品分類CD, 消費税額, 合計金額, 工賃消費税額) VALUES "
                       "(501, 20260315, 1, 99, '消えた作業', 5, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    db.execute(u(line), {1, u("値引き"), 1, -1000, QVariant(), QVariant(), 0, QVariant(), QVariant(), QVariant(),
                         QVariant(), 0, QVariant(), -100, -1100, -100});
    db.execute(u(line), {2, u("交換"), 2, 1500, 2, 1650, 3000, u("ワイパー"), 2, u("1200"), fullWidth(50), QVariant(), 0,
                         450, 4950, 150});
    db.execute(u(line), {3, QVariant(), QVariant(), 0, QVariant(), QVariant(), 0, QVariant(), QVariant(), QVariant(),
                         u("備考だけ"), QVariant(), QVariant(), 0, 0, QVariant()});
    // Payments stored out of date order; the largest amount the column holds; a leap day.
    db.execute(u("INSERT INTO 入金マスター VALUES (1, 20260310, 3, 2147483647), (1, 20240229, 0, 1), (1, 20260301, 2, 500)"));
    db.execute(u("DELETE FROM 自店マスター"));
    db.execute(u("INSERT INTO 自店マスター (自店名, 代表者名, 郵便番号, 住所1, 住所2, 電話番号, FAX番号, 取引銀行, 口座種類, "
                 "口座番号, 口座名義, 銀行支店名, 陸運支局) VALUES (?, '代表　太郎', '1500001', ?, NULL, '03-1234-5678', NULL, "
                 "'みどり銀行', '当座', '0001234', ?, '本店', 5)"),
               {fullWidth(60), fullWidth(120), u("ﾐﾙﾀﾞｼﾞﾄﾞｳｼｬ")});
    db.execute(u("UPDATE T_基本設定 SET 会社名 = ?, 代表者名 = '代表　太郎', 郵便番号 = '1500001', 住所1 = ?, "
                 "住所2 = NULL, 電話 = '03-1234-5678', FAX = '', 中古車消費税 = 12.5, 新車消費税 = 12.5, "
                 "付属品税率 = 12.5, 特別仕様税率 = 12.5, 銀行名 = 'みどり銀行', 支店名 = '本店', 当座普通 = '当座', "
                 "名義人 = ?, 口座番号 = '0001234', 拠点名 = NULL"),
               {fullWidth(60), fullWidth(120), u("ﾐﾙﾀﾞｼﾞﾄﾞｳｼｬ")});
    tavro::shopmaster::rewriteClassifications(db, tavro::shopmaster::Kind::Labour, {{3, u("車検")}}, nullptr);
    tavro::shopmaster::rewriteClassifications(db, tavro::shopmaster::Kind::Parts, {{4, u("消耗品")}}, nullptr);
    db.execute(u("INSERT INTO 工賃マスター VALUES (3, 1, ?, 2147483647, 1), (3, 2, '値引き', -500, NULL), "
                 "(3, 3, 'ﾛｰﾄﾞﾃｽﾄ', 1050, 2)"),
               {fullWidth(50)});
    db.execute(u("INSERT INTO 部品マスター VALUES (4, 1, ?, 0, 2), (4, 2, 'ワイパー', 1650, NULL)"), {fullWidth(50)});
}

class PassThrough;

// One window: how the clerk opens it on the stored record (returning the window), what more the
// clerk can reach (another view or panel, a grid's cells), how it stores, and the rows compared.
struct Window {
    const char* name;  // the case's name in the test list
    const char* what;
    std::function<void(PassThrough&)> tweak;  // the shop changed for this case
    std::function<QWidget*(PassThrough&)> open;
    std::function<void(QWidget*)> view;               // another view whose boxes are passed too
    std::function<int(QWidget*, Leave)> cells;        // passes a grid's cells; how many
    std::function<void(QWidget*, Leave)> steps;       // what else the clerk does
    std::function<void(PassThrough&, QWidget*)> store;
    QStringList said;  // what the store says
    std::function<std::vector<Compared>()> compared;
    // Columns the store writes by its own rule whatever the clerk did, with their value.
    std::map<QString, QString> written;
    // A window that writes a new row each time (a log): stored once as opened, and the row
    // written after passing through is compared with that one.
    bool againstFirstStore = false;
    // The helpers a click into an empty box opens ("frmYUBIN": the postal help).
    QStringList clickOpens;
};

class PassThrough : public tavro::test::ProgramFolderTest,
                    public ::testing::WithParamInterface<std::tuple<size_t, Leave>> {
public:
    using tavro::test::ProgramFolderTest::folder;
    void SetUp() override {
        ProgramFolderTest::SetUp();
        g_KokyakuCode = g_MaxKokyakuCode = g_SyaryoID = g_PickCode = g_PickSyaryoID = 0;
        g_KokyakuActive = 0;
        pus_ClearKokyaku();
        savedRate = g_TaxRate;
        for (const QString lib : {tavro::lumirocLibrary(), tavro::pendrelLibrary()}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(TAVRO_BIN_DIR) + u'/' + lib, folder->file(lib))) << lib.toStdString();
            QString error;
            ASSERT_TRUE(tavro::registerComponentLibrary(folder->path(), lib, &error)) << error.toStdString();
        }
        tavro::registerCustomerWindows();
        tavro::registerCustomerEditor();
        tavro::registerSlipWindows();
        tavro::registerVehicleFormWindows();
        tavro::jibai::registerJibaiWindows();
        tavro::printer().usePdf(folder->file(u("out.pdf")));
        awkwardShop(folder->db());
        // The shop's settings as the program starts on this folder.
        pus_Get基本設定();
    }
    void TearDown() override {
        owned.reset();
        tavro::unloadAllForms();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
        tavro::printer().KillDoc();
        g_TaxRate = savedRate;
        g_Kokyaku = {};
        g_Syaryo = {};
        ProgramFolderTest::TearDown();
    }

    template <class T>
    T* own(std::unique_ptr<T> w) {
        T* raw = w.get();
        owned = std::move(w);
        show(raw);
        return raw;
    }
    static void show(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        settle();
    }

    std::unique_ptr<QWidget> owned;
    qint16 savedRate = 0;
};

// A picker that hands back its pick as soon as it is shown.
void picker(const char* name, std::function<void()> pick) {
    tavro::test::registerStub(u(name), [pick](QWidget*) { pick(); });
}

const QString kStored = u("データ登録・修正を完了しました。");

// The insurance console's contract for customer 1 and vehicle 5: the vehicle user and billing
// party differ from the customer, age marks Null, a period of half a year, flags of older data
// (Jet's True, -1).
void addContract(tavro::Database& db) {
    db.execute(u("INSERT INTO D_任意保険 (ID, 顧客ID, 車両ID, 契約対人, 契約対物, 契約搭乗者, 車両区分, 証券番号, 契約日, "
                 "保険期間F, 保険期間T, 保険種類, 担当者, 前契約, 前事故A, 前事故B, 前事故C, 前事故D, 補償対象氏名, "
                 "運転者年齢, 運転年齢配偶者20, 保険金額, 料率車両, 保険料, 初回払込, 払込方法, 特約, フリート, 割引等級, "
                 "割引率, 変更) VALUES (7, 1, 5, 1, 0, -1, -1, ?, NULL, '20260401', '20261001', '廃止された保険', "
                 "'辞めた人', NULL, 0, 1.5, NULL, 99, ?, '', NULL, '無制限', 'A5', '-1,000', '2,147,483,647', "
                 "'月払', ?, NULL, '20', '63%', 0)"),
               {u("P-00000000000000000000000000000000000000000000001"), fullWidth(50), u("弁護士費用\r\n個人賠償")});
}

void fullPlate(PassThrough& t) {
    addContract(t.folder->db());
    t.folder->db().execute(u("UPDATE 車両マスター SET 陸運支局 = '品川', 数字 = '500', かな = 'あ', 登録番号 = '品川500あ777' "
                 "WHERE ID = 5"));
}

QWidget* openConsole(PassThrough& t) {
    auto* c = t.own(std::make_unique<frm整備顧客>());
    picker("SyaryoWindows", [] {
        g_PickCode = 1;
        g_PickSyaryoID = 5;
    });
    c->Command1->click();
    return c;
}
// F9: the customer's details where the certificate panel was.
void consoleDetails(QWidget* w) { static_cast<frm整備顧客*>(w)->cmdFkey[8]->click(); }
void consoleF1(PassThrough&, QWidget* w) { static_cast<frm整備顧客*>(w)->cmdFkey[0]->click(); }

QWidget* openInsuranceConsole(PassThrough& t) {
    auto* f = t.own(std::make_unique<frm任意保険顧客>());
    f->cmdFkey[3]->click();
    for (int r = 1; r < f->FGrid->rows(); ++r)
        if (f->FGrid->textMatrix(r, 21).toInt() == 7) f->FGrid->setRow(r);
    f->FGrid_DblClick();
    return f;
}
void insuranceF1(PassThrough&, QWidget* w) { static_cast<frm任意保険顧客*>(w)->cmdFkey[0]->click(); }
// The certificate panel, which Enter from the billing address shows.
void insuranceCertificate(QWidget* w) {
    QLineEdit* billingAddress = static_cast<frm任意保険顧客*>(w)->customer->txt請求先[3];
    reveal(billingAddress);
    billingAddress->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(billingAddress, Qt::Key_Return);
}

QWidget* openCustomerEditor(PassThrough& t) {
    ps_NewKokyakuCode();
    g_KokyakuCode = 1;
    auto* w = &tavro::form<frm顧客のみ>();
    t.show(w);
    return w;
}

std::vector<Compared> customerAndVehicle() {
    return {rowsOf("顧客マスター", "顧客コード = 1"), rowsOf("車両マスター", "ID = 5")};
}
std::vector<Compared> withContract() {
    auto c = customerAndVehicle();
    c.push_back(rowsOf("D_任意保険", "ID = 7"));
    return c;
}

// The customer's postal code is one the postal table knows.
void knownPostalCode(PassThrough& t) {
    t.folder->db().execute(u("INSERT INTO D_YUBIN (県, 市, 町村, 新郵便, 前郵便) VALUES ('東京都', ?, '', '9999999', '999')"),
                           {fullWidth(3)});
}

QWidget* openSlip(PassThrough& t) {
    auto* e = &tavro::form<frm整備伝票>();
    PassThrough::show(e);
    tavro::test::registerStub(u("frm請求合計一覧"), [](QWidget* w) { w->setProperty("伝票NO", 501); }, true);
    e->Command15->click();
    PassThrough::show(e);
    return e;
}
void storeSlip(PassThrough& t, QWidget* w) {
    t.folder->answers({tavro::vbYes, tavro::vbNo});
    static_cast<frm整備伝票*>(w)->Command11->click();
}
const QStringList kSlipSaved{u("登録しますか？"), u("データ登録しました。\r\n続けて新規に伝票を作成しますか？")};
std::vector<Compared> slipRows() {
    return {rowsOf("請求合計マスター", "伝票番号 = 501"), rowsOf("請求明細マスター", "伝票番号 = 501"),
            rowsOf("車両マスター", "ID = 5"), rowsOf("顧客マスター", "顧客コード = 1")};
}

// The labour or parts master on its classification, opened from the toolbar.
template <class T>
Window masterEditor(const char* name, const char* what, qint32 code, const char* table) {
    return {.name = name,
            .what = what,
            .open = [code](PassThrough&) -> QWidget* {
                T::inputs = {};
                T::inputs.fMode = 1;
                auto* w = &tavro::form<T>();
                PassThrough::show(w);
                EXPECT_TRUE(w->chooseCode(code));
                return w;
            },
            .cells = [](QWidget* w, Leave how) { return passCells(static_cast<T*>(w)->vsFGrid, how); },
            .store = [](PassThrough&, QWidget* w) { QTest::mouseClick(static_cast<T*>(w)->Cmd登録, Qt::LeftButton); },
            .said = {u("データ更新が終了しました")},
            .compared = [table] { return std::vector<Compared>{rowsOf(table, "1 = 1")}; }};
}

// The postcard or label designer on the address layouts' first layout, whose margins older data
// (or a hand in the file) left as texts that are no number: 基本更新 stores its header.
template <class T>
Window addressDesigner(const char* name, const char* what, const char* registered) {
    return {.name = name,
            .what = what,
            .tweak = [](PassThrough& t) {
                t.folder->openDatabase(QString::fromLatin1(tavro::files::LayoutAddress))
                    ->execute(u("UPDATE DATA基本 SET mUE = '5e2', MLeft = 'abc' WHERE DID = 1"));
                // The addressee the customer list hands over.
                EXPECT_EQ(tavro::handoff::writeTempDat({{u("100-0001"), fullWidth(30), fullWidth(20), {}, u("山田太郎")}}), 1);
            },
            .open = [registered](PassThrough&) -> QWidget* {
                tavro::registerAddressPrintWindows();
                QWidget* w = tavro::findWindow(u(registered))->instance();
                PassThrough::show(w);
                return w;
            },
            .store = [](PassThrough&, QWidget* w) { static_cast<T*>(w)->Command10->click(); },
            .compared = [] {
                Compared header = rowsOf("DATA基本", "1 = 1");
                header.database = QString::fromLatin1(tavro::files::LayoutAddress);
                return std::vector<Compared>{header};
            }};
}

// The console writes its date as the vehicle's last entry to the shop (its rule).
const std::map<QString, QString> kConsoleDate{{u("車両マスター[0].前回入庫日"), u("20260401")}};
// The insurance console's owner-name box is the vehicle's and the contract's covered owner: a
// contract without one shows and stores the vehicle's owner (its rule).
const std::map<QString, QString> kCoveredOwner{{u("D_任意保険[0].補償対象車両所有"), u'\'' + fullWidth(50) + u'\''}};

// A click into the customer's empty work or billing address asks for the postal help.
const QString kWorkAddressHelp = u("frmYUBIN");

Window consoleCase(const char* name, const char* what, std::function<void(PassThrough&)> tweak = nullptr) {
    return {.name = name,
            .what = what,
            .tweak = std::move(tweak),
            .open = openConsole,
            .view = consoleDetails,
            .store = consoleF1,
            .said = {kStored},
            .compared = customerAndVehicle,
            .written = kConsoleDate,
            .clickOpens = {kWorkAddressHelp}};
}
Window insuranceCase(const char* name, const char* what, std::function<void(PassThrough&)> tweak,
                     QStringList clickOpens = {kWorkAddressHelp}, QStringList said = {kStored}) {
    return {.name = name,
            .what = what,
            .tweak = std::move(tweak),
            .open = openInsuranceConsole,
            .view = insuranceCertificate,
            .store = insuranceF1,
            .said = std::move(said),
            .compared = withContract,
            .written = kCoveredOwner,
            .clickOpens = std::move(clickOpens)};
}

const Window kWindows[] = {
    consoleCase("Console", "maintenance console: customer half and vehicle half, the certificate panel and F9's details"),
    consoleCase("ConsoleKnownPostalCode", "maintenance console, the customer's postal code in the postal table",
                knownPostalCode),
    insuranceCase("InsuranceConsole", "insurance console: customer, vehicle (a whole plate) and contract, every tab",
                  fullPlate),
    insuranceCase("InsuranceConsoleKnownPostalCode", "insurance console, the customer's postal code in the postal table",
                  [](PassThrough& t) {
                      fullPlate(t);
                      knownPostalCode(t);
                  }),
    insuranceCase("InsuranceConsolePlateWithoutOfficeAndKana", "insurance console, a plate without its office and kana",
                  [](PassThrough& t) { addContract(t.folder->db()); }),
    // Passing through the empty plate of a stored vehicle opens no plate builder; a click does.
    // F1 stores a vehicle without a plate once the clerk says so.
    insuranceCase("InsuranceConsoleEmptyPlate", "insurance console, a stored vehicle without a plate",
                  [](PassThrough& t) {
                      addContract(t.folder->db());
                      t.folder->db().execute(u("UPDATE 車両マスター SET 数字 = NULL, 車両番号 = NULL, 登録番号 = NULL WHERE ID = 5"));
                  },
                  {kWorkAddressHelp, u("frmNumber")}, {u("車輌番号が無いですが、データとして登録しますか？"), kStored}),
    {.name = "VehicleForm",
     .what = "vehicle form",
     .open = [](PassThrough& t) -> QWidget* {
         g_KokyakuCode = 1;
         pf_DataGet(1);
         Syaryo::CarNo = 5;
         return t.own(std::make_unique<Syaryo>());
     },
     .store = [](PassThrough&, QWidget* w) { static_cast<Syaryo*>(w)->cmdFkey[0]->click(); },
     .said = {kStored},
     .compared = customerAndVehicle},
    {.name = "CustomerEditor",
     .what = "customer editor",
     .open = openCustomerEditor,
     .store = [](PassThrough&, QWidget* w) { static_cast<frm顧客のみ*>(w)->Command1->click(); },
     .said = {kStored},
     .compared = customerAndVehicle,
     .clickOpens = {kWorkAddressHelp}},
    {.name = "PartnerEditor",
     .what = "customer and partner editor: the card of the customer clicked",
     .tweak = [](PassThrough& t) {
         t.folder->db().execute(u("INSERT INTO D_取引先 VALUES (1, ?, ?, '', NULL, '090-1111-2222', '150-0001', ?, NULL, "
                                  "'0312345678', '', 'a_b%c@example.jp', ?)"),
                                {u("ｴｰﾋﾞｰｼｰｼｮｳｼﾞ"), fullWidth(50), fullWidth(50), QString(255, u'x')});
     },
     .open = [](PassThrough& t) -> QWidget* {
         auto* w = t.own(std::make_unique<frm顧客編集>());
         for (QTreeWidgetItemIterator it(w->tvTreeView); *it; ++it)
             if ((*it)->data(0, frm顧客編集::KeyRole).toString().startsWith(u("M1_"))) w->tvTreeView_NodeClick(*it);
         return w;
     },
     .store = [](PassThrough&, QWidget* w) { static_cast<frm顧客編集*>(w)->Command2->click(); },
     .said = {u("取引先データへの更新が終わりました。")},
     .compared = [] { return std::vector<Compared>{rowsOf("D_取引先", "ID = 1"), rowsOf("顧客マスター", "顧客コード = 1")}; }},
    {.name = "SmallCustomerForm",
     .what = "small customer form: the code typed and Enter",
     .open = [](PassThrough& t) -> QWidget* {
         auto* w = dynamic_cast<Kokyaku*>(tavro::findWindow(u("Kokyaku"))->instance());
         t.show(w);
         w->KokyakuCode->setFocus();
         w->KokyakuCode->selectAll();
         QTest::keyClicks(w->KokyakuCode, "1");
         QTest::keyClick(w->KokyakuCode, Qt::Key_Return);
         settle();
         return w;
     },
     .store = [](PassThrough&, QWidget* w) { static_cast<Kokyaku*>(w)->Command3->click(); },
     .compared = customerAndVehicle},
    {.name = "SlipEditor",
     .what = "slip editor: header, cost panel and every cell of the lines",
     .open = openSlip,
     .view = [](QWidget* w) { static_cast<frm整備伝票*>(w)->Command12->click(); },  // the cost panel
     .cells = [](QWidget* w, Leave how) { return passCells(static_cast<frm整備伝票*>(w)->vsFGrid, how); },
     .store = storeSlip,
     .said = kSlipSaved,
     .compared = slipRows},
    {.name = "SlipEditorCustomerTypedOverAndBack",
     .what = "slip editor: the customer code typed over with another and back",
     .open = openSlip,
     .steps = [](QWidget* w, Leave how) {
         auto* e = static_cast<frm整備伝票*>(w);
         for (const char* code : {"2", "1"}) {
             e->KokyakuCode->setFocus(Qt::MouseFocusReason);
             e->KokyakuCode->selectAll();
             QTest::keyClicks(e->KokyakuCode, code);
             QTest::keyClick(e->KokyakuCode, keyOf(how));
             settle();
         }
     },
     .store = storeSlip,
     .said = kSlipSaved,
     .compared = slipRows},
    {.name = "Payments",
     .what = "payments",
     .open = [](PassThrough&) -> QWidget* {
         g_KokyakuCode = 1;
         g_Kokyaku.顧客名 = fullWidth(50);
         g_KokyakuActive = 1;
         auto* w = &tavro::form<Nyukin>();
         PassThrough::show(w);
         return w;
     },
     .store = [](PassThrough&, QWidget* w) { static_cast<Nyukin*>(w)->Command2->click(); },
     .said = {u("顧客コード 1　") + fullWidth(50) + u(" の入金 3件（合計 2,147,484,148円）を登録しました。")},
     .compared = [] { return std::vector<Compared>{rowsOf("入金マスター", "顧客コード = 1")}; }},
    {.name = "OilKeep",
     .what = "oil-keep register: the customer chosen, every row",
     .tweak = [](PassThrough& t) {
         auto& db = t.folder->db();
         db.execute(u("INSERT INTO オイルマスター VALUES ('ｴﾝｼﾞﾝｵｲﾙ 5W-30', 1200), (?, 2147483647)"), {fullWidth(25)});
         // A kept line on the leap day at the largest mileage, a used one of no vehicle and no oil.
         db.execute(u("INSERT INTO キープマスター VALUES (1, 20240229, 777, 2147483647, 1, 2147483647, 45, 0), "
                      "(1, 20260301, -1, 0, -1, 0, 0, 15)"));
     },
     .open = [](PassThrough&) -> QWidget* {
         auto* w = &tavro::form<OilKeep>();
         PassThrough::show(w);
         w->Kokyaku->setFocus(Qt::MouseFocusReason);
         w->Kokyaku->setCurrentIndex(w->Kokyaku->findData(1));
         w->DenDate[0]->setFocus(Qt::MouseFocusReason);
         settle();
         return w;
     },
     .store = [](PassThrough&, QWidget* w) { static_cast<OilKeep*>(w)->Command2->click(); },
     .compared = [] { return std::vector<Compared>{rowsOf("キープマスター", "顧客コード = 1")}; }},
    {.name = "OwnShop",
     .what = "own shop (ﾕｰｻﾞｰ登録)",
     .open = [](PassThrough& t) -> QWidget* { return t.own(std::make_unique<frmUser>()); },
     .store = [](PassThrough&, QWidget* w) { static_cast<frmUser*>(w)->cmdOK->click(); },
     .compared = [] { return std::vector<Compared>{rowsOf("T_基本設定", "1 = 1"), rowsOf("自店マスター", "1 = 1")}; }},
    {.name = "OwnShopOlderWindow",
     .what = "own shop (自店名称の設定)",
     .open = [](PassThrough& t) -> QWidget* { return t.own(std::make_unique<Jiten>()); },
     .store = [](PassThrough&, QWidget* w) { static_cast<Jiten*>(w)->cmd登録->click(); },
     .compared = [] { return std::vector<Compared>{rowsOf("T_基本設定", "1 = 1"), rowsOf("自店マスター", "1 = 1")}; }},
    {.name = "CompulsoryInsuranceEntry",
     .what = "compulsory-insurance entry: the console's hand-off with an empty office and kana, the entries typed",
     .open = [](PassThrough& t) -> QWidget* {
         QStringList record = layout_test::syakenRecord();
         record[0] = fullWidth(50);
         record[8] = fullWidth(50);
         record[19] = u("自家用");
         record[49] = u("17,650");
         record[57] = QString();
         record[58] = u("500");
         record[59] = QString();
         record[60] = u("777");
         EXPECT_TRUE(layout_test::saveHandOff(t.folder->file(u("Syaken.vsg")), layout_test::syakenCaptions(), {record}));
         auto* w = static_cast<frm保険IN*>(tavro::findWindow(u("frm保険IN"))->instance());
         PassThrough::show(w);
         // What the clerk types before printing.
         const char* today[3] = {"8", "4", "1"};
         for (int i = 0; i < 3; ++i) {
             w->Text10[i]->setText(u(today[i]));
             w->Text3[i]->setText(u(today[i]));
         }
         w->txt証明書番号->setText(u("A1234567"));
         w->Text5->setText(u("25"));
         const char* to[3] = {"10", "5", "1"};
         for (int i = 0; i < 3; ++i) w->Text4[i]->setText(u(to[i]));
         w->ImN[2]->setText(u("-1,000"));
         return w;
     },
     .store = [](PassThrough& t, QWidget* w) {
         t.folder->answers({tavro::vbYes, tavro::vbOK});
         static_cast<frm保険IN*>(w)->Command1->click();
     },
     .said = {u("印刷しますか？"), u("A4用紙を準備して下さい。\r\nＯＫで印刷を開始します。")},
     .compared = [] {
         Compared log = rowsOf("D_契約", "契約ID = (SELECT MAX(契約ID) FROM D_契約)");
         log.database = u("JIBAIPRN97.mdb");
         log.except = QStringList{u("契約ID")};
         Compared insurers = rowsOf("M_保険会社", "1 = 1");
         insurers.database = u("JIBAIPRN97.mdb");
         return std::vector<Compared>{log, insurers, fileOf("Jibai.vsg")};
     },
     .againstFirstStore = true},
    addressDesigner<FHAGAKI>("PostcardDesigner", "postcard designer: the layout's header, its margins stored as no number",
                             "FHAGAKI"),
    addressDesigner<FTACK>("LabelDesigner", "label designer: the layout's header, its margins stored as no number", "FTACK"),
    masterEditor<frm工賃参照>("LabourMaster", "labour master: every cell of a classification", 3, "工賃マスター"),
    masterEditor<frm部品参照>("PartsMaster", "parts master: every cell of a classification", 4, "部品マスター"),
    {.name = "FeeLists",
     .what = "fee lists: every cell of every list, each saved",
     .tweak = [](PassThrough& t) {
         // The last list as a shop may have typed it: a discount, the largest amount, no amount.
         ASSERT_TRUE(tavro::slips::writeFeeList(
             t.folder->file(u(tavro::slips::kFeeLists[tavro::slips::kFeeListCount - 1].file)),
             {{u("-500"), fullWidth(30)}, {u("2,147,483,647"), u("上限")}, {QString(), u("金額なし")}}));
     },
     .open = [](PassThrough&) -> QWidget* {
         auto* w = &tavro::form<frmメンテ諸費>();
         PassThrough::show(w);
         return w;
     },
     .cells = [](QWidget* w, Leave how) {
         auto* f = static_cast<frmメンテ諸費*>(w);
         int n = 0;
         for (int i = 0; i < tavro::slips::kFeeListCount; ++i) {
             f->SSTab1->setCurrentIndex(i);
             settle();
             n += passCells(f->vsFGrid[size_t(i)], how);
         }
         return n;
     },
     .store = [](PassThrough&, QWidget* w) {
         auto* f = static_cast<frmメンテ諸費*>(w);
         for (int i = 0; i < tavro::slips::kFeeListCount; ++i) f->Command2_Click(i);
     },
     .compared = [] {
         std::vector<Compared> files;
         for (const auto& list : tavro::slips::kFeeLists) files.push_back(fileOf(list.file));
         return files;
     }},
};

TEST_P(PassThrough, EveryBoxPassedThroughStoresTheRecordAsItWas) {
    const Window& w = kWindows[std::get<0>(GetParam())];
    const Leave how = std::get<1>(GetParam());
    SCOPED_TRACE(w.what);
    if (w.tweak) w.tweak(*this);
    const std::vector<Compared> compared = w.compared();
    std::map<QString, QString> before;
    if (!w.againstFirstStore) before = snapshot(*folder, compared);

    QWidget* window = w.open(*this);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(folder->prompts().isEmpty()) << "opening said: " << said(folder->prompts());
    if (w.againstFirstStore) {
        folder->clearMsgBoxes();
        w.store(*this, window);
        EXPECT_EQ(said(folder->prompts()), said(w.said)) << "the first store";
        before = snapshot(*folder, compared);
    }
    folder->clearMsgBoxes();

    QList<QWidget*> passed;
    int cells = 0;
    QStringList opened, asked;
    {
        ModalWatch watch(window);
        g_afterBox = [&] {
            for (const QString& p : folder->prompts()) asked << p + QStringLiteral(" (from ") + g_passing + u')';
            folder->clearMsgBoxes();
        };
        passBoxes(window, how, passed);
        if (w.view) {
            w.view(window);
            settle();
            passBoxes(window, how, passed);
        }
        if (w.cells) cells = w.cells(window, how);
        if (w.steps) w.steps(window, how);
        g_afterBox();
        g_afterBox = nullptr;
        opened = watch.opened;
    }
    if (how == Leave::Click) {
        for (const QString& helper : w.clickOpens)
            EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [&](const QString& o) { return o.startsWith(helper + u' '); }))
                << "a click did not open " << helper.toStdString() << "; opened: " << opened.join(u", ").toStdString();
        for (const QString& helper : opened) {
            const QString from = helper.section(QStringLiteral(" (from "), 1).chopped(1);
            EXPECT_TRUE(g_clickedEmpty.contains(from)) << helper.toStdString() << " opened for a box that holds something";
        }
        g_clickedEmpty.clear();
    } else {
        EXPECT_TRUE(opened.isEmpty()) << "passing through opened: " << opened.join(u", ").toStdString();
    }
    EXPECT_TRUE(asked.isEmpty()) << "passing through asked: " << asked.join(u" | ").toStdString();
    EXPECT_GT(passed.size() + cells, 0);
    if (w.cells) EXPECT_GT(cells, 0);

    w.store(*this, window);
    EXPECT_EQ(said(folder->prompts()), said(w.said));
    const QStringList changed = differences(before, snapshot(*folder, compared), w.written);
    EXPECT_TRUE(changed.isEmpty()) << changed.join(u'\n').toStdString();
    RecordProperty("boxes", int(passed.size()));
    RecordProperty("cells", cells);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<size_t, Leave>>& info) {
    return std::string(kWindows[std::get<0>(info.param)].name) + '_' + nameOf(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Windows, PassThrough,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kWindows)),
                                            ::testing::Values(Leave::Tab, Leave::Enter, Leave::FastTab, Leave::Click)),
                         caseName);

}  // namespace

// The program's screens at the frame's design size (15195 × 10980 twips, 1013 × 732 pixels):
// every working screen shows all its boxes and buttons inside the frame without scrolling, and
// no box or button of a window the toolbar opens lies outside the window; every box has its
// caption beside it and shows a long real value whole; windows open inside the frame. With
// TAVRO_SCREENSHOTS set to a folder, each screen is also written there as a PNG.
#include "consoles/frmninihoken.h"
#include "consoles/frmseibikokyaku.h"
#include "consoles/syaryo.h"
#include "customers/kokyaku.h"
#include "shell/vehicle.h"
#include "slips/frmseibidenpyou.h"
#include "platform/database.h"
#include "platform/formregistry.h"
#include "programhooks.h"
#include "shell/frmmdi.h"
#include "shell/globals.h"
#include "shell/moduletavro2.h"
#include "shell/screenlook.h"
#include "reports/reportoutput.h"
#include "shell/windowregistry.h"
#include "support/programfolder_fixture.h"
#include "support/stubwindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void keepPicture(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("TAVRO_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// The visible boxes and buttons of a window that do not lie wholly inside it or inside the part
// of a scrolling area they belong to: what the user cannot see without scrolling or resizing.
QStringList cutOff(QWidget* window) {
    QStringList out;
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->size().isEmpty()) continue;
        // What scrolls inside a list, a grid or a scrolling area is that area's business.
        bool scrolled = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea*>(p)) scrolled = true;
        if (scrolled) continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(r))
            out << QStringLiteral("%1 (%2) at %3,%4 %5x%6")
                       .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
                       .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    return out;
}

// Whether a window, its title bar and border included, lies within the main window.
bool insideFrame(const QWidget* frame, const QWidget* w) {
    QSize outer = w->frameGeometry().size();
    if (outer == w->size()) outer += QSize(2 * tavro::kWindowBorder, tavro::kTitleBar + tavro::kWindowBorder);
    return frame->frameGeometry().contains(QRect(w->frameGeometry().topLeft(), outer));
}

// The visible widgets of a window set in another type than the screen's: larger, or of another
// typeface (bold is the screen's own emphasis). The reading component keeps the type of its own
// design.
QStringList otherType(QWidget* window) {
    const QFont screen = tavro::screenFont();
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow()) continue;
        bool component = false;
        for (QWidget* p = w; p && p != window; p = p->parentWidget())
            if (p->objectName() == u"FuriGana1") component = true;
        const QFont f = w->font();
        if (!component && (f.pointSizeF() > screen.pointSizeF() + 0.01 || f.family() != screen.family()))
            out << QStringLiteral("%1 (%2) %3 %4pt").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), f.family())
                       .arg(f.pointSizeF());
    }
    return out;
}

// The lists of a window whose first line's characters reach the top edge of the list: they look
// cut off by its frame.
QStringList listsTouchingTheirTop(QWidget* window) {
    QStringList out;
    for (QListView* l : window->findChildren<QListView*>()) {
        if (!l->isVisibleTo(window) || !l->model() || l->model()->rowCount() == 0) continue;
        l->clearSelection();
        l->setCurrentIndex({});
        const QImage img = l->viewport()->grab().toImage();
        const QRect first = l->visualRect(l->model()->index(0, 0));
        int ink = 0;
        for (int y = 0; y < 2 && y < img.height(); ++y)
            for (int x = std::max(0, first.left()); x <= std::min(first.right(), img.width() - 1); ++x)
                if (qGray(img.pixel(x, y)) < 128) ++ink;
        if (ink > 0) out << l->objectName();
    }
    return out;
}

// ---- captions and room ----

// What a user reads or types into: line and text boxes, lists, and the framed labels that show a
// value. The line box inside a list and the editors of a grid belong to them.
bool isBox(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p)) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && l->frameShape() != QFrame::NoFrame && l->frameShadow() == QFrame::Sunken;
}

// A caption: a plain label with a text, made to name what stands beside it (a label that shows a
// value has a name of its own), or a check box that switches the box beside it.
bool isCaption(const QWidget* w) {
    if (const auto* c = qobject_cast<const QCheckBox*>(w)) return !c->text().isEmpty();
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && !isBox(l) && l->objectName().isEmpty() && !l->text().trimmed().isEmpty();
}

struct Placed {
    QWidget* w;
    QRect r;  // in the window's coordinates
};

// The visible boxes, captions and buttons of a window where they stand in it.
std::vector<Placed> placedItems(QWidget* window) {
    std::vector<Placed> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->size().isEmpty()) continue;
        if (!isBox(w) && !isCaption(w) && !qobject_cast<QAbstractButton*>(w)) continue;
        out.push_back({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    }
    return out;
}

constexpr int kBeside = 40;  // how far a caption may stand from its box, in pixels

// Two items on one row: their middles no further apart than half the lower one's height (a
// caption centred beside two boxes stands beside neither).
bool sameRow(const QRect& a, const QRect& b) {
    return std::abs(a.center().y() - b.center().y()) * 2 <= std::min(a.height(), b.height());
}
bool sameColumn(const QRect& a, const QRect& b) {
    return (b.center().x() >= a.left() && b.center().x() <= a.right()) || (a.center().x() >= b.left() && a.center().x() <= b.right());
}

// The nearest item on one side of an item (dx: -1 left, 1 right; dy: -1 above), within kBeside.
const Placed* neighbour(const std::vector<Placed>& items, const Placed& of, int dx, int dy) {
    const Placed* best = nullptr;
    int bestGap = kBeside + 1;
    for (const Placed& o : items) {
        if (o.w == of.w || o.w->isAncestorOf(of.w) || of.w->isAncestorOf(o.w)) continue;
        int gap = -1;
        if (dx < 0 && sameRow(of.r, o.r) && o.r.right() <= of.r.left() + 1) gap = of.r.left() - o.r.right();
        if (dx > 0 && sameRow(of.r, o.r) && o.r.left() >= of.r.right() - 1) gap = o.r.left() - of.r.right();
        if (dy < 0 && sameColumn(of.r, o.r) && o.r.bottom() <= of.r.top() + 1) gap = of.r.top() - o.r.bottom();
        if (gap >= 0 && gap < bestGap) {
            best = &o;
            bestGap = gap;
        }
    }
    return best;
}

// A caption reached from the item through boxes of its own size (a table's column of boxes
// starts with its heading).
bool headedFrom(const std::vector<Placed>& items, const Placed& box, int dx, int dy) {
    const Placed* at = &box;
    for (int steps = 0; steps < 20; ++steps) {
        const Placed* n = neighbour(items, *at, dx, dy);
        if (!n) return false;
        if (isCaption(n->w)) return true;
        // A row of a table shares its height, a column its width.
        if (!isBox(n->w) || (dx != 0 ? n->r.height() != box.r.height() : n->r.width() != box.r.width())) return false;
        at = n;
    }
    return false;
}

// The visible boxes of a window without a caption beside them: a caption at their left or right
// ("[50] 年", "[1,000] 円"), the heading of their column in a table of boxes, or the title of a
// frame that holds that one box. Continued lines (the second line of a name or of an
// address) are named.
QStringList uncaptioned(QWidget* window, const QStringList& continued) {
    const std::vector<Placed> items = placedItems(window);
    QStringList out;
    for (const Placed& p : items) {
        if (!isBox(p.w) || continued.contains(p.w->objectName())) continue;
        auto captionAt = [&](int dx) {
            const Placed* n = neighbour(items, p, dx, 0);
            return n && isCaption(n->w);
        };
        if (captionAt(-1) || captionAt(1)) continue;
        if (headedFrom(items, p, 0, -1)) continue;
        auto* frame = qobject_cast<QGroupBox*>(p.w->parentWidget());
        if (frame && !frame->title().isEmpty() &&
            std::count_if(items.begin(), items.end(), [&](const Placed& o) { return isBox(o.w) && frame->isAncestorOf(o.w); }) == 1)
            continue;
        out << QStringLiteral("%1 at %2,%3").arg(p.w->objectName()).arg(p.r.x()).arg(p.r.y());
    }
    return out;
}

// The width a line box draws its text in: inside its frame and its margins.
int textRoom(QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->contentsRect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    constexpr int kLineEditMargin = 2;  // QLineEdit's own margin on each side of its text
    return r.width() - 2 * kLineEditMargin;
}

// The boxes and captions of a window whose text does not fit them: a text cut or run into the
// next one. A box with the focus shows its typing form: none should have it here.
QStringList cutTexts(QWidget* window) {
    QStringList out;
    auto check = [&out](QWidget* w, const QString& text, int room) {
        int needs = 0;
        for (const QString& line : text.split(u'\n')) needs = std::max(needs, w->fontMetrics().horizontalAdvance(line));
        if (needs > room)
            out << QStringLiteral("%1 \"%2\" needs %3 px in %4").arg(w->objectName(), text).arg(needs).arg(room);
    };
    for (const Placed& p : placedItems(window)) {
        if (auto* cb = qobject_cast<QComboBox*>(p.w)) {
            if (cb->isEditable()) {
                check(cb, cb->currentText(), textRoom(cb->lineEdit()));
            } else {
                QStyleOptionComboBox opt;
                opt.initFrom(cb);
                opt.editable = false;
                opt.frame = cb->hasFrame();
                const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
                check(cb, cb->currentText(), field.width());
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(p.w)) {
            check(e, e->displayText(), textRoom(e));
        } else if (auto* l = qobject_cast<QLabel*>(p.w); l && !l->wordWrap() && l->textFormat() != Qt::RichText) {
            check(l, l->text(), l->contentsRect().width() - 2 * l->margin() - std::max(l->indent(), 0));
        }
    }
    return out;
}

// The captions of a window whose text runs into what stands next to it on the right (less than
// three pixels apart): two headings read as one.
QStringList runTogether(QWidget* window) {
    const std::vector<Placed> items = placedItems(window);
    QStringList out;
    for (const Placed& p : items) {
        auto* l = qobject_cast<QLabel*>(p.w);
        if (!l || !isCaption(l) || l->wordWrap()) continue;
        const QRect inside = l->contentsRect().translated(p.r.topLeft());
        int width = 0;
        for (const QString& line : l->text().split(u'\n')) width = std::max(width, l->fontMetrics().horizontalAdvance(line));
        const QRect text = QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(width, inside.height()), inside);
        const Placed* next = neighbour(items, p, 1, 0);
        if (next && next->r.left() - text.right() < 3) out << l->text() + u'|' + next->w->objectName();
    }
    return out;
}

// The scrolling areas of a window (grids and text boxes aside) that scroll sideways: a part of
// their boxes cannot be seen beside the rest.
QStringList scrolledSideways(QWidget* window) {
    QStringList out;
    for (QAbstractScrollArea* a : window->findChildren<QAbstractScrollArea*>())
        if (!qobject_cast<QAbstractItemView*>(a) && !qobject_cast<QPlainTextEdit*>(a) && a->isVisibleTo(window) &&
            a->horizontalScrollBar()->isVisibleTo(window))
            out << a->objectName() + u'/' + a->parentWidget()->objectName();
    return out;
}

// A customer and a vehicle with long real values, as the shop keeps them (the vehicle form has
// the vehicle only).
void showALongCustomerAndVehicle(tavro::consoles::CustomerPanel* customer, tavro::consoles::VehiclePanel* vehicle) {
    auto u8 = [](const char* s) { return QString::fromUtf8(s); };
    typKokyaku& k = g_Kokyaku;
    k = typKokyaku{};
    k.顧客名 = u8("株式会社ヤマダオートサービス");
    k.氏名 = u8("代表取締役　山田太郎");
    k.カナ呼び名 = u8("ｶﾌﾞｼｷｶﾞｲｼｬﾔﾏﾀﾞｵｰﾄｻｰﾋﾞｽ");
    k.電話番号 = u8("045-1234-5678");
    k.FAX番号 = u8("045-1234-5679");
    k.携帯番号 = u8("090-1234-5678");
    k.郵便番号 = u8("220-0012");
    k.住所1 = u8("神奈川県横浜市西区み");  // twenty bytes each
    k.住所2 = u8("なとみらい二丁目３番");
    k.性別 = u8("会");
    k.誕生日 = u8("1975/05/12");
    k.勤務先名 = u8("株式会社ミルダ商事横浜支店");
    k.勤務先電話 = u8("045-123-4567");
    k.勤務先住所 = u8("神奈川県横浜市中区山下町１２３番地");
    k.請求残高 = 1234567;
    k.請求開始日 = 20261228;
    k.締め日 = 31;
    k.請求先氏名 = k.顧客名;
    k.請求先郵便番号 = k.郵便番号;
    k.請求先電話 = k.電話番号;
    k.請求先住所 = k.住所1 + k.住所2;
    k.工賃単価 = 12000;
    k.部品割引率 = 12.5;
    if (customer) customer->ps_DataShow();

    typSyaryo& v = g_Syaryo;
    v = typSyaryo{};
    v.陸運支局 = u8("相模");
    v.数字 = u8("300");
    v.かな = u8("あ");
    v.車両番号 = 1234;
    v.登録年月日 = 20261228;
    v.初年度登録日 = 20191200;
    v.種別 = u8("普通");
    v.用途 = u8("乗用");
    v.使用別 = u8("自家用");
    v.形状 = u8("ステーションワゴン");
    v.車名 = u8("トヨタ");
    v.型式 = u8("6AA-ZWE211W");
    v.乗車定員 = 5;
    v.車両重量 = 1390;
    v.車両総重量 = 1665;
    v.車台番号 = u8("ZRE212-6000001");
    v.原動機型式 = u8("2ZR-FXE");
    v.長さ = 4495;
    v.幅 = 1745;
    v.高さ = 1460;
    v.排気量 = 1797;
    v.燃料 = u8("ガソリン");
    v.型式指定 = 20358;
    v.種別区分 = 13;
    v.所有者 = u8("トヨタファイナンス株式会社");
    v.所有者住所 = u8("愛知県名古屋市西区牛島町６番１号");
    v.使用者 = k.顧客名;
    v.使用者住所 = k.請求先住所;
    v.車検満了日 = 20261228;
    v.走行距離 = 123456;
    v.周期 = 24;
    v.自賠責 = 17650;
    v.重量税 = 24600;
    v.トリム番号 = u8("FC20");
    v.プラグ番号 = u8("SK16HR11");
    v.KEY番号 = u8("T12345");
    v.バッテリ番号 = u8("S-55D23L");
    v.タイヤサイズ前 = u8("205/55R16 91V");
    v.タイヤサイズ後 = u8("205/55R16 91V");
    v.愛称グレード = u8("カローラツーリング");
    v.車両登録番号 = u8("HYBRID W×B");
    v.所有者CD = u8("1234567");
    vehicle->show();
}

class Screens : public tavro::test::ProgramFolderTest {
protected:
    // The program with its component libraries: the windows as the shop sees them.
    tavro::test::ProgramFolder::Options options() const override {
        tavro::test::ProgramFolder::Options o;
        o.copyBinaries = true;
        return o;
    }
    void SetUp() override {
        ProgramFolderTest::SetUp();
        folder->closeDb();
        bool running = false;
        ASSERT_EQ(Main(tavro::programHooks(), &running), 0) << folder->prompts().join(u'|').toStdString();
        ASSERT_TRUE(running);
        frame = mainWindow();
        ASSERT_TRUE(frame);
        frame->endProcess = [] { pus_EndProcess(); };
        settle();
    }
    void TearDown() override {
        if (frame) {
            folder->answer(tavro::vbYes);
            frame->TlbMain_ButtonClick(QStringLiteral("bEND"));
            delete frame.data();
        }
        tavro::unloadAllForms();
        settle();
        ProgramFolderTest::TearDown();
    }
    QPointer<frmMDI> frame;
};

}  // namespace

TEST_F(Screens, WorkingScreensFitTheFrameAtItsDesignSize) {
    ASSERT_EQ(frame->size(), QSize(1013, 732));
    for (const char* key : {"bSETAIITIRAN", "bSETAI"}) {
        SCOPED_TRACE(key);
        frame->TlbMain_ButtonClick(QString::fromLatin1(key));
        settle();
        QMdiSubWindow* sub = frame->mdiArea->activeSubWindow();
        if (!sub && frame->mdiArea->subWindowList().size() == 1) sub = frame->mdiArea->subWindowList().first();
        ASSERT_TRUE(sub);
        keepPicture(frame, QString::fromLatin1(key));
        EXPECT_FALSE(frame->mdiArea->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(frame->mdiArea->verticalScrollBar()->isVisible());
        const QRect area = frame->mdiArea->viewport()->rect();
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->geometry().width() << "x" << sub->geometry().height()
                                                    << " in " << area.width() << "x" << area.height();
        const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
        EXPECT_LE(least.width(), area.width());
        EXPECT_LE(least.height(), area.height());
        EXPECT_EQ(cutOff(sub->widget()), QStringList());
        EXPECT_EQ(otherType(sub->widget()).join(u'\n').toStdString(), "");
    }
    // F9 uncovers the customer's detail frames in the certificate panel's place, inside the frame.
    auto* console = dynamic_cast<frm整備顧客*>(frame->mdiArea->subWindowList().first()->widget());
    ASSERT_TRUE(console);
    console->cmdFkey[8]->click();
    settle();
    keepPicture(frame, QStringLiteral("bSETAI-F9"));
    EXPECT_EQ(cutOff(console), QStringList());
}

TEST_F(Screens, WindowsShowEveryBoxInside) {
    // The toolbar's windows, then the windows the working screens open.
    const char* names[] = {"frmメンテ諸費", "frmUser", "Nyukin", "frm車検該当一覧", "frm粗利計算", "Toiawase",
                           "frm任意保険顧客", "frm任意保険該当一覧", "frm整備伝票", "frm工賃参照", "frm部品参照",
                           "Syaryo", "frmNumber", "frm一覧請求", "frm一覧", "Kokyaku", "frm顧客のみ", "FTACK", "FHAGAKI",
                           "frmPrnHAGAKI", "frm軽印刷選択", "frm明細一覧", "frm請求合計一覧", "SyaryoWindows", "frmNumber",
                           "SyakenItiran", "KokyakuWindow", "InjiWIndow", "frmPrnSet",
                           "frm顧客編集", "frm顧客見積項目参照"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const tavro::WindowEntry* e = tavro::findWindow(u(name));
        ASSERT_TRUE(e && e->instance);
        QPointer<QWidget> w = e->instance();
        ASSERT_TRUE(w);
        if (!w->parentWidget()) w->setParent(frame, w->windowFlags() | Qt::Window);
        w->show();
        settle();
        keepPicture(w, u(name));
        EXPECT_EQ(cutOff(w), QStringList());
        EXPECT_TRUE(insideFrame(frame, w)) << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
        EXPECT_EQ(otherType(w).join(u'\n').toStdString(), "");
        EXPECT_EQ(listsTouchingTheirTop(w).join(u'\n').toStdString(), "");
        EXPECT_EQ(runTogether(w).join(u'\n').toStdString(), "");
        const QStringList continued = {QStringLiteral("txt氏名2"), QStringLiteral("Text3"), QStringLiteral("Add2")};  // second lines
        EXPECT_EQ(uncaptioned(w, continued).join(u'\n').toStdString(), "");
        folder->answers({tavro::vbYes, tavro::vbYes});
        w->close();
        if (e->unload) e->unload();
        settle();
    }
}

// The slip editor with everything it can uncover (the statutory costs of an inspection and the
// cost panel) still fits the frame's width, each box wide enough for its text.
TEST_F(Screens, TheSlipEditorWithItsCostsFitsTheFrame) {
    auto* w = &tavro::form<frm整備伝票>();
    w->setParent(frame, w->windowFlags() | Qt::Window);
    w->show();
    settle();
    w->Command12->click();  // 原価
    w->cmbSagyouNM->setEditText(u("車検"));
    w->cmbSagyouNM->lineEdit()->editingFinished();
    settle();
    keepPicture(w, QStringLiteral("frm整備伝票-costs"));
    ASSERT_TRUE(w->ImF->isVisible());
    ASSERT_TRUE(w->SSP諸費用->isVisible());
    EXPECT_LE(w->minimumSizeHint().width(), 1013);
    EXPECT_EQ(cutOff(w), QStringList());
    for (QLineEdit* box : {w->Cmb_Denban, static_cast<QLineEdit*>(w->KokyakuCode), static_cast<QLineEdit*>(w->Soukou)})
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(QStringLiteral("99999999"))) << box->objectName().toStdString();
    folder->answers({tavro::vbYes, tavro::vbYes});
    w->close();
    tavro::unload<frm整備伝票>();
    settle();
}

// Both consoles with a long customer and vehicle: every box has its caption beside it and shows
// its value whole, on the working screen, in the console's detail view (F9), on every page of
// the insurance console, and on the vehicle form, which shares the vehicle boxes.
TEST_F(Screens, EveryBoxOfTheConsolesHasItsCaptionAndShowsItsValueWhole) {
    const QStringList continued = {QStringLiteral("txt氏名2"), QStringLiteral("Text3")};  // second lines
    frame->TlbMain_ButtonClick(QStringLiteral("bSETAI"));
    settle();
    auto* console = dynamic_cast<frm整備顧客*>(frame->mdiArea->subWindowList().value(0)->widget());
    ASSERT_TRUE(console);
    showALongCustomerAndVehicle(console->customer, console->vehicle);
    console->cmdFkey[0]->setFocus();
    for (const char* view : {"certificate", "F9"}) {
        SCOPED_TRACE(view);
        if (view[0] == 'F') console->cmdFkey[8]->click();
        settle();
        keepPicture(frame, QStringLiteral("bSETAI-long-%1").arg(QLatin1String(view)));
        EXPECT_EQ(uncaptioned(console, continued).join(u'\n').toStdString(), "");
        EXPECT_EQ(cutTexts(console).join(u'\n').toStdString(), "");
        EXPECT_EQ(runTogether(console).join(u'\n').toStdString(), "");
        EXPECT_EQ(scrolledSideways(console).join(u'\n').toStdString(), "");
    }

    const tavro::WindowEntry* e = tavro::findWindow(QStringLiteral("frm任意保険顧客"));
    ASSERT_TRUE(e && e->instance);
    auto* insurance = dynamic_cast<frm任意保険顧客*>(e->instance());
    ASSERT_TRUE(insurance);
    insurance->setParent(frame, insurance->windowFlags() | Qt::Window);
    insurance->show();
    showALongCustomerAndVehicle(insurance->customer, insurance->vehicle);
    // The user's address as the console writes it there: the customer's first address line.
    insurance->line(QStringLiteral("txt_使用住所(11)"))->setText(g_Kokyaku.住所1);
    insurance->Text10->setText(QStringLiteral("AB12345678-001"));
    for (tavro::EraDateBox* d : insurance->ImDate2) d->setValue(20261228);
    insurance->Combo1->setEditText(QStringLiteral("総合自動車保険"));
    insurance->Combo2->setEditText(QStringLiteral("三留田一郎"));
    insurance->text14(0)->setText(QStringLiteral("1,500,000"));
    insurance->text14(3)->setText(QStringLiteral("123,456"));
    insurance->text14(8)->setText(QStringLiteral("ノンフリート"));
    insurance->Combo3[0]->setEditText(QStringLiteral("35歳以上補償"));
    insurance->Text13[0]->setText(QStringLiteral("本人・配偶者限定"));
    insurance->Text12[0]->setText(g_Kokyaku.顧客名);
    insurance->Text12[1]->setText(g_Kokyaku.住所1 + g_Kokyaku.住所2);
    insurance->cmdFkey[0]->setFocus();
    // Every page of its tabs, with and without the certificate panel.
    const QList<QTabWidget*> tabs = insurance->findChildren<QTabWidget*>();
    EXPECT_EQ(tabs.size(), 2);
    for (bool certificate : {false, true}) {
        insurance->certificatePanel->setVisible(certificate);
        for (int page = 0; page < 3; ++page) {
            QString pages;
            for (QTabWidget* t : tabs) {
                t->setCurrentIndex(std::min(page, t->count() - 1));
                pages += t->tabText(t->currentIndex()) + u' ';
            }
            SCOPED_TRACE(((certificate ? QStringLiteral("certificate ") : QString()) + pages).toStdString());
            settle();
            keepPicture(insurance, QStringLiteral("frm任意保険顧客-long-%1-%2").arg(certificate).arg(page));
            EXPECT_EQ(uncaptioned(insurance, continued).join(u'\n').toStdString(), "");
            EXPECT_EQ(cutTexts(insurance).join(u'\n').toStdString(), "");
            EXPECT_EQ(runTogether(insurance).join(u'\n').toStdString(), "");
            EXPECT_EQ(scrolledSideways(insurance).join(u'\n').toStdString(), "");
            EXPECT_LE(insurance->minimumSizeHint().width(), tavro::largestOpening().width());
        }
    }
    folder->answers({tavro::vbYes, tavro::vbYes});
    insurance->close();
    if (e->unload) e->unload();
    settle();

    // The vehicle form shows the same vehicle boxes.
    const tavro::WindowEntry* v = tavro::findWindow(QStringLiteral("Syaryo"));
    ASSERT_TRUE(v && v->instance);
    auto* form = dynamic_cast<Syaryo*>(v->instance());
    ASSERT_TRUE(form);
    form->setParent(frame, form->windowFlags() | Qt::Window);
    form->show();
    showALongCustomerAndVehicle(nullptr, form->vehicle);
    form->cmdFkey[0]->setFocus();
    settle();
    keepPicture(form, QStringLiteral("Syaryo-long"));
    EXPECT_EQ(uncaptioned(form, continued).join(u'\n').toStdString(), "");
    EXPECT_EQ(cutTexts(form).join(u'\n').toStdString(), "");
    EXPECT_EQ(runTogether(form).join(u'\n').toStdString(), "");
    folder->answers({tavro::vbYes, tavro::vbYes});
    form->close();
    if (v->unload) v->unload();
    settle();
}

// Switching the working screens unloads the one that goes before the next loads: the console
// opened from the list keeps its new customer and vehicle current (the list going later took
// them away), and 伝 on the console takes them with it, so the slip editor opens empty, with
// no question over an emptied frame.
TEST_F(Screens, TheSlipKeyOnAnEmptyConsoleOpensAnEmptySlip) {
    frame->TlbMain_ButtonClick(QStringLiteral("bSETAI"));
    settle();
    auto* console = dynamic_cast<frm整備顧客*>(frame->mdiArea->subWindowList().value(0)->widget());
    ASSERT_TRUE(console);
    EXPECT_EQ(QString::number(g_KokyakuCode), console->customer->im_NO->text());
    EXPECT_EQ(QString::number(g_SyaryoID), console->lblSno->text());
    console->cmdFkey[8]->click();  // F9 and back: a command of the console's own
    console->cmdFkey[8]->click();
    folder->clearMsgBoxes();
    QString customer = QStringLiteral("not opened");
    tavro::test::whenModal<frm整備伝票>([&customer](frm整備伝票* e) {
        customer = e->KokyakuCode->text();
        e->Command7->click();  // 戻る
    });
    frame->TlbMain_ButtonClick(QStringLiteral("bDENPYOU"));
    settle();
    EXPECT_EQ(customer, QString());
    EXPECT_FALSE(folder->prompts().contains(QStringLiteral("顧客名を選んで下さい。")));
}

// A report's preview opens as large as the frame allows, inside it.
TEST_F(Screens, AReportPreviewOpensInsideTheFrame) {
    g_DB->execute(QStringLiteral("INSERT INTO 請求合計マスター (伝票番号, 顧客コード, 日付) VALUES (1, 0, 20260401)"));
    bool shown = false;
    tavro::test::whenModal<tavro::reports::ReportPreview>([&](tavro::reports::ReportPreview* p) {
        shown = true;
        EXPECT_TRUE(insideFrame(frame, p)) << p->x() << "," << p->y() << " " << p->width() << "x" << p->height();
        EXPECT_EQ(p->size(), tavro::largestOpening());
        p->reject();
    });
    const tavro::reports::ReportJob job{QStringLiteral("mitumori.rpt"),
                                        tavro::reports::Selection(QStringLiteral("請求合計マスター.伝票番号"), QStringLiteral("="), 1)};
    const tavro::reports::ReportResult r = tavro::reports::runReport(job, tavro::reports::Output::Preview, {}, frame);
    EXPECT_TRUE(shown) << r.error.toStdString();
}

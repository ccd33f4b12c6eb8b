#include "consoles/vehiclepanel.h"

#include "common/entrywidgets.h"
#include "common/fieldrange.h"
#include "common/vehicle_master.h"
#include "common/vehicle_stock.h"
#include "consoles/codelists.h"
#include "platform/typedboxes.h"
#include "common/vbvalue.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/inicontrol.h"
#include "shell/recordchanges.h"
#include "shell/vehicle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavro::consoles {

namespace {

using K = VehicleBoxKind;

const VehicleBox kConsoleBoxes[] = {
    {"cmbメーカー名", "車名", std::nullopt, K::Combo, 0},
    {"cmb愛称", "愛称名ｸﾞﾚｰﾄﾞ", &typSyaryo::愛称グレード, K::Combo, 0},
    {"Text10", "ｸﾞﾚｰﾄﾞ", &typSyaryo::車両登録番号, K::Text, 0},
    {"txt走行距離", "走行距離", &typSyaryo::走行距離, K::Amount, 0},
    {"Cmb(6)", "ドア数", &typSyaryo::ドア数, K::ListKey, 0},
    {"Cmb(5)", "ﾐｯｼｮﾝ", &typSyaryo::ミッション, K::ListKey, 0},
    {"Cmb(4)", "色", &typSyaryo::色, K::ListKey, 0},
    {"txt価格", "価　　　格", std::nullopt, K::Amount, 0},
    {"Im販売日", "車輌販売日", std::nullopt, K::Date, 0},
    {"Cmb_Rikuji", "陸運支局", &typSyaryo::陸運支局, K::Combo, 1},
    {"txtSuu", "分類", &typSyaryo::数字, K::Text, 1},
    {"txtMoji", "かな", &typSyaryo::かな, K::Text, 1},
    {"txt登録番号", "番号", &typSyaryo::車両番号, K::Number, 1},
    {"Im登録日", "登録日", &typSyaryo::登録年月日, K::Date, 1},
    {"Im初年度", "初年度", &typSyaryo::初年度登録日, K::YearMonth, 1},
    {"Cmb(0)", "種別", &typSyaryo::種別, K::Combo, 2},
    {"Cmb(1)", "用途", &typSyaryo::用途, K::Combo, 2},
    {"Cmb(2)", "自・事", &typSyaryo::使用別, K::Combo, 2},
    {"cmb_車体形状", "車体形状", &typSyaryo::形状, K::Combo, 2},
    {"txt_車名(1)", "車名", &typSyaryo::車名, K::Text, 2},
    {"txt_型式(8)", "型式", &typSyaryo::型式, K::Text, 2},
    {"txt_定員(13)", "乗車定員", &typSyaryo::乗車定員, K::Number, 2},
    {"Text7", "(定員)", &typSyaryo::定員2, K::Number, 2},
    {"txt_積載(20)", "最大積載", &typSyaryo::最大積載量, K::Number, 2},
    {"Text8", "(積載)", &typSyaryo::最大積載量2, K::Number, 2},
    {"txt_重量(21)", "車輌重量", &typSyaryo::車両重量, K::Number, 2},
    {"txt_総重量(22)", "車輌総重量", &typSyaryo::車両総重量, K::Number, 2},
    {"Text9", "(総重量)", &typSyaryo::車両総重量2, K::Number, 2},
    {"txt_車体番号(5)", "車体番号", &typSyaryo::車台番号, K::Text, 2},
    {"txt_原動機(14)", "原動機型式", &typSyaryo::原動機型式, K::Text, 2},
    {"txt_長さ(17)", "長さ", &typSyaryo::長さ, K::Number, 2},
    {"txt_幅(18)", "幅", &typSyaryo::幅, K::Number, 2},
    {"txt_高さ(19)", "高さ", &typSyaryo::高さ, K::Number, 2},
    {"txt_排気量(15)", "総排気量", &typSyaryo::排気量, K::Displacement, 2},
    {"Cmb燃料(3)", "燃料", &typSyaryo::燃料, K::Combo, 2},
    {"txt_型式指定(23)", "型式指定番号", &typSyaryo::型式指定, K::Number, 2},
    {"txt_種別区分(24)", "種別区分番号", &typSyaryo::種別区分, K::Number, 2},
    {"txt_前前軸重(49)", "前前軸重", &typSyaryo::前前軸重, K::Text, 2},
    {"txt_前後軸重(48)", "前後軸重", &typSyaryo::前後軸重, K::Text, 2},
    {"txt_後前軸重(47)", "後前軸重", &typSyaryo::後前軸重, K::Text, 2},
    {"txt_後後軸重(46)", "後後軸重", &typSyaryo::後後軸重, K::Text, 2},
    {"txt所有者CD", "所有者CD", &typSyaryo::所有者CD, K::Text, 2},
    {"txt_所有氏名(9)", "所有者氏名", &typSyaryo::所有者, K::Text, 2},
    {"txt_所有住所(2)", "所有者住所", &typSyaryo::所有者住所, K::Text, 2},
    {"txt_使用氏名(10)", "使用者氏名", &typSyaryo::使用者, K::Text, 2},
    {"txt_使用住所(11)", "使用者住所", &typSyaryo::使用者住所, K::Text, 2},
    {"Text6(0)", "周期", &typSyaryo::周期, K::Number, 3},
    {"Text6(1)", "自賠責", &typSyaryo::自賠責, K::Amount, 3},
    {"Text6(2)", "重量税", &typSyaryo::重量税, K::Amount, 3},
    {"Check1(0)", "1月点検", &typSyaryo::点検1月, K::Check, 3},
    {"Check1(1)", "3月点検", &typSyaryo::点検3月, K::Check, 3},
    {"Check1(2)", "6月点検", &typSyaryo::点検6月, K::Check, 3},
    {"Check1(3)", "1年点検", &typSyaryo::点検1年, K::Check, 3},
    {"Text5(0)", "トリム", &typSyaryo::トリム番号, K::Text, 3},
    {"Text5(1)", "プラグ", &typSyaryo::プラグ番号, K::Text, 3},
    {"Text5(2)", "KEY番号", &typSyaryo::KEY番号, K::Text, 3},
    {"Text5(3)", "ﾊﾞｯﾃﾘｰ", &typSyaryo::バッテリ番号, K::Text, 3},
    {"Text5(4)", "ﾀｲﾔｻｲｽﾞ前", &typSyaryo::タイヤサイズ前, K::Text, 3},
    {"Text5(5)", "ﾀｲﾔｻｲｽﾞ後", &typSyaryo::タイヤサイズ後, K::Text, 3},
    {"CheckABS", "ABS", &typSyaryo::ABS, K::Check, 3},
    {"Checkエアバッグ", "エアバッグ", &typSyaryo::エアバッグ, K::Check, 3},
    {"Im車検満了日", "車検満了日", &typSyaryo::車検満了日, K::Date, 3},
};

// Object names cannot hold the index brackets of the control arrays: "Cmb(0)" → "Cmb_0".
QString objectNameOf(const QString& name) {
    QString n = name;
    n.replace(u'(', u'_');
    n.remove(u')');
    return n;
}

QString blanksTrimmed(const QString& s) { return tavro::trimBlanks(s); }

qint64 fieldNumber(const SyaryoField& f, const typSyaryo& record = g_Syaryo) {
    return std::visit(
        [&record](auto member) -> qint64 {
            if constexpr (std::is_same_v<decltype(member), QString typSyaryo::*>) return 0;
            else return qint64(record.*member);
        },
        f);
}

// What a number box shows for its field: nothing for 0; the model-designation and class-number
// codes with their leading zeros.
QString numberShown(const QString& name, qint64 n) {
    QString text = n == 0 ? QString() : QString::number(n);
    if (n > 0 && name == u"txt_型式指定(23)") text = text.rightJustified(5, u'0');
    if (n > 0 && name == u"txt_種別区分(24)") text = text.rightJustified(3, u'0');
    return text;
}

// A year-month box shows its stored date as the first of its month.
qint32 yearMonthShown(qint64 stored) { return stored > 0 ? qint32(stored / 100 * 100 + 1) : 0; }

// A number goes into its field only when the field holds it; otherwise the field keeps what it
// held and refusedNumbers names the box (nothing is stored from such a screen).
void setFieldNumber(const SyaryoField& f, qint64 v) {
    std::visit(
        [v](auto member) {
            using M = std::remove_reference_t<decltype(g_Syaryo.*member)>;
            if constexpr (!std::is_same_v<M, QString>)
                if (FieldRange::of<M>().holds(v)) g_Syaryo.*member = M(v);
        },
        f);
}

// A typed number goes into its field only when it is one number whole and the writer stores it
// as it is (storedRange); otherwise the field keeps what it held and refusedNumbers names the box.
void setTypedNumber(const SyaryoField& f, const TypedNumber& n) {
    if (n.whole && storedRange(f).holds(n.value)) setFieldNumber(f, qint64(std::nearbyint(n.value)));
}

QString* fieldText(const SyaryoField& f) {
    if (auto p = std::get_if<QString typSyaryo::*>(&f)) return &(g_Syaryo.**p);
    return nullptr;
}


// A number read for a field, as a whole number for its range check: beyond every field's range
// stays beyond it (no field holds more than 32 bits).
qint64 wholeForRange(double v) { return qint64(std::clamp(std::nearbyint(v), -1e15, 1e15)); }

// A displacement text as typed: litres when it holds ".", else cc. A blank text is 0.
TypedNumber typedDisplacement(const QString& text) {
    TypedNumber n = typedGroupedNumber(text);
    if (blanksTrimmed(halfWidthNumber(text)).contains(u'.')) {
        // Litres to cc: litres typed to the third decimal are whole cc (32.767 is 32767, not a
        // hair beside it); a finer fraction stays one, for the save to refuse.
        const double cc = n.value * 1000.0, whole = std::nearbyint(cc);
        n.value = std::abs(cc - whole) < 1e-6 ? whole : cc;
    }
    return n;
}

// Cubic centimetres of a displacement text (its leading number); empty gives 0.
qint64 displacementOf(const QString& text) { return wholeForRange(typedDisplacement(text).value); }

// The text of a number box as the one reading takes it, by the box's kind.
TypedNumber typedOf(VehicleBoxKind kind, QLineEdit* box) {
    switch (kind) {
    case K::Displacement: return typedDisplacement(box->text());
    case K::Amount: return static_cast<AmountBox*>(box)->typed();
    default: return typedGroupedNumber(box->text());
    }
}

}  // namespace

qint64 VehiclePanel::numberOf(const QString& text) { return wholeForRange(typedGroupedNumber(text).value); }

std::span<const VehicleBox> consoleVehicleBoxes() { return kConsoleBoxes; }

QScrollArea* scrolledFrames(QWidget* parent, std::initializer_list<QWidget*> frames) {
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* items = new QWidget(scroll);
    auto* column = new QVBoxLayout(items);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget* f : frames) column->addWidget(f);
    scroll->setWidget(items);
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll, items](QWidget*, QWidget* now) {
        if (now && items->isAncestorOf(now)) scroll->ensureWidgetVisible(now);
    });
    return scroll;
}

QString defaultOffice() {
    QString office;
    puf_GetIni(QStringLiteral("Setting"), QStringLiteral("Rikuji"), QString(), office);
    return office.trimmed();
}

VehiclePanel::VehiclePanel(QWidget* form, std::span<const VehicleBox> boxes) : QObject(form), m_table(boxes) {
    auto caption = [form](const QString& text) { return new QLabel(text, form); };
    std::array<QGridLayout*, 4> groups{};
    const char* headings[] = {"車　輌　情　報　", "登録番号", "車　検　情　報", "点検・車検"};
    for (int g = 0; g < 4; ++g) {
        frames[g] = new QGroupBox(QString::fromUtf8(headings[g]), form);
        groups[g] = new QGridLayout(frames[g]);
    }
    for (const VehicleBox& v : m_table) {
        const QString name = QString::fromUtf8(v.name);
        QWidget* w = nullptr;
        switch (v.kind) {
        case K::Text:
        case K::Number:
        case K::Displacement:
        case K::Plate: w = new QLineEdit(form); break;
        case K::Amount: w = new AmountBox(form); break;
        case K::Date: w = new EraDateBox(form); break;
        case K::YearMonth: {
            // A year and month: the era year and the month, no day ("R08-04" and "令和08年04月"
            // name the month).
            auto* d = new EraDateBox(form);
            d->setMonthOnly(true);
            d->setDisplayFormat(QStringLiteral("gee年mm月"));
            w = d;
            break;
        }
        case K::Combo:
        case K::ListKey: {
            // Every list takes typed text; what the list lacks is added when the box is left,
            // never by Enter.
            auto* cb = new QComboBox(form);
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            w = cb;
            break;
        }
        case K::Check: w = new QCheckBox(QString::fromUtf8(v.caption), form); break;
        }
        w->setObjectName(objectNameOf(name));
        if (v.kind == K::Number || v.kind == K::Displacement) setBoxKind(w, BoxKind::Number);
        m_boxes.insert(name, w);
        if (v.kind != K::Check) m_captions.insert(w, caption(QString::fromUtf8(v.caption)));
    }
    // The dates show as the certificate writes them: the registration date short ("R08-04-01"),
    // the inspection expiry and the sale date with the era's name ("令和 08年04月01日").
    for (const auto& [n, format] : {std::pair{"Im登録日", "gee-mm-dd"}, {"Im車検満了日", "ggg ee年mm月dd日"},
                                    {"Im販売日", "ggg ee年mm月dd日"}})
        if (auto* d = dynamic_cast<EraDateBox*>(box(QString::fromUtf8(n)))) d->setDisplayFormat(QString::fromUtf8(format));
    // Room for the longest codes of a certificate (a chassis number of seventeen characters, as an
    // imported car's is, a model code with its prefix, a tyre size with its load index and speed
    // symbol, an owner's code of seven) and a nickname of nine.
    for (const auto& [n, longest] : {std::pair{"txt_車体番号(5)", "WVWZZZ1KZAM123456"}, {"txt_型式(8)", "6AA-ZWE211W"},
                                     {"Text5(4)", "205/55R16 91V"}, {"Text5(5)", "205/55R16 91V"},
                                     {"txt所有者CD", "0000000"}, {"cmb愛称", "カローラツーリング"}})
        if (QWidget* w = box(QString::fromUtf8(n))) widenToText(w, QString::fromUtf8(longest));
    // The item boxes (trim, plug, key, battery, tyre sizes) keep their text in upper case.
    for (const char* n : {"Text5(0)", "Text5(1)", "Text5(2)", "Text5(3)", "Text5(4)", "Text5(5)"}) {
        QLineEdit* e = line(QString::fromUtf8(n));
        if (e) keepUpperCase(e);
    }
    lbl前回入庫日 = caption({});
    lbl前回入庫日->setObjectName(QStringLiteral("lbl前回入庫日"));
    m_lastEntryCaption = caption(QStringLiteral("前回入庫日"));
    for (int g = 0; g < 4; ++g) {
        groups[g]->setVerticalSpacing(2);
        arrange(g, 3);
    }
    if (auto* office = qobject_cast<QComboBox*>(box(QStringLiteral("Cmb_Rikuji")))) puf_Set陸運支局List(office);
    m_shownWatch = new ChangeWatch(this);
    for (const char* name : {"txt所有者CD", "cmbメーカー名"})
        if (QWidget* w = box(QString::fromUtf8(name))) m_shownWatch->watch(w);
    m_typed = new ChangeWatch(this);
    for (const VehicleBox& v : m_table) m_typed->watch(box(QString::fromUtf8(v.name)));
    listenToChanges(this, [this](const RecordChanges& changes) {
        const auto c = changes.last(RecordKind::Vehicle, m_id);
        if (c && c->what != RecordChange::Deleted && m_idStored) showStoredNow();
    });
}

void VehiclePanel::setBeside(const QString& boxName, std::initializer_list<QPushButton*> buttons) {
    if (QWidget* w = box(boxName)) m_beside[w] = QList<QPushButton*>(buttons);
}

void VehiclePanel::setOwnRow(const QString& first, const QString& second) {
    if (box(first) && box(second)) m_ownRows[box(first)] = box(second);
}

void VehiclePanel::placeHelpers(QPushButton* plate, QPushButton* ownerAddress, QPushButton* userAddress,
                                const std::array<QPushButton*, 4>& same, bool wholeRows) {
    m_wholeRows = wholeRows;
    setBeside(QStringLiteral("txt登録番号"), {plate});
    setBeside(QStringLiteral("txt_所有氏名(9)"), {same[0]});
    setBeside(QStringLiteral("txt_所有住所(2)"), {ownerAddress, same[1]});
    setBeside(QStringLiteral("txt_使用氏名(10)"), {same[2]});
    setBeside(QStringLiteral("txt_使用住所(11)"), {userAddress, same[3]});
    setOwnRow(QStringLiteral("txt_所有氏名(9)"), QStringLiteral("txt_所有住所(2)"));
    setOwnRow(QStringLiteral("txt_使用氏名(10)"), QStringLiteral("txt_使用住所(11)"));
}

void VehiclePanel::arrange(int group, int pairs) {
    auto* grid = qobject_cast<QGridLayout*>(frames[size_t(group)]->layout());
    if (!grid || pairs < 1) return;
    // Empty the grid: the widgets stay where they are, the rows of box and buttons go. A box or
    // caption its form has moved into a layout of its own stays there.
    QSet<QWidget*> present;
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (QLayout* row = item->layout())
            while (QLayoutItem* inner = row->takeAt(0)) {
                present.insert(inner->widget());
                delete inner;
            }
        present.insert(item->widget());
        delete item;
    }
    const bool first = !m_arranged[size_t(group)];
    m_arranged[size_t(group)] = true;
    auto here = [&](QWidget* w) { return w && (first || present.contains(w)) ? w : nullptr; };
    for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 0);
    int row = 0, slot = 0;
    const QList<QWidget*> seconds = m_ownRows.values();
    auto place = [&](QWidget* caption, QWidget* w, bool last) {
        caption = here(caption);
        w = here(w);
        if (!caption && !w) return;
        int span = 1;
        if (last && !m_ownRows.contains(w)) {
            span = std::max(1, pairs - slot);  // the last box takes the rest of its row
        } else if (m_ownRows.contains(w)) {
            if (slot > 0) {
                ++row;
                slot = 0;
            }
            span = m_wholeRows ? pairs : pairs > 1 ? pairs / 2 : 1;
        } else if (seconds.contains(w)) {
            span = std::max(1, pairs - slot);
        } else if (m_twoPlaces.contains(w) && pairs >= 2) {
            span = 2;
        }
        if (slot + span > pairs) {
            ++row;
            slot = 0;
        }
        const int col = slot * 2;
        if (caption) grid->addWidget(caption, row, col);
        const int columns = span * 2 - 1;
        const QList<QPushButton*> buttons = m_beside.value(w);
        if (w && buttons.isEmpty()) {
            grid->addWidget(w, row, col + 1, 1, columns);
        } else if (w) {
            auto* h = new QHBoxLayout;
            h->setSpacing(2);
            h->addWidget(w, 1);
            for (QPushButton* b : buttons) h->addWidget(b);
            grid->addLayout(h, row, col + 1, 1, columns);
        }
        slot += span;
        if (slot == pairs) {
            ++row;
            slot = 0;
        }
    };
    // The check boxes, which carry their captions, stand together under the boxes, as many to a
    // row as the row has columns.
    QList<QWidget*> checks;
    std::vector<std::pair<QWidget*, QWidget*>> pairsToPlace;  // caption, box
    for (const VehicleBox& v : m_table)
        if (v.group == group) {
            QWidget* w = box(QString::fromUtf8(v.name));
            if (v.kind == K::Check) {
                if (here(w)) checks << w;
                continue;
            }
            if (here(w) || here(m_captions.value(w))) pairsToPlace.push_back({m_captions.value(w), w});
        }
    if (group == 3) pairsToPlace.push_back({m_lastEntryCaption, lbl前回入庫日});
    for (size_t i = 0; i < pairsToPlace.size(); ++i)
        place(pairsToPlace[i].first, pairsToPlace[i].second, i + 1 == pairsToPlace.size());
    if (slot > 0 && !checks.isEmpty()) ++row;
    for (qsizetype i = 0; i < checks.size(); i += pairs * 2) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : checks.mid(i, pairs * 2)) h->addWidget(w);
        h->addStretch(1);
        grid->addLayout(h, row++, 0, 1, pairs * 2);
    }
    for (int p = 0; p < pairs; ++p) grid->setColumnStretch(p * 2 + 1, 1);
}

QLineEdit* VehiclePanel::line(const QString& name) const { return qobject_cast<QLineEdit*>(box(name)); }

QWidget* VehiclePanel::boxOf(const QString& baseName) const {
    if (QWidget* w = box(baseName)) return w;
    for (const VehicleBox& v : m_table) {
        const QString name = QString::fromUtf8(v.name);
        if (name.startsWith(baseName + u'(')) return box(name);
    }
    return nullptr;
}

std::vector<QWidget*> VehiclePanel::order() const {
    std::vector<QWidget*> out;
    for (const VehicleBox& v : m_table) out.push_back(box(QString::fromUtf8(v.name)));
    return out;
}

void VehiclePanel::clear(const QString& office, bool keepShownRecord) {
    // Every box, the sale date included: nothing of the vehicle shown before stays for the next.
    for (const VehicleBox& v : m_table) {
        QWidget* w = box(QString::fromUtf8(v.name));
        if (auto* d = dynamic_cast<EraDateBox*>(w)) d->setValue(0);
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            cb->setCurrentIndex(-1);
            if (cb->isEditable()) cb->setEditText({});
        } else if (auto* ch = qobject_cast<QCheckBox*>(w)) ch->setChecked(false);
    }
    if (auto* list = qobject_cast<QComboBox*>(box(QStringLiteral("Cmb_Rikuji")))) list->setEditText(office);
    lbl前回入庫日->clear();
    m_shownKeys.clear();
    m_shownPlate = {};
    const qint32 id = g_Syaryo.ID;
    g_Syaryo = typSyaryo{};
    g_Syaryo.ID = id;
    remember();
    m_shownWatch->settle();
    if (!keepShownRecord) m_shownRecord = g_Syaryo;
    m_typed->settle();
}

QString VehiclePanel::shownName() const {
    if (!m_idStored || m_id <= 0 || !g_DB) return {};
    try {
        if (const std::optional<NamedVehicle> v = storedVehicleName(*g_DB, m_id)) return v->name;
    } catch (const DbError&) {
        // named by its ID
    }
    return QStringLiteral("車両ID %1").arg(m_id);
}

void VehiclePanel::remember() { m_record = g_Syaryo; }

bool VehiclePanel::holdsTyping() const { return m_typed->anyTyped(); }

bool VehiclePanel::holdsTypingIn(const QList<const QWidget*>& boxes) const {
    return std::any_of(boxes.begin(), boxes.end(), [this](const QWidget* b) { return b && m_typed->typed(b); });
}

void VehiclePanel::showStoredNow() {
    std::optional<typSyaryo> now;
    try {
        if (g_DB) now = storedVehicle(*g_DB, m_id);
    } catch (const DbError&) {
        return;  // read again when it is stored next
    }
    if (!now || *now == m_shownRecord) return;
    const typSyaryo current = g_Syaryo;
    const typZaikoSyaryo model = g_ZaikoSyaryo;
    const qint32 currentId = g_SyaryoID;
    const typSyaryo before = m_shownRecord;
    // The boxes the clerk works in keep what they hold; the others show the vehicle as stored now.
    m_keep = m_typed->inUse();
    g_Syaryo = *now;
    g_SyaryoID = m_id;
    if (reshow) reshow();
    else show();
    if (!m_keep.isEmpty()) {
        // What those boxes hold is weighed against what they showed before, so that a value the
        // clerk typed over one stored meanwhile is still named when the panel is stored.
        collectBoxes();
        m_shownRecord = followedBaseline(before, g_Syaryo, *now);
    }
    m_keep.clear();
    g_Syaryo = current;
    g_ZaikoSyaryo = model;
    g_SyaryoID = currentId;
}

QList<StoredValue> VehiclePanel::valuesToWeigh(const VehicleWriteRules& rules) const {
    if (!m_idStored || m_id <= 0 || !g_DB) return {};
    try {
        const std::optional<typSyaryo> now = storedVehicle(*g_DB, m_id);
        return now ? vehicleValues(m_shownRecord, g_Syaryo, *now, rules) : QList<StoredValue>{};
    } catch (const DbError&) {
        return {};  // the store reports its own failure
    }
}

bool VehiclePanel::refusesGone(QWidget* form) const {
    if (!m_idStored || m_id <= 0 || !g_DB) return false;
    return saysGone(
        RecordKind::Vehicle, m_id, [this] { return storedVehicle(*g_DB, m_id).has_value(); },
        QStringLiteral("表示中の車両は登録も、他の画面で開くこともできません。\r\n新しい車両として登録するときは「新入力」から入力して下さい。"),
        form);
}

void VehiclePanel::rememberId() {
    m_id = g_SyaryoID;
    m_idStored = g_SyaryoID <= g_MaxSyaryoID;
}

bool VehiclePanel::makeCurrent() {
    g_Syaryo = m_record;
    g_SyaryoID = m_id;
    if (!m_idStored) return g_SyaryoID > g_MaxSyaryoID;
    g_MaxSyaryoID = std::max(g_MaxSyaryoID, m_id);
    return true;
}

QString VehiclePanel::shownText(const QString& name, const typSyaryo& car) {
    for (const VehicleBox& v : consoleVehicleBoxes()) {
        if (!v.field || QString::fromUtf8(v.name) != name) continue;
        const SyaryoField& f = *v.field;
        switch (v.kind) {
        case K::Text:
        case K::Combo:
        case K::Plate:
            if (auto p = std::get_if<QString typSyaryo::*>(&f)) return car.**p;
            return v.kind == K::Plate ? numberShown(name, fieldNumber(f, car)) : QString();
        case K::Number:
        case K::Displacement: return numberShown(name, fieldNumber(f, car));
        case K::Amount: return AmountBox::shown(QString::number(fieldNumber(f, car)));
        case K::Date:
        case K::YearMonth: return EraDateBox::display(shownDate(name, car));
        case K::ListKey: {
            const CodeList* l = codeListOfBox(name);
            return l ? storedListText(l->kind, qint32(fieldNumber(f, car))) : QString();
        }
        case K::Check: return flagSet(fieldNumber(f, car)) ? QStringLiteral("1") : QStringLiteral("0");
        }
    }
    return {};
}

qint32 VehiclePanel::shownDate(const QString& name, const typSyaryo& car) {
    for (const VehicleBox& v : consoleVehicleBoxes()) {
        if (!v.field || QString::fromUtf8(v.name) != name) continue;
        if (v.kind == K::Date) return qint32(fieldNumber(*v.field, car));
        if (v.kind == K::YearMonth) return yearMonthShown(fieldNumber(*v.field, car));
    }
    return 0;
}

void VehiclePanel::show() {
    for (const VehicleBox& v : m_table) {
        if (!v.field) continue;
        const QString name = QString::fromUtf8(v.name);
        QWidget* w = box(name);
        // A box the clerk works in while the panel follows a stored change stays as it is.
        if (m_keep.contains(w)) continue;
        const SyaryoField& f = *v.field;
        switch (v.kind) {
        case K::Text: static_cast<QLineEdit*>(w)->setText(*fieldText(f)); break;
        case K::Number:
        case K::Displacement: static_cast<QLineEdit*>(w)->setText(numberShown(name, fieldNumber(f))); break;
        case K::Amount: static_cast<AmountBox*>(w)->setValue(fieldNumber(f)); break;
        case K::Date: static_cast<EraDateBox*>(w)->setValue(qint32(fieldNumber(f))); break;
        case K::YearMonth: {
            static_cast<EraDateBox*>(w)->setValue(yearMonthShown(fieldNumber(f)));
            break;
        }
        case K::Combo: {
            auto* cb = static_cast<QComboBox*>(w);
            const int i = cb->findText(*fieldText(f));
            cb->setCurrentIndex(i);
            if (i < 0) cb->setEditText(*fieldText(f));
            break;
        }
        case K::ListKey: {
            // By the key, never by the position: a list with gaps in its keys shows the right
            // entry. The model record keeps the key for the next collection.
            const qint32 key = qint32(fieldNumber(f));
            selectKey(static_cast<QComboBox*>(w), key);
            m_shownKeys.insert(name, {key, static_cast<QComboBox*>(w)->currentText()});
            if (const CodeList* l = codeListOfBox(name)) g_ZaikoSyaryo.*(l->field) = key;
            break;
        }
        case K::Check: static_cast<QCheckBox*>(w)->setChecked(flagSet(fieldNumber(f))); break;
        case K::Plate: showPlate(g_Syaryo.陸運支局, g_Syaryo.数字, g_Syaryo.かな, fieldNumber(f)); break;
        }
    }
    // The maker box shows the first car name equal to the certificate's and the nickname list
    // that car name's nicknames. A car name the maker list lacks (or none) shows as it is, with
    // no nicknames listed: never the maker and nicknames of the car shown before.
    if (auto* maker = qobject_cast<QComboBox*>(box(QStringLiteral("cmbメーカー名")));
        maker && !m_keep.contains(maker) && !m_keep.contains(box(QStringLiteral("cmb愛称")))) {
        const QString name = blanksTrimmed(g_Syaryo.車名);
        int found = -1;
        for (int i = 0; !name.isEmpty() && i < maker->count(); ++i)
            if (blanksTrimmed(maker->itemText(i)) == name) {
                found = i;
                break;
            }
        maker->setCurrentIndex(found);
        if (found < 0) maker->setEditText(name);
        g_ZaikoSyaryo.車名CD = found < 0 ? 0 : maker->itemData(found).toInt();
        g_ZaikoSyaryo.車名 = name;
        if (auto* nickname = qobject_cast<QComboBox*>(box(QStringLiteral("cmb愛称")))) {
            const QString shown = blanksTrimmed(g_Syaryo.愛称グレード);
            nickname->clear();
            if (found >= 0) ps_Set愛称(nickname, g_ZaikoSyaryo.車名CD);
            nickname->setCurrentIndex(nickname->findText(shown));
            nickname->setEditText(shown);
        }
    }
    if (g_Syaryo.前回入庫日 < 1) lbl前回入庫日->clear();
    else lbl前回入庫日->setText(QString::number(g_Syaryo.前回入庫日).rightJustified(8, u'0').insert(6, u'/').insert(4, u'/'));
    remember();
    m_shownWatch->settleAllBut(m_keep);
    m_shownRecord = g_Syaryo;
    m_typed->settleAllBut(m_keep);
}

void VehiclePanel::collect() {
    collectBoxes();
    collectModel();
}

void VehiclePanel::collectBoxes() {
    // The class typed in full is kept as the short name the light-vehicle path looks for.
    if (auto* cls = qobject_cast<QComboBox*>(box(QStringLiteral("Cmb(0)"))); cls && blanksTrimmed(cls->currentText()) == u"軽自動車")
        cls->setEditText(QStringLiteral("軽"));
    for (const VehicleBox& v : m_table) {
        if (!v.field) continue;
        const QString name = QString::fromUtf8(v.name);
        QWidget* w = box(name);
        const SyaryoField& f = *v.field;
        switch (v.kind) {
        case K::Text: *fieldText(f) = blanksTrimmed(static_cast<QLineEdit*>(w)->text()); break;
        case K::Number:
        case K::Displacement:
        case K::Amount: setTypedNumber(f, typedOf(v.kind, static_cast<QLineEdit*>(w))); break;
        case K::Date: setFieldNumber(f, static_cast<EraDateBox*>(w)->value()); break;
        case K::YearMonth: {
            // A box still showing the stored date keeps it as stored (older data holds a day).
            const qint64 stored = fieldNumber(f, m_record);
            const qint32 shown = static_cast<EraDateBox*>(w)->value();
            setFieldNumber(f, shown == yearMonthShown(stored) ? stored : shown / 100 * 100);
            break;
        }
        case K::Combo: *fieldText(f) = blanksTrimmed(static_cast<QComboBox*>(w)->currentText()); break;
        case K::ListKey: {
            auto* list = static_cast<QComboBox*>(w);
            const auto shown = m_shownKeys.constFind(name);
            const qint32 key = shown != m_shownKeys.cend() && shown->second == list->currentText() ? shown->first : keyOfBox(list);
            setFieldNumber(f, key);
            if (const CodeList* l = codeListOfBox(name)) g_ZaikoSyaryo.*(l->field) = key;
            break;
        }
        case K::Check: setFieldNumber(f, flagStored(static_cast<QCheckBox*>(w)->isChecked(), fieldNumber(f, m_record))); break;
        case K::Plate: {
            // A text that does not split changes no part (plateSplits refuses storing it).
            const Plate p = plateOf(static_cast<QLineEdit*>(w)->text()).value_or(m_shownPlate);
            g_Syaryo.陸運支局 = p.office;
            g_Syaryo.数字 = p.classNo;
            g_Syaryo.かな = p.kana;
            setFieldNumber(f, p.serial);
            break;
        }
        }
        // A text list of a code list: the key of its text goes to the model record.
        if (v.kind == K::Combo)
            if (const CodeList* l = codeListOfBox(name); l && l->kind != 7)
                g_ZaikoSyaryo.*(l->field) = pf_GetListID(*fieldText(f), static_cast<QComboBox*>(w));
    }
    remember();
}

void VehiclePanel::collectModel() {
    typZaikoSyaryo& z = g_ZaikoSyaryo;
    auto text = [this](const char* name) {
        QWidget* w = box(QString::fromUtf8(name));
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
        return QString();
    };
    auto number = [&](const char* name) { return qint32(std::clamp<qint64>(numberOf(text(name)), INT32_MIN, INT32_MAX)); };
    if (auto* maker = qobject_cast<QComboBox*>(box(QStringLiteral("cmbメーカー名")))) {
        // The maker box takes the certificate's car name; its key is the car-name key. A name the
        // clerk typed there is the clerk's typing in the maker box too.
        const QString before = maker->currentText();
        z.車名CD = pf_GetListID(g_Syaryo.車名, maker);
        z.車名 = blanksTrimmed(maker->currentText());
        if (maker->currentText() != before) carryTyping(maker, {box(QStringLiteral("txt_車名(1)"))});
    }
    z.型式1 = g_Syaryo.型式;
    z.定員1 = number("txt_定員(13)");
    z.最大積載量1 = number("txt_積載(20)");
    z.車両重量 = number("txt_重量(21)");
    z.車両総重量1 = number("txt_総重量(22)");
    z.原動機 = g_Syaryo.原動機型式;
    z.長さ = number("txt_長さ(17)");
    z.幅 = number("txt_幅(18)");
    z.高さ = number("txt_高さ(19)");
    z.排気量 = qint32(std::clamp<qint64>(displacementOf(text("txt_排気量(15)")), INT32_MIN, INT32_MAX));
    z.類別番号 = QString::number(number("txt_種別区分(24)"));
    z.前々軸重 = number("txt_前前軸重(49)");
    z.前後軸重 = number("txt_前後軸重(48)");
    z.後前軸重 = number("txt_後前軸重(47)");
    z.後々軸重 = number("txt_後後軸重(46)");
    z.愛称 = g_Syaryo.愛称グレード;
    if (!z.愛称.isEmpty() && puf_Add愛称Data(z.愛称, qint16(z.車名CD)))
        if (auto* nickname = qobject_cast<QComboBox*>(box(QStringLiteral("cmb愛称")))) {
            const QString shown = nickname->currentText();
            ps_Set愛称(nickname, z.車名CD);
            nickname->setEditText(shown);
        }
    QString mileage = text("txt走行距離");
    mileage.remove(u',');
    z.走行距離 = blanksTrimmed(mileage);
    remember();
}

bool VehiclePanel::pf_Get所有者(const QString& ownerCode) {
    try {
        if (!g_DB) throw DbError(QStringLiteral("データベースが開かれていません"));
        Recordset rs = g_DB->query(QStringLiteral("SELECT 所有者, 所有者住所 FROM 車両マスター WHERE 所有者CD = ? ORDER BY rowid"), {ownerCode});
        if (rs.eof()) return false;
        if (!rs.isNull(QStringLiteral("所有者"))) line(QStringLiteral("txt_所有氏名(9)"))->setText(blanksTrimmed(rs[QStringLiteral("所有者")].toString()));
        if (!rs.isNull(QStringLiteral("所有者住所")))
            line(QStringLiteral("txt_所有住所(2)"))->setText(blanksTrimmed(rs[QStringLiteral("所有者住所")].toString()));
        return true;
    } catch (const DbError& e) {
        MsgBox(QString::number(e.number()), vbCritical);
        return false;
    }
}

RefusedNumbers VehiclePanel::refusedNumbers() const {
    RefusedNumbers out;
    for (const VehicleBox& v : m_table) {
        if (!v.field) continue;
        auto* e = qobject_cast<QLineEdit*>(box(QString::fromUtf8(v.name)));
        const QString caption = QString::fromUtf8(v.caption);
        switch (v.kind) {
        case K::Number:
        case K::Displacement:
        case K::Amount: {
            const TypedNumber n = typedOf(v.kind, e);
            if (!n.whole) out.notNumbers << caption;
            else if (!storedRange(*v.field).holds(n.value)) out.refuse(n.value, storedRange(*v.field), caption);
            break;
        }
        case K::Plate:
            if (!storedRange(*v.field).holds(plateOf(e->text()).value_or(m_shownPlate).serial))
                out.outOfRange << caption;
            break;
        default: break;
        }
    }
    return out;
}

std::vector<ChainStep> VehiclePanel::sharedChainSteps(int& clearingFlag) {
    auto v = [this](const char* name) { return box(QString::fromUtf8(name)); };
    return {
        {v("txt所有者CD"),
         [this, v]() -> QWidget* {
             // The owner is looked up for a code typed anew, or for a vehicle without an owner's
             // name: passing through a shown vehicle's code keeps its own owner.
             QLineEdit* codeBox = line(QStringLiteral("txt所有者CD"));
             const QString code = trimBlanks(codeBox->text());
             const bool ownerEmpty = trimBlanks(line(QStringLiteral("txt_所有氏名(9)"))->text()).isEmpty();
             if (!code.isEmpty() && (m_shownWatch->changed(codeBox) || ownerEmpty)) pf_Get所有者(code);
             m_shownWatch->settle(codeBox);
             return v("txt_所有住所(2)");
         }},
        {v("txt_所有住所(2)"),
         [&clearingFlag, v]() -> QWidget* {
             clearingFlag = 0;
             return v("txt_使用氏名(10)");
         }},
        {v("txt_使用住所(11)"),
         [&clearingFlag, v]() -> QWidget* {
             clearingFlag = 0;
             return v("Im車検満了日");
         }},
        {v("Cmb燃料(3)"),
         [v]() -> QWidget* {
             // Only an entry picked from the list moves on: a typed text, listed or not, stays.
             auto* fuel = static_cast<QComboBox*>(v("Cmb燃料(3)"));
             const int picked = fuel->currentIndex();
             if (picked < 0 || trimBlanks(fuel->itemText(picked)) != trimBlanks(fuel->currentText())) return nullptr;
             const qint32 key = fuel->itemData(picked).toInt();
             if (key <= 0) return nullptr;
             g_ZaikoSyaryo.燃料 = key;
             return v("txt_前前軸重(49)");
         }},
    };
}

void VehiclePanel::showPlate(const QString& office, const QString& classNo, const QString& kana, qint64 serial,
                             const QString& text) {
    for (const VehicleBox& v : m_table) {
        if (v.kind != K::Plate) continue;
        const QString shown = !text.isEmpty() ? text
                                              : blanksTrimmed(office) + blanksTrimmed(classNo) + blanksTrimmed(kana) +
                                                    (serial > 0 ? QString::number(serial) : QString());
        m_shownPlate = {blanksTrimmed(shown), office, classNo, kana, serial};
        line(QString::fromUtf8(v.name))->setText(shown);
    }
}

std::optional<VehiclePanel::Plate> VehiclePanel::plateOf(const QString& text) const {
    if (blanksTrimmed(text) == m_shownPlate.text) return m_shownPlate;
    PlateParts parts;
    if (!puf_Split登録番号Whole(text, parts)) return std::nullopt;
    return Plate{text, parts[0], parts[1], parts[2], numberOf(parts[3])};
}

bool VehiclePanel::plateSplits(QWidget* parent) const {
    for (const VehicleBox& v : m_table) {
        if (v.kind != K::Plate) continue;
        const QString text = blanksTrimmed(line(QString::fromUtf8(v.name))->text());
        if (plateOf(text)) continue;
        MsgBox(QStringLiteral("「%1」の「%2」は陸運支局・分類番号・かな・番号に分けられないため登録できません。")
                   .arg(QString::fromUtf8(v.caption), text),
               vbInformation, {}, parent);
        return false;
    }
    return true;
}

bool VehiclePanel::numbersFit(QWidget* parent) const {
    return numbersFitOrSay(refusedNumbers(), parent);
}

}  // namespace tavro::consoles

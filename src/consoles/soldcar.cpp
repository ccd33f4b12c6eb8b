#include "consoles/soldcar.h"

#include "common/entrywidgets.h"
#include "common/eradate.h"
#include "common/textnum.h"
#include "common/vbvalue.h"
#include "common/vehicle_master.h"
#include "common/vehicle_stock.h"
#include "consoles/customerpanel.h"
#include "consoles/ninihokenrecord.h"
#include "consoles/vehiclecommands.h"
#include "consoles/vehiclepanel.h"
#include "customers/contractpicker.h"
#include "customers/kokyaku.h"
#include "customers/zaikofile.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "shell/globals.h"
#include "shell/vehicle.h"

#include <QComboBox>
#include <QLineEdit>

#include <cmath>
#include <limits>
#include <variant>

namespace tavro::consoles {

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const QString kContracts = QStringLiteral("T_見積契約伝票");
const QString kStock = QStringLiteral("T_在庫車両");

// The columns of a stock vehicle in the order they are read, with the field each fills.
using StockField = std::variant<QString typZaikoSyaryo::*, qint32 typZaikoSyaryo::*, QVariant typZaikoSyaryo::*>;
struct StockColumn {
    const char* name;
    StockField field;
};
const StockColumn kStockColumns[] = {
    {"登録番号", &typZaikoSyaryo::登録番号},       {"登録番号上桁", &typZaikoSyaryo::登録番号上桁},
    {"登録番号下桁", &typZaikoSyaryo::登録番号下桁}, {"登録年月日", &typZaikoSyaryo::登録年月日},
    {"初年度", &typZaikoSyaryo::初年度},           {"種別", &typZaikoSyaryo::種別},
    {"用途", &typZaikoSyaryo::用途},               {"自事", &typZaikoSyaryo::自事},
    {"車体の形状", &typZaikoSyaryo::車体の形状},   {"車名", &typZaikoSyaryo::車名},
    {"車名CD", &typZaikoSyaryo::車名CD},           {"愛称", &typZaikoSyaryo::愛称},
    {"管理番号", &typZaikoSyaryo::管理番号},       {"型式1", &typZaikoSyaryo::型式1},
    {"型式2", &typZaikoSyaryo::型式2},             {"定員1", &typZaikoSyaryo::定員1},
    {"最大積載量1", &typZaikoSyaryo::最大積載量1}, {"車両重量", &typZaikoSyaryo::車両重量},
    {"車両総重量1", &typZaikoSyaryo::車両総重量1}, {"車台番号", &typZaikoSyaryo::車台番号},
    {"原動機", &typZaikoSyaryo::原動機},           {"長さ", &typZaikoSyaryo::長さ},
    {"幅", &typZaikoSyaryo::幅},                   {"高さ", &typZaikoSyaryo::高さ},
    {"排気量", &typZaikoSyaryo::排気量},           {"燃料", &typZaikoSyaryo::燃料},
    {"型式番号", &typZaikoSyaryo::型式番号},       {"類別番号", &typZaikoSyaryo::類別番号},
    {"所有者名1", &typZaikoSyaryo::所有者名1},     {"所有者住所1", &typZaikoSyaryo::所有者住所1},
    {"使用者名1", &typZaikoSyaryo::使用者名1},     {"使用者住所1", &typZaikoSyaryo::使用者住所1},
    {"前々軸重", &typZaikoSyaryo::前々軸重},       {"前後軸重", &typZaikoSyaryo::前後軸重},
    {"後前軸重", &typZaikoSyaryo::後前軸重},       {"後々軸重", &typZaikoSyaryo::後々軸重},
    {"車検満了", &typZaikoSyaryo::車検満了},
};

// A text as a 32-bit whole number, halves to the even neighbour; false when it is none.
bool toWhole(const QString& text, qint32& out) {
    if (text.isEmpty()) {
        out = 0;
        return true;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    const double r = std::nearbyint(v);
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max()) return false;
    out = qint32(r);
    return true;
}

// A number's text padded with zeros to the width; a text that is no number stays as it is.
QString zeroPadded(const QString& text, int width) {
    const QString t = trimBlanks(text);
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n >= 0 ? QStringLiteral("%1").arg(n, width, 10, QChar(u'0')) : t;
}

}  // namespace

bool pf_Zai_車両DataGet(const SnapshotTable& stock, qint32 vehicleId, bool withManagementNo, QString* error) {
    const int row = stock.findRow(QStringLiteral("車両ID"), vehicleId);
    if (row < 0) {
        if (error) *error = QStringLiteral("車両ID %1 の販売車がありません。").arg(vehicleId);
        return false;
    }
    typZaikoSyaryo& z = g_ZaikoSyaryo;
    for (const StockColumn& c : kStockColumns) {
        const QString name = u8(c.name);
        if (name == u"管理番号" && !withManagementNo) continue;
        if (stock.column(name) < 0) {
            if (error) *error = QStringLiteral("'%1' に列 '%2' がありません。").arg(stock.name, name);
            return false;
        }
        const QVariant v = stock.value(row, name);
        const QString text = v.isValid() && !v.isNull() ? puf_TrimNull(v.toString()) : QString();
        if (auto* f = std::get_if<QString typZaikoSyaryo::*>(&c.field)) {
            z.**f = text;
        } else if (auto* n = std::get_if<qint32 typZaikoSyaryo::*>(&c.field)) {
            qint32 whole = 0;
            if (!toWhole(text, whole)) {
                if (error) *error = QStringLiteral("'%1' の '%2' が数値ではありません: %3").arg(stock.name, name, text);
                return false;
            }
            z.**n = whole;
        } else {
            z.*std::get<QVariant typZaikoSyaryo::*>(c.field) = text;
        }
    }
    return true;
}

void ps_Zai_車両DataSet(const SoldCarTarget& t) {
    typZaikoSyaryo& z = g_ZaikoSyaryo;
    VehiclePanel& p = *t.vehicle;
    auto line = [&p](const char* name) { return qobject_cast<QLineEdit*>(p.boxOf(u8(name))); };
    auto combo = [&p](const char* name) { return qobject_cast<QComboBox*>(p.boxOf(u8(name))); };
    auto text = [&line](const char* name, const QString& value) {
        if (QLineEdit* e = line(name)) e->setText(trimBlanks(value));
    };
    auto number = [&line](const char* name, qint32 value) {
        if (QLineEdit* e = line(name)) e->setText(value > 0 ? QString::number(value) : QString());
    };
    auto date = [&p](const char* name, const QString& eraDate) {
        auto* d = dynamic_cast<EraDateBox*>(p.boxOf(u8(name)));
        if (d) d->setValue(trimBlanks(eraDate).isEmpty() ? 0 : puf_EraDateToYMD(eraDate).toInt());
    };
    // A code list shows the entry at the code's position (0 the empty entry); a code beyond the
    // list shows nothing.
    auto position = [&combo](const char* name, qint32 code) {
        QComboBox* cb = combo(name);
        if (!cb) return;
        if (code >= 0 && code < cb->count()) {
            cb->setCurrentIndex(code);
            return;
        }
        cb->setCurrentIndex(-1);
        cb->setEditText(QString());
    };

    if (t.form == VehicleFormKind::Insurance) text("txt登録番号", z.登録番号);
    date("Im登録日", z.登録年月日);
    date("Im初年度", z.初年度);
    if (QComboBox* cb = combo("Cmb(0)")) {
        const QString name = ps_Get車両種別NM(z.種別);
        const int i = name.isEmpty() ? -1 : cb->findText(name);
        cb->setCurrentIndex(i);
        if (i < 0) cb->setEditText(name);
    }
    position("Cmb(1)", z.用途);
    position("Cmb(2)", z.自事);
    position("cmb_車体形状", z.車体の形状);

    // The car name by its key; the nickname shows the stock vehicle's either way.
    QComboBox* nickname = combo("cmb愛称");
    const QString alias = trimBlanks(z.愛称).isEmpty() ? QStringLiteral(" ") : trimBlanks(z.愛称);
    if (nickname) nickname->setEditText(alias);
    QComboBox* maker = combo("cmbメーカー名");
    bool named = false;
    if (maker && z.車名CD > 0) {
        for (int i = 0; i < maker->count(); ++i) {
            if (qint16(maker->itemData(i).toInt()) != qint16(z.車名CD)) continue;
            const QString name = trimBlanks(maker->itemText(i));
            maker->setCurrentIndex(i);
            maker->setEditText(name);
            z.車名 = name;
            text("txt_車名", name);
            if (nickname) {
                nickname->clear();
                ps_Set愛称(nickname, z.車名CD);
            }
            named = true;
            break;
        }
    }
    // A car name the list does not hold is none: the name of a car shown before does not stay
    // with this one.
    if (maker && !named) {
        maker->setCurrentIndex(-1);
        maker->setEditText(QString());
        text("txt_車名", QString());
    }
    if (nickname) nickname->setEditText(alias);

    text("txt_型式", z.型式1);
    number("txt_定員", z.定員1);
    number("txt_積載", z.最大積載量1);
    number("txt_重量", z.車両重量);
    number("txt_総重量", z.車両総重量1);
    text("txt_車体番号", z.車台番号);
    text("txt_原動機", z.原動機);
    number("txt_長さ", z.長さ);
    number("txt_幅", z.幅);
    number("txt_高さ", z.高さ);
    number("txt_排気量", z.排気量);
    position("Cmb燃料(3)", z.燃料);
    text("txt_型式指定", zeroPadded(z.型式番号, 5));
    text("txt_種別区分", zeroPadded(z.類別番号, 3));
    text("txt_所有氏名", z.所有者名1);
    text("txt_所有住所", z.所有者住所1);
    text("txt_使用氏名", z.使用者名1);
    text("txt_使用住所", z.使用者住所1);
    number("txt_前前軸重", z.前々軸重);
    number("txt_前後軸重", z.前後軸重);
    number("txt_後前軸重", z.後前軸重);
    number("txt_後後軸重", z.後々軸重);

    // The plate: its parts into the records and, on the forms with four plate boxes, into those
    // boxes, so that the next save keeps the plate. A car without a plate empties them all: no
    // part of a plate shown before stays with it.
    const QString plate = trimBlanks(z.登録番号);
    const bool fourBoxes = t.form != VehicleFormKind::Insurance;
    PlateParts parts;
    if (!plate.isEmpty()) puf_Split登録番号(plate, parts);
    for (QString& part : parts) part = trimBlanks(part);  // "品川 330 あ 1234": the blanks between
    const qint64 serial = qint64(valPrefix(parts[3]));
    g_Syaryo.陸運支局 = parts[0];
    g_Syaryo.数字 = parts[1];
    g_Syaryo.かな = parts[2];
    g_Syaryo.車両番号 = qint16(std::clamp<qint64>(serial, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    z.陸運支局 = parts[0];
    z.数字 = parts[1];
    z.かな = parts[2];
    z.登録番号下桁 = qint32(std::clamp<qint64>(serial, 0, std::numeric_limits<qint32>::max()));
    if (!fourBoxes) return;
    if (QComboBox* office = combo("Cmb_Rikuji")) office->setEditText(parts[0]);
    text("txtSuu", parts[1]);
    text("txtMoji", parts[2]);
    text("txt登録番号", serial > 0 ? QString::number(serial) : QString());
}

namespace {

// The vehicle boxes ps_Zai_車両DataSet fills (by the names the three forms share), the plate's
// four boxes on the forms that have them, and on the console the part-number boxes the stock
// information fills. Every other box keeps what the screen showed.
QList<const QWidget*> boxesTheImportFills(const SoldCarTarget& t) {
    static const char* const kFilled[] = {
        "txt登録番号", "Im登録日", "Im初年度", "Cmb(0)", "Cmb(1)", "Cmb(2)", "cmb_車体形状", "cmb愛称", "cmbメーカー名",
        "txt_車名", "txt_型式", "txt_定員", "txt_積載", "txt_重量", "txt_総重量", "txt_車体番号", "txt_原動機", "txt_長さ",
        "txt_幅", "txt_高さ", "txt_排気量", "Cmb燃料(3)", "txt_型式指定", "txt_種別区分", "txt_所有氏名", "txt_所有住所",
        "txt_使用氏名", "txt_使用住所", "txt_前前軸重", "txt_前後軸重", "txt_後前軸重", "txt_後後軸重"};
    QList<const QWidget*> out;
    for (const char* name : kFilled) out << t.vehicle->boxOf(u8(name));
    if (t.form != VehicleFormKind::Insurance)
        for (const char* name : {"Cmb_Rikuji", "txtSuu", "txtMoji"}) out << t.vehicle->boxOf(u8(name));
    if (t.stockInfo)
        for (const char* name : {"Text5(0)", "Text5(1)", "Text5(2)", "Text5(3)"}) out << t.vehicle->boxOf(u8(name));
    out.removeAll(nullptr);
    return out;
}

// The clerk gave the typing in the customer half up: it shows the stored customer again, or the
// empty card of a new one.
void showCustomerAgain(CustomerPanel& c) {
    if (!c.showsStored()) {
        c.clear();
    } else if (c.read(c.code())) {
        g_KokyakuCode = c.code();
        c.ps_DataShow();
    }
}

// The same for the vehicle half: the stored vehicle as stored now, or the empty vehicle of a new one.
void showVehicleAgain(VehiclePanel& v) {
    if (!v.showsStored()) {
        v.clear(defaultOffice());
        return;
    }
    std::optional<typSyaryo> now;
    try {
        if (g_DB) now = storedVehicle(*g_DB, v.id());
    } catch (const DbError&) {
        return;  // the store that follows reports what it cannot read
    }
    if (!now) return;
    g_Syaryo = *now;
    g_SyaryoID = v.id();
    if (v.reshow) v.reshow();
    else v.show();
}

// Before the sold car (and, on a console, its purchaser) takes its boxes, asked in one place for
// every form. Over a new card the import replaces only the boxes it fills: the clerk's typing in
// those (the purchaser's boxes, the vehicle's named boxes) is given up only on Yes, No (the
// default) keeping the screen as it was, and typing elsewhere stays. Over a stored customer or a
// stored vehicle shown, the clerk says whether those records become the purchaser and the sold
// car (Yes, each named, the vehicle's contracts too) or the sold car goes onto a new card (No, the
// default: newCard); since a new card replaces all the screen shows, any typing is given up first.
// The typing given up goes from every box it was in, not only from those the import fills: those
// show the stored record again (or nothing, on a new one). Rewritten in place, a stored record
// keeps what the import does not fill. False when the import stops.
bool mayImportOver(const SoldCarTarget& t) {
    CustomerPanel* c = t.customer;
    VehiclePanel& v = *t.vehicle;
    const QString doing = QStringLiteral("販売車を取り込みます");
    const bool customerStored = c && c->showsStored() && !CustomerPanel::isNew();
    const bool vehicleStored = v.showsStored();
    const bool overStored = customerStored || vehicleStored;
    const bool customerTyped = c && (overStored ? c->holdsTyping() : c->holdsTypingIn(c->purchaserBoxes()));
    const bool vehicleTyped = overStored ? v.holdsTyping() : v.holdsTypingIn(boxesTheImportFills(t));
    QList<ShownPart> parts;
    if (c) parts << customerPart(*c, customerTyped);
    parts << vehiclePart(v, vehicleTyped);
    QList<ShownPart> more = overStored && t.moreParts ? t.moreParts() : QList<ShownPart>{};
    parts += more;
    if (!mayReplaceShown(parts, doing, t.owner)) return false;
    const int flagBefore = t.clearingFlag ? *t.clearingFlag : 0;
    if (t.clearingFlag) *t.clearingFlag = 1;
    if (customerTyped) showCustomerAgain(*c);
    if (vehicleTyped) showVehicleAgain(v);
    if (t.showMoreAgain && std::any_of(more.begin(), more.end(), [](const ShownPart& p) { return p.typed; })) t.showMoreAgain();
    if (t.clearingFlag) *t.clearingFlag = flagBefore;
    if (!overStored) return true;

    QString prompt;
    if (customerStored && vehicleStored)
        prompt = QStringLiteral("表示中の顧客を販売車の購入者に、表示中の車両を販売車に書き換えますか？\r\n"
                                "「いいえ」のときは購入者と販売車を新しい顧客・車両として入力します。");
    else if (customerStored)
        prompt = QStringLiteral("表示中の顧客を販売車の購入者に書き換えますか？\r\n「いいえ」のときは購入者を新しい顧客として入力します。");
    else
        prompt = QStringLiteral("表示中の車両を販売車に書き換えますか？\r\n「いいえ」のときは販売車を新しい車両として入力します。");
    QStringList names;
    if (customerStored) names << c->shownName();
    if (vehicleStored) {
        names << v.shownName();
        QStringList contracts;
        try {
            if (g_DB) contracts = vehicleContracts(*g_DB, v.id());
        } catch (const DbError&) {
            // the question names the vehicle
        }
        if (!contracts.isEmpty())
            names << QStringLiteral("この車両の任意保険の契約（%1）は販売車の契約になります。").arg(contracts.join(QStringLiteral("、")));
    }
    if (!mayActBeyond(questionNaming(prompt, names.join(QStringLiteral("\r\n"))), vbYesNo | vbQuestion, t.owner) && t.newCard)
        t.newCard();
    return true;
}

}  // namespace

bool importSoldCar(const SoldCarTarget& t, qint32 denId) {
    if (denId <= 0) return false;
    QString error;
    const std::optional<DbSnapshot> snap = readZaiko({kContracts, kStock}, &error);
    if (!snap) {
        MsgBox(QStringLiteral("Zai_車両DataGet_err\r\n") + error, vbCritical, {}, t.owner);
        return false;
    }
    const SnapshotTable& contracts = *snap->table(kContracts);
    const int row = contracts.findRow(QStringLiteral("伝票ID"), denId);
    if (row < 0) return false;  // the contract is gone: nothing happens
    BusyCursor busy;
    qint32 vehicleId = 0;
    if (!toWhole(puf_TrimNull(contracts.value(row, QStringLiteral("車両ID")).toString()), vehicleId) ||
        !pf_Zai_車両DataGet(*snap->table(kStock), vehicleId, t.form == VehicleFormKind::VehicleForm, &error)) {
        // Nothing of another vehicle is shown: the screen stays as it was.
        MsgBox(QStringLiteral("Zai_車両DataGet_err\r\n") + error, vbCritical, {}, t.owner);
        return false;
    }
    // The sold car as read: a new card emptied below empties the model record too.
    const typZaikoSyaryo stock = g_ZaikoSyaryo;
    if (!mayImportOver(t)) return false;
    const int flagBefore = t.clearingFlag ? *t.clearingFlag : 0;
    if (t.clearingFlag) *t.clearingFlag = 1;
    g_ZaikoSyaryo = stock;
    if (t.stockInfo) t.stockInfo(vehicleId);
    ps_Zai_車両DataSet(t);
    if (CustomerPanel* c = t.customer) {
        auto taken = [&](const char* column) {
            const QVariant v = contracts.value(row, u8(column));
            return v.isValid() && !v.isNull() ? v.toString() : QString();
        };
        // Each box the purchaser fills holds the purchaser's value, or nothing: what a purchaser
        // imported before showed stays in none of them.
        c->Text2->setText(taken("購入者ふりがな"));
        c->reading->setName(taken("購入者氏名"));  // a name shown, not typed: the reading above is its reading
        const QString postal = taken("購入者〒");
        const bool code = postal.contains(u'-');
        c->YUBIN1->setText(code ? postal.left(3) : QString());
        c->YUBIN2->setText(code ? postal.right(4) : QString());
        c->Text4->setText(taken("購入者住所"));
    }
    if (t.clearingFlag) *t.clearingFlag = flagBefore;
    return true;
}

bool Command4_Click(const SoldCarTarget& t) { return importSoldCar(t, frm見積参照::pick(t.owner)); }

}  // namespace tavro::consoles

/*
 * Builds the inspection hand-off row of Syaken.vsg and the era-date texts it uses.
 * ps_SetSyakenGrid reads the shared customer and car records and the panel's boxes into a
 * SyakenSource. It then lets syakenValues turn them into the 112 column values and syakenCaptions
 * into the row-0 names. storedSyakenValues runs the same syakenValues over a stored customer and
 * car, reading the boxes as the console would show that car, so both paths give the same column
 * layout. saveSyakenGrid writes the filled grid to the program folder.
 */
#include "consoles/syakengrid.h"

#include "common/eradate.h"
#include "common/entrywidgets.h"
#include "common/vbvalue.h"
#include "common/vehicle_stock.h"
#include "consoles/vehiclepanel.h"
#include "customers/kokyaku.h"
#include "platform/appfolder.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "shell/vehicle.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <optional>

namespace tavro::consoles {

namespace {

// The fixed names of row 0; column 1 has none, 69 to 82 are made below.
const char* const kNames[kSyakenCols] = {
    "名前1", "", "名前2", "カナ", "TEL", "FAX", "携帯", "〒", "住所1", "住所2",
    "勤務先", "勤務先電話", "勤務先住所", "車両登録番号", "登録年月日", "初年度登録日", "愛称", "車検種別", "用途", "自事",
    "車体形状", "メーカー名", "燃料", "型式", "定員", "最大積載量", "車両重量", "車両総重量", "車体番号", "原動機",
    "長さ", "幅", "高さ", "排気量", "型式指定", "種別区分", "前前軸重", "前後軸重", "後前軸重", "後後軸重",
    "所有氏名", "所有住所", "使用氏名", "使用住所", "車検満了", "走行距離", "ドア数", "ミッション", "色", "自賠責",
    "重量税", "トリム番号", "プラグ番号", "KEY番号", "バッテリ番号", "タイヤサイズ前", "タイヤサイズ後", "陸運支局", "数字", "かな",
    "車両番号", "初年度年", "初年昭和", "初年平成", "用途貨物", "用途乗用", "用途特種", "自事自家用", "自事事業用", nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, "申請者氏名", "申請者住所", "旧使用者氏名", "旧使用者住所", "旧所有者氏名", "旧所有者住所", "4サイクル",
    "2サイクル", "特殊サイクル", "所有者ふりがな", "作成年", "作成月", "作成日", "名変", "転", "内転", "転名",
    "任変", "解除", "構変", "特種変", "番変", "自営", "新構", "ろ転", "旧車両番号", "定員2",
    "最大積載量2", "車両総重量2",
};

// The chassis number gets one column per character, columns 69 to 82; row 0 names them in
// syakenCaptions rather than in kNames.
constexpr int kChassisFirst = 69;
constexpr int kChassisCols = 14;
const QString kTick = QStringLiteral("○");

struct Era {
    QString name;
    QChar letter;
    int year = 0;
};

// Reads v as yyyymmdd, so 20260401 gives year 2026, month 4 and day 1. Zero or negative dates, a
// lookup that throws DbError and an era name outside the five known ones all give none.
std::optional<Era> eraOf(qint32 v) {
    if (v <= 0) return std::nullopt;
    QStringList names{QString(), QString()};
    try {
        // A day of 00, as in a year-month value, is raised to 1 so that the lookup still gets a
        // valid date.
        pus_GetEraOfDate(qint16(v / 10000), qint16(v / 100 % 100), qint16(std::max(1, v % 100)), names);
    } catch (const DbError&) {
        return std::nullopt;
    }
    static const std::pair<const char16_t*, char16_t> kLetters[] = {
        {u"明治", u'M'}, {u"大正", u'T'}, {u"昭和", u'S'}, {u"平成", u'H'}, {u"令和", u'R'}};
    // names[0] is the era name and names[1] the era year; the letter comes from matching the name
    // against the table.
    for (const auto& [name, letter] : kLetters)
        if (names[0] == QString::fromUtf16(name)) return Era{names[0], QChar(letter), names[1].toInt()};
    return std::nullopt;
}

// Pads to at least two digits: 8 gives "08", while 123 stays "123".
QString two(int n) { return QString::number(n).rightJustified(2, u'0'); }

// A number written in its shortest decimal form ("0" for zero).
QString numberText(double v) { return QString::number(v, 'g', 15); }

// The number a box's text begins with; thousands commas are read through ("1,350" is 1350).
double leadingNumber(const QString& text) { return typedGroupedNumber(text).value; }

}  // namespace

QString eraShortDate(qint32 v) {
    const auto e = eraOf(v);
    return e ? e->letter + two(e->year) + u'-' + two(v / 100 % 100) + u'-' + two(v % 100) : QString();
}

QString eraYearMonth(qint32 v) {
    const auto e = eraOf(v);
    return e ? e->letter + two(e->year) + u'-' + two(v / 100 % 100) : QString();
}

QString eraLongDate(qint32 v) {
    const auto e = eraOf(v);
    return e ? QStringLiteral("%1 %2年%3月%4日").arg(e->name, two(e->year), two(v / 100 % 100), two(v % 100)) : QString();
}

namespace {

// What the hand-off is made from: the customer and the car, the mileage as the model record holds
// it, and the vehicle boxes as they show the car (texts, and the dates of the date boxes).
struct SyakenSource {
    const typKokyaku& k;
    const typSyaryo& s;
    QString mileage;
    std::function<QString(const char* box)> text;
    std::function<qint32(const char* box)> dateOf;
};

// Columns are filled by fixed number, since the printers read them by position. Any column not
// assigned stays empty, column 1 included.
QStringList syakenValues(const SyakenSource& src, SyakenForm form) {
    const auto& text = src.text;
    const auto& dateOf = src.dateOf;
    const typKokyaku& k = src.k;
    const typSyaryo& s = src.s;
    QString v[kSyakenCols];
    v[0] = trimBlanks(k.顧客名);
    v[2] = trimBlanks(k.氏名);
    v[3] = trimBlanks(k.カナ呼び名);
    v[4] = trimBlanks(k.電話番号);
    v[5] = trimBlanks(k.FAX番号);
    v[6] = trimBlanks(k.携帯番号);
    v[7] = trimBlanks(k.郵便番号);
    v[8] = trimBlanks(k.住所1);
    v[9] = trimBlanks(k.住所2);
    v[10] = trimBlanks(k.勤務先名);
    v[11] = trimBlanks(k.勤務先電話);
    v[12] = trimBlanks(k.勤務先住所);
    // The console always writes the plate number, so a zero shows as "0"; the vehicle form leaves
    // a zero out.
    const QString number = form == SyakenForm::Console ? QString::number(s.車両番号)
                                                       : (s.車両番号 == 0 ? QString() : QString::number(s.車両番号));
    v[13] = trimBlanks(s.陸運支局) + u' ' + trimBlanks(s.数字) + u' ' + trimBlanks(s.かな) + u' ' + number;
    v[14] = eraShortDate(dateOf("Im登録日"));
    v[15] = eraYearMonth(dateOf("Im初年度"));
    v[16] = text("cmb愛称");
    v[17] = text("Cmb(0)");
    v[18] = text("Cmb(1)");
    v[19] = text("Cmb(2)");
    v[20] = text("cmb_車体形状");
    v[21] = text("txt_車名(1)");
    v[22] = text("Cmb燃料(3)");
    v[23] = text("txt_型式(8)");
    v[24] = text("txt_定員(13)");
    // The maximum load is rewritten as its bare number, so "1,350" becomes "1350".
    v[25] = numberText(leadingNumber(text("txt_積載(20)")));
    v[26] = text("txt_重量(21)");
    v[27] = text("txt_総重量(22)");
    v[28] = text("txt_車体番号(5)");
    v[29] = text("txt_原動機(14)");
    // Dimensions: a figure of four or more characters is millimetres, handed over in centimetres.
    const char* dims[] = {"txt_長さ(17)", "txt_幅(18)", "txt_高さ(19)"};
    for (int i = 0; i < 3; ++i) {
        const QString t = text(dims[i]);
        // A figure of three characters or fewer is passed as typed. "4695" becomes "469.5", and a
        // quotient of zero or less leaves the column empty.
        if (t.size() < 4) v[30 + i] = t;
        else if (const double cm = leadingNumber(t) / 10.0; cm > 0) v[30 + i] = numberText(cm);
    }
    const QString displacement = trimBlanks(text("txt_排気量(15)"));
    // A figure with a dot is taken as already in litres. Otherwise it is divided by 1000, so
    // "1500" gives "1.5".
    if (displacement.contains(u'.')) {
        v[33] = displacement;
    } else {
        const double litres = leadingNumber(displacement) / 1000.0;
        // The vehicle form cuts to three decimal places; the console hands the quotient over.
        v[33] = numberText(form == SyakenForm::VehicleForm ? std::trunc(litres * 1000.0) / 1000.0 : litres);
    }
    v[34] = text("txt_型式指定(23)");
    v[35] = text("txt_種別区分(24)");
    v[36] = text("txt_前前軸重(49)");
    v[37] = text("txt_前後軸重(48)");
    v[38] = text("txt_後前軸重(47)");
    v[39] = text("txt_後後軸重(46)");
    // Only a light vehicle (車検種別 "軽") replaces the owner's name or address with the "same as the
    // user" wording, and only when the trimmed texts match.
    const bool light = v[17] == u"軽";
    const QString ownerName = text("txt_所有氏名(9)"), ownerAddress = text("txt_所有住所(2)");
    const QString userName = text("txt_使用氏名(10)"), userAddress = text("txt_使用住所(11)");
    v[40] = light && trimBlanks(ownerName) == trimBlanks(userName) ? QStringLiteral("使用者の氏名に同じ") : ownerName;
    v[41] = light && trimBlanks(ownerAddress) == trimBlanks(userAddress) ? QStringLiteral("使用者の住所地に同じ") : ownerAddress;
    v[42] = userName;
    v[43] = userAddress;
    v[44] = eraLongDate(dateOf("Im車検満了日"));
    v[45] = src.mileage;
    v[46] = text("Cmb(6)");
    v[47] = text("Cmb(5)");
    v[48] = text("Cmb(4)");
    v[49] = text("Text6(1)");
    v[50] = text("Text6(2)");
    // Text5(0) to Text5(5) fill columns 51 to 56 in order.
    for (int i = 0; i < 6; ++i) v[51 + i] = text(QStringLiteral("Text5(%1)").arg(i).toUtf8().constData());
    v[57] = trimBlanks(s.陸運支局);
    v[58] = trimBlanks(s.数字);
    v[59] = trimBlanks(s.かな);
    v[60] = QString::number(s.車両番号);
    // First registration: the era year of the Shōwa, Heisei and Reiwa letters, and which of the
    // first two (the certificate forms have no tick for Reiwa).
    const QString first = trimBlanks(v[15]);
    if (!first.isEmpty()) {
        // The part before the first dash holds the era letter and year, so "S63-05" gives "S63".
        // The first of H, S or R found is removed, which leaves "63" in column 61 and ticks column
        // 62.
        const QString part = first.section(u'-', 0, 0);
        for (const QChar era : {u'H', u'S', u'R'})
            if (part.contains(era)) {
                v[61] = QString(part).remove(era);
                break;
            }
        if (part.contains(u'S')) v[62] = kTick;
        if (part.contains(u'H')) v[63] = kTick;
    }
    const QString use = v[18];
    if (use == u"貨物") v[64] = kTick;
    else if (use == u"乗用") v[65] = kTick;
    else if (use == u"特種" || use == u"特殊") v[66] = kTick;
    // The two use ticks are exclusive because v[19] can equal only one of the texts.
    if (v[19] == u"自家用") v[67] = kTick;
    if (v[19] == u"事業用") v[68] = kTick;
    // One chassis character a column; the columns end at the fourteenth, so a longer number
    // never runs into the applicant's columns.
    const QString chassis = trimBlanks(v[28]);
    // A chassis number of three characters fills columns 69 to 71 and leaves 72 to 82 empty.
    for (int i = 0; i < kChassisCols && i < chassis.size(); ++i) v[kChassisFirst + i] = chassis.at(i);
    v[109] = text("Text7");
    v[110] = numberText(leadingNumber(text("Text8")));
    v[111] = text("Text9");

    QStringList out;
    // Yields exactly kSyakenCols entries, in column order, which ps_SetSyakenGrid indexes by
    // column.
    for (const QString& value : v) out << value;
    return out;
}

}  // namespace

QStringList syakenCaptions() {
    static const QString kDigits = QStringLiteral("０１２３４５６７８９");
    QStringList out;
    for (int c = 0; c < kSyakenCols; ++c) {
        QString name;
        // Columns 69 to 82 are named 車台 plus a full-width count from 1. Column 80, for example, is
        // the 12th, giving "車台１２".
        if (c >= kChassisFirst && c < kChassisFirst + kChassisCols) {
            name = QStringLiteral("車台");
            for (QChar d : QString::number(c - kChassisFirst + 1)) name += kDigits.at(d.digitValue());
        } else if (c != 1) {
            name = QString::fromUtf8(kNames[c]);
        }
        out << name;
    }
    return out;
}

void ps_SetSyakenGrid(Grid& grid, const VehiclePanel& panel, SyakenForm form) {
    // Redraw stays off while the grid is resized and filled, and is turned on again at the end.
    grid.setRedraw(false);
    grid.setFixedCols(0);
    grid.setFixedRows(1);
    grid.setRows(2);
    grid.setCols(kSyakenCols);
    grid.clear();
    // The mileage is the model record's text as it stands, whereas storedSyakenValues formats the
    // stored number.
    const SyakenSource source{g_Kokyaku, g_Syaryo, g_ZaikoSyaryo.走行距離,
                              [&panel](const char* name) {
                                  QWidget* w = panel.box(QString::fromUtf8(name));
                                  // The date-box check comes first, so a date box gives its own
                                  // shown text. Any widget that is not a date box, line edit or
                                  // combo box, or a missing one, gives an empty text.
                                  if (auto* d = dynamic_cast<EraDateBox*>(w)) return d->text();
                                  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
                                  if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
                                  return QString();
                              },
                              [&panel](const char* name) {
                                  auto* d = dynamic_cast<EraDateBox*>(panel.box(QString::fromUtf8(name)));
                                  // A name that is not a date box gives 0, which the era
                                  // formatters turn into an empty column.
                                  return d ? d->value() : 0;
                              }};
    const QStringList values = syakenValues(source, form);
    const QStringList names = syakenCaptions();
    for (int c = 0; c < kSyakenCols; ++c) {
        // Column 1 is skipped in both rows, so both of its cells stay as clear() left them.
        if (c == 1) continue;  // never written
        grid.setTextMatrix(0, c, names[c]);
        grid.setTextMatrix(1, c, values[c]);
    }
    grid.setRedraw(true);
}

QStringList storedSyakenValues(const typKokyaku& customer, const typSyaryo& car, SyakenForm form) {
    const SyakenSource source{customer, car, QString::number(car.走行距離),
                              [&car](const char* name) { return VehiclePanel::shownText(QString::fromUtf8(name), car); },
                              [&car](const char* name) { return VehiclePanel::shownDate(QString::fromUtf8(name), car); }};
    return syakenValues(source, form);
}

bool saveSyakenGrid(Grid& grid) {
    const QString path = appFile(QString::fromLatin1(files::SyakenVsg));
    // An empty path, a path whose link leads out of the program folder or a failed save all end in
    // the message, and the function returns false.
    if (!path.isEmpty() && !leavesAppFolderThroughLink(path) && grid.saveGrid(path)) return true;
    MsgBox(QStringLiteral("Syaken.vsg を保存できませんでした。印刷を中止します。\r\n%1").arg(grid.errorString()), vbExclamation);
    return false;
}

}  // namespace tavro::consoles

/*
 * Turns a report template's JSON into a ReportTemplate. load reads and parses the file, fromJson
 * reads the page settings, data source, item lists and line area, and parseItems and parseItem
 * turn each item object into an Item. Every check stops at the first problem by throwing
 * ReportError through bad, so a template loads whole or not at all, and each message names the
 * file.
 */
#include "reports/reporttemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "reports/reportjob.h"

namespace tavro::reports {

namespace {

// What is wrong, and where: every parsing failure names the template file.
[[noreturn]] void bad(const QString& file, const QString& what) {
    // The message carries only the name passed in, which load reduces to the file's own name
    // without its folder.
    throw ReportError(QStringLiteral("帳票ファイル %1 が正しくありません: %2").arg(file, what));
}

// A single string becomes a one-entry list and an array gives one entry per element, a non-string
// element giving an empty entry; a missing value or any other type gives an empty list.
QStringList stringList(const QJsonValue& v) {
    QStringList out;
    if (v.isString()) out << v.toString();
    for (const QJsonValue& e : v.toArray()) out << e.toString();
    return out;
}

// Each key of the object becomes a pair of the key and its value as text, so {"伝票番号":
// "請求合計マスター.伝票番号"} gives one pair; a missing or non-object value gives no pairs.
QList<QPair<QString, QString>> links(const QJsonValue& v) {
    QList<QPair<QString, QString>> out;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) out << qMakePair(it.key(), it.value().toString());
    return out;
}

// The four numbers of a line or box.
void fourNumbers(const QString& file, const QJsonValue& v, Item& item) {
    // A non-array value counts as zero numbers and is rejected here too; for a line the last two
    // numbers are the end point, for a box the width and height.
    const QJsonArray a = v.toArray();
    if (a.size() != 4) bad(file, QStringLiteral("線と枠には数値を4つ指定して下さい"));
    item.x = a[0].toDouble();
    item.y = a[1].toDouble();
    item.w = a[2].toDouble();
    item.h = a[3].toDouble();
}

Item parseItem(const QString& file, const QJsonObject& o) {
    Item it;
    // Lines and boxes are settled first and return early, so keys such as "x", "format" or "when"
    // on them are never read; when both "line" and "box" appear, "line" wins.
    if (o.contains(QLatin1String("line")) || o.contains(QLatin1String("box"))) {
        const bool line = o.contains(QLatin1String("line"));
        it.kind = line ? Item::Line : Item::Box;
        fourNumbers(file, o.value(line ? QLatin1String("line") : QLatin1String("box")), it);
        it.lineWidth = o.value(QLatin1String("width")).toDouble(0);
        return it;
    }
    // The content keys are tried in this order, so an object with both "text" and "field" becomes
    // a Text item.
    if (o.contains(QLatin1String("text"))) {
        it.kind = Item::Text;
        it.text = o.value(QLatin1String("text")).toString();
    } else if (o.contains(QLatin1String("field"))) {
        it.kind = Item::Field;
        it.fields = stringList(o.value(QLatin1String("field")));
    } else if (o.contains(QLatin1String("fields"))) {
        it.kind = Item::Fields;
        it.fields = stringList(o.value(QLatin1String("fields")));
        it.join = o.value(QLatin1String("join")).toString();
    } else if (o.contains(QLatin1String("add"))) {
        it.kind = Item::Add;
        it.fields = stringList(o.value(QLatin1String("add")));
    } else if (o.contains(QLatin1String("sum"))) {
        it.kind = Item::Sum;
        it.fields = stringList(o.value(QLatin1String("sum")));
    } else {
        bad(file, QStringLiteral("項目の種類 (text, field, fields, add, sum, line, box) がありません"));
    }
    // Only Text may come without names; an empty "field" string or array is rejected just like a
    // missing one.
    if (it.kind != Item::Text && it.fields.isEmpty()) bad(file, QStringLiteral("項目名がありません"));
    it.x = o.value(QLatin1String("x")).toDouble();
    it.y = o.value(QLatin1String("y")).toDouble();
    it.w = o.value(QLatin1String("w")).toDouble();
    // "size" wins over "h" when both are given; size 10 gives 10 × 200 / 567 ≈ 3.53 mm.
    if (o.contains(QLatin1String("size")))
        it.h = o.value(QLatin1String("size")).toDouble() * 20 * 10 / 567;  // points → mm
    else
        it.h = o.value(QLatin1String("h")).toDouble();
    const QJsonObject map = o.value(QLatin1String("map")).toObject();
    for (auto m = map.begin(); m != map.end(); ++m) it.map.insert(m.key(), m.value().toString());
    it.format = o.value(QLatin1String("format")).toString();
    static const QStringList named{QStringLiteral("num"), QStringLiteral("ymd"), QStringLiteral("era"),
                                   QStringLiteral("eraym")};
    // Besides the four named formats, a format is accepted only if it holds a "#" or a "0", so
    // "#,##0" passes and "yyyy" is rejected; an empty format is allowed.
    if (!it.format.isEmpty() && !named.contains(it.format) && !it.format.contains(u'#') && !it.format.contains(u'0'))
        bad(file, QStringLiteral("書式 %1 は使えません").arg(it.format));
    it.prefix = o.value(QLatin1String("prefix")).toString();
    it.suffix = o.value(QLatin1String("suffix")).toString();
    it.align = o.value(QLatin1String("align")).toString();
    if (!it.align.isEmpty() && it.align != QLatin1String("left") && it.align != QLatin1String("right") &&
        it.align != QLatin1String("center"))
        bad(file, QStringLiteral("align は left, right, center のどれかです"));
    it.bytes = o.value(QLatin1String("bytes")).toInt();
    it.cells = o.value(QLatin1String("cells")).toInt();
    const QJsonObject when = o.value(QLatin1String("when")).toObject();
    // A "when" must name both a field and a non-empty "in" list; a missing or empty "when" object
    // leaves whenField empty.
    if (!when.isEmpty()) {
        it.whenField = when.value(QLatin1String("field")).toString();
        it.whenIn = when.value(QLatin1String("in")).toArray().toVariantList();
        if (it.whenField.isEmpty() || it.whenIn.isEmpty())
            bad(file, QStringLiteral("when には field と in を指定して下さい"));
    }
    it.font = o.value(QLatin1String("font")).toString();
    it.bold = o.value(QLatin1String("bold")).toBool();
    return it;
}

QList<Item> parseItems(const QString& file, const QJsonValue& v) {
    QList<Item> out;
    for (const QJsonValue& e : v.toArray()) {
        if (!e.isObject()) bad(file, QStringLiteral("項目はオブジェクトで書いて下さい"));
        out << parseItem(file, e.toObject());
    }
    return out;
}

int paperCodeOf(const QString& file, const QString& name) {
    const QString n = name.trimmed().toUpper();
    // Names are trimmed and compared upper-cased, so " hagaki" is accepted; a missing "paper"
    // reads as empty and gets the A4 code. bad never returns, so no value is needed after the last
    // check.
    if (n.isEmpty() || n == QLatin1String("A4")) return 9;
    if (n == QLatin1String("A5")) return 11;
    if (n == QLatin1String("B5")) return 13;
    if (n == QLatin1String("HAGAKI")) return 43;
    bad(file, QStringLiteral("用紙 %1 は使えません").arg(name));
}

}  // namespace

// Missing keys take the defaults set in the struct or given here: title the file name, portrait,
// "each" document, line height 5, across at least 1. The first failing check throws, so no partly
// read template is returned.
ReportTemplate ReportTemplate::fromJson(const QJsonObject& j, const QString& file) {
    ReportTemplate t;
    t.fileName = file;
    t.title = j.value(QLatin1String("title")).toString(file);
    t.paperCode = paperCodeOf(file, j.value(QLatin1String("paper")).toString());
    const QString orient = j.value(QLatin1String("orientation")).toString(QStringLiteral("portrait"));
    // orientation stays 1 for portrait; any other text, including a different letter case, is
    // rejected.
    if (orient == QLatin1String("landscape")) t.orientation = 2;
    else if (orient != QLatin1String("portrait")) bad(file, QStringLiteral("orientation は portrait か landscape です"));
    const QJsonObject cal = j.value(QLatin1String("calibrate")).toObject();
    t.calX = cal.value(QLatin1String("x")).toDouble();
    t.calY = cal.value(QLatin1String("y")).toDouble();
    t.font = j.value(QLatin1String("font")).toString(t.font);
    t.size = j.value(QLatin1String("size")).toDouble(t.size);

    const QJsonObject data = j.value(QLatin1String("data")).toObject();
    t.table = data.value(QLatin1String("table")).toString();
    if (t.table.isEmpty()) bad(file, QStringLiteral("data.table がありません"));
    t.order = stringList(data.value(QLatin1String("order")));
    const QString each = data.value(QLatin1String("each")).toString(QStringLiteral("document"));
    // With "line", the "lines" settings below are still read, but the table name is cleared
    // afterwards.
    if (each == QLatin1String("line")) t.eachDocument = false;
    else if (each != QLatin1String("document")) bad(file, QStringLiteral("data.each は document か line です"));
    const QJsonObject lines = data.value(QLatin1String("lines")).toObject();
    t.linesTable = lines.value(QLatin1String("table")).toString();
    t.linesLink = links(lines.value(QLatin1String("link")));
    t.linesOrder = stringList(lines.value(QLatin1String("order")));
    if (!t.eachDocument) t.linesTable.clear();  // the picked rows are the lines
    for (const QJsonValue& v : data.value(QLatin1String("lookups")).toArray()) {
        const QJsonObject o = v.toObject();
        Lookup l{o.value(QLatin1String("table")).toString(), o.value(QLatin1String("as")).toString(),
                 links(o.value(QLatin1String("link")))};
        if (l.table.isEmpty()) bad(file, QStringLiteral("lookups の table がありません"));
        // Without "as" the row goes under the table's own name.
        if (l.as.isEmpty()) l.as = l.table;
        t.lookups << l;
    }

    t.header = parseItems(file, j.value(QLatin1String("header")));
    t.footer = parseItems(file, j.value(QLatin1String("footer")));
    t.totals = parseItems(file, j.value(QLatin1String("totals")));
    t.carryOut = parseItems(file, j.value(QLatin1String("carryOut")));
    t.carryIn = parseItems(file, j.value(QLatin1String("carryIn")));
    const QJsonObject d = j.value(QLatin1String("detail")).toObject();
    t.detailTop = d.value(QLatin1String("top")).toDouble();
    t.detailLeft = d.value(QLatin1String("left")).toDouble();
    t.lineHeight = d.value(QLatin1String("height")).toDouble(5);
    t.linesPerPage = d.value(QLatin1String("lines")).toInt();
    // An "across" of 0 or less is raised to 1.
    t.across = std::max(1, d.value(QLatin1String("across")).toInt(1));
    t.pitch = d.value(QLatin1String("pitch")).toDouble();
    t.detailItems = parseItems(file, d.value(QLatin1String("items")));
    // Every page must carry at least one line besides the carried-total slots.
    const int slotCount = t.linesPerPage * t.across;
    // Example: "lines": 1 and "across": 1 with both carryIn and carryOut gives 1 slot against 2
    // reserved and is rejected; "lines": 0 gives no slots and passes as a template without a line
    // area.
    const int reserved = (t.carryIn.isEmpty() ? 0 : 1) + (t.carryOut.isEmpty() ? 0 : 1);
    if (t.linesPerPage < 0 || (slotCount > 0 && slotCount <= reserved))
        bad(file, QStringLiteral("detail.lines が少なすぎます"));
    return t;
}

ReportTemplate ReportTemplate::load(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.exists()) throw ReportError(QStringLiteral("帳票ファイル %1 がありません").arg(name));
    // A missing file and one that cannot be opened get separate messages.
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("帳票ファイル %1 が開けません").arg(name));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    // Valid JSON whose top level is not an object, such as an array, is rejected too; the message
    // adds the parser's error text and offset.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        bad(name, QStringLiteral("%1 (%2 文字目)").arg(err.errorString()).arg(err.offset));
    return fromJson(doc.object(), name);
}

}  // namespace tavro::reports

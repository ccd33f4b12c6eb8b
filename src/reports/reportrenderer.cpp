/*
 * Turns a template and the provider's rows into documents, pages and drawn items. run() checks
 * every name the template uses and reads the main rows for the selection. It builds either one
 * document per row, each with its own line rows, or a single document whose lines are all the
 * rows. Looked-up rows are merged into each document and each line, and then paginate() splits the
 * lines over pages. drawPage() draws one page's sections, reading each value through value() and
 * writing it through itemText() and formatValue(). Looked-up rows are cached by table, link values
 * and name for the length of one run.
 */
#include "reports/reportrenderer.h"

#include <QSet>

#include <algorithm>

#include <cmath>

#include "common/bytetext.h"
#include "common/eradate.h"
#include "common/vbvalue.h"
#include "platform/clock.h"
#include "platform/database.h"
#include "print/drawmm.h"
#include "print/printer.h"
#include "print/printtarget.h"
#include "print/textfit.h"

namespace tavro::reports {

namespace {

// The fields of a row under a name, with the name's marker "name." that says the row was read
// (a looked-up row that was not found is the marker alone: its columns are empty).
Fields prefixed(const Row& row, const QString& name) {
    Fields f;
    f.insert(name + u'.', true);
    for (auto it = row.begin(); it != row.end(); ++it) f.insert(name + u'.' + it.key(), it.value());
    return f;
}

QString prefixOf(const QString& field) { return FieldName::parse(field).table; }

// The alignment as the byte-fitting helper counts it: 0 left, 1 right, 2 centred.
qint16 alignMode(const Item& it) {
    // The match is exact: "right" gives 1, "center" gives 2, and anything else, including "left"
    // or an empty text, gives 0.
    return it.align == QLatin1String("right") ? 1 : it.align == QLatin1String("center") ? 2 : 0;
}

bool isEmptyValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

Currency toCurrency(const QVariant& v) {
    // A Currency value is taken as it is. An empty or non-numeric value gives a default Currency,
    // and any other number is converted through its text.
    if (v.typeId() == qMetaTypeId<Currency>() && v.canConvert<Currency>()) return v.value<Currency>();
    if (isEmptyValue(v) || !isNumeric(v)) return {};
    return valCurrency(varText(v));
}

QString valueText(const QVariant& v) {
    if (isEmptyValue(v)) return {};
    if (v.typeId() == qMetaTypeId<Currency>()) return v.value<Currency>().toString();
    return varText(v);
}

// yyyymmdd as its parts; false for 0, an empty value or a year of 0.
bool dateParts(const QVariant& v, int& y, int& m, int& d) {
    if (isEmptyValue(v) || !isNumeric(v)) return false;
    // The split is arithmetic only: 12345678 gives year 1234, month 56 and day 78, and any value
    // below 10000 has year 0 and is refused.
    const qint32 n = varToInt32(v);
    y = n / 10000;
    m = n / 100 % 100;
    d = n % 100;
    return y > 0;
}

QString ymdText(int y, int m, int d) {
    // The year is padded to four digits and the month and day to two each, joined by slashes.
    return QStringLiteral("%1/%2/%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

QString eraText(int y, int m, int d) {
    try {
        return puf_DateToEraText(ymdText(y, m, d));
    } catch (const DbError& e) {
        // A failure to read the era table becomes a ReportError, so runReport and the preview
        // report it like any other report failure.
        throw ReportError(QStringLiteral("年号表が読めません: %1").arg(e.description()));
    }
}

}  // namespace

QString formatValue(const QVariant& value, const QString& format) {
    // An empty value prints nothing, whatever the format.
    if (isEmptyValue(value)) return {};
    if (format.isEmpty()) return valueText(value);
    int y = 0, m = 0, d = 0;
    if (format == QLatin1String("num")) {
        if (!isNumeric(value) && value.typeId() != qMetaTypeId<Currency>()) return valueText(value);
        bool fits = true;
        // fits is set to false only for a non-Currency number that the amount type cannot hold;
        // such a number is written through formatStoredNumber with pattern "0".
        if (value.typeId() != qMetaTypeId<Currency>()) valCurrency(varText(value), &fits);
        if (!fits) return formatStoredNumber(value, QStringLiteral("0"));  // older data beyond the amount type
        const Currency c = toCurrency(value);
        // A zero amount prints as blank rather than as 0.
        return c.scaled == 0 ? QString() : c.toString();
    }
    if (format == QLatin1String("ymd")) {
        if (!dateParts(value, y, m, d)) return {};
        return ymdText(y, m, d);
    }
    if (format == QLatin1String("era")) {
        if (!dateParts(value, y, m, d)) return {};
        return eraText(y, m, d);
    }
    if (format == QLatin1String("eraym")) {
        if (!dateParts(value, y, m, d)) return {};
        const QString t = eraText(y, m, 1);  // a month date carries day 00
        // The era text is kept up to and including 月, dropping the day; a text without 月 is kept
        // whole.
        const qsizetype cut = t.indexOf(u'月');
        return cut < 0 ? t : t.left(cut + 1);
    }
    // Any format containing # or 0 is a number pattern; a value that is not a number is written as
    // plain text.
    if (format.contains(u'#') || format.contains(u'0')) {
        if (!isNumeric(value) && value.typeId() != qMetaTypeId<Currency>()) return valueText(value);
        return formatStoredNumber(value, format);
    }
    // Any other format is refused, so a misspelt format in a template shows up as an error instead
    // of raw text.
    throw ReportError(QStringLiteral("書式 %1 は使えません").arg(format));
}

ReportRenderer::ReportRenderer(ReportTemplate tpl, DataProvider& data)
    : m_tpl(std::move(tpl)), m_data(data) {}

// With an empty changedPrefix, every lookup whose link sources are known is read. With a table
// name, only linked lookups are read, and only those with a source in that table or in rows added
// earlier in this same call; lookups without a link are skipped. Only the added fields are
// returned.
Fields ReportRenderer::lookUp(const Fields& known, const Fields* line, const QString& changedPrefix) {
    Fields added;
    // What is known so far, without copying it: the rows added here, then the line, then the rest.
    auto find = [&](const QString& name) -> const QVariant* {
        // Rows added in this call are searched first, then the line, then what was already known.
        // A lookup can therefore link on an earlier lookup's columns, and a line's value hides a
        // document value of the same name.
        for (const Fields* f : {static_cast<const Fields*>(&added), line, &known}) {
            if (!f) continue;
            const auto it = f->constFind(name);
            if (it != f->constEnd()) return &it.value();
        }
        return nullptr;
    };
    for (const Lookup& l : m_tpl.lookups) {
        QList<Condition> where;
        // The key is built from the table, the link values and the as name, so the same table read
        // under two names, or with different link values, is cached separately.
        QString key = l.table + QStringLiteral("\x1f");
        if (l.link.isEmpty()) {
            if (!changedPrefix.isEmpty()) continue;  // first rows are read once per document
            key += QStringLiteral("#first");
        } else {
            bool have = true, touches = changedPrefix.isEmpty();
            for (const auto& [column, source] : l.link) {
                // A lookup is skipped unless every link source is known so far.
                have = have && find(source);
                touches = touches || prefixOf(source) == changedPrefix || added.contains(source);
            }
            if (!have || !touches) continue;
            for (const auto& [column, source] : l.link) {
                const QVariant v = *find(source);
                where << Condition{l.table + u'.' + column, QStringLiteral("="), {v}};
                // An empty value is given its own separator-prefixed mark, so it never shares a
                // key with a text value.
                key += column + u'=' + (isEmptyValue(v) ? QStringLiteral("\x1fnull") : valueText(v)) + u'\x1f';
            }
        }
        key += l.as;
        if (!m_lookupCache.contains(key)) {
            bool anyNull = false;
            for (const Condition& c : where) anyNull = anyNull || isEmptyValue(c.values.first());
            // An empty link value skips the query and caches a not-found row, so that row's
            // columns read as empty.
            const QList<Row> rows = anyNull ? QList<Row>() : m_data.rows(l.table, where, {});
            // Only the first row found is kept; a miss stores the marker alone.
            m_lookupCache.insert(key, rows.isEmpty() ? prefixed({}, l.as) : prefixed(rows.first(), l.as));
        }
        // Inserting overwrites equal keys, so a later lookup under the same name replaces an
        // earlier one.
        added.insert(m_lookupCache.value(key));
    }
    return added;
}

Fields ReportRenderer::lineFields(const Row& row, const QString& table, const Fields& document) {
    Fields line = prefixed(row, table);
    // The line's lookups resolve sources against the line first and then the document, and are
    // limited to those touching the line's table.
    line.insert(lookUp(document, &line, table));
    return line;
}

void ReportRenderer::checkNames(const Selection& selection) const {
    // Every name a template uses must be one of its rows: a misspelt name is an error here,
    // not an empty box on paper.
    QSet<QString> names{m_tpl.table};
    if (!m_tpl.linesTable.isEmpty()) names << m_tpl.linesTable;
    for (const Lookup& l : m_tpl.lookups) names << l.as;
    auto checkField = [&](const QString& f) {
        if (f.startsWith(u'#')) {
            if (f != QLatin1String("#page") && f != QLatin1String("#pages") && f != QLatin1String("#today") &&
                f != QLatin1String("#from") && f != QLatin1String("#to"))
                throw ReportError(QStringLiteral("帳票ファイル %1 の %2 は使えません").arg(m_tpl.fileName, f));
            return;
        }
        if (!names.contains(prefixOf(f)))
            throw ReportError(QStringLiteral("帳票ファイル %1 の項目 %2 の表がありません").arg(m_tpl.fileName, f));
    };
    for (const QList<Item>* items : {&m_tpl.header, &m_tpl.footer, &m_tpl.totals, &m_tpl.carryIn,
                                     &m_tpl.carryOut, &m_tpl.detailItems}) {
        for (const Item& it : *items) {
            // A leading "-" marks a subtracted field in add and sum items; it is removed before
            // the name is checked.
            for (const QString& f : it.fields) checkField(f.startsWith(u'-') ? f.mid(1) : f);
            if (!it.whenField.isEmpty()) checkField(it.whenField);
        }
    }
    for (const Lookup& l : m_tpl.lookups)
        for (const auto& link : l.link) checkField(link.second);
    for (const auto& link : m_tpl.linesLink) checkField(link.second);
    // run() only applies conditions on the main and lines tables through onTable, so a condition
    // on any other table is refused here rather than ignored.
    for (const Condition& c : selection.conditions()) {
        const QString t = prefixOf(c.field);
        if (t != m_tpl.table && (m_tpl.linesTable.isEmpty() || t != m_tpl.linesTable))
            throw ReportError(QStringLiteral("帳票ファイル %1 は %2 で抽出できません").arg(m_tpl.fileName, c.field));
    }
}

void ReportRenderer::run(const Selection& selection) {
    // State is cleared before the names are checked, so a run that throws leaves no pages from a
    // previous run.
    m_docs.clear();
    m_pages.clear();
    m_lookupCache.clear();
    checkNames(selection);
    // Kept for value(), which reads the bounds #from and #to from it.
    m_selection = selection;

    QList<Document> docs;
    // The main rows are filtered by the main-table conditions only and sorted by the template's
    // order.
    const QList<Row> rows = m_data.rows(m_tpl.table, selection.onTable(m_tpl.table), m_tpl.order);
    if (m_tpl.eachDocument) {
        for (const Row& row : rows) {
            Document d;
            d.fields = prefixed(row, m_tpl.table);
            d.fields.insert(lookUp(d.fields, nullptr, {}));
            if (!m_tpl.linesTable.isEmpty()) {
                // The lines are filtered by the selection's lines-table conditions, plus an
                // equality on each linked column to the document's source value.
                QList<Condition> where = selection.onTable(m_tpl.linesTable);
                for (const auto& [column, source] : m_tpl.linesLink)
                    where << Condition{m_tpl.linesTable + u'.' + column, QStringLiteral("="),
                                       {d.fields.value(source)}};
                for (const Row& lr : m_data.rows(m_tpl.linesTable, where, m_tpl.linesOrder))
                    d.lines << lineFields(lr, m_tpl.linesTable, d.fields);
            }
            docs << d;
        }
    } else if (!rows.isEmpty()) {
        Document d;
        d.fields = prefixed(rows.first(), m_tpl.table);
        d.fields.insert(lookUp(d.fields, nullptr, {}));
        for (const Row& row : rows) d.lines << lineFields(row, m_tpl.table, d.fields);
        docs << d;
    }
    m_docs = docs;
    paginate();
}

void ReportRenderer::paginate() {
    // The line slots of a page hold the lines, less the brought-forward slot on a page that
    // continues a document and the carried-forward slot on a page that is continued.
    const int slotCount = m_tpl.linesPerPage * m_tpl.across;
    // Example: with 10 slots, both carry sections and 25 lines, page 1 holds 9 lines plus the
    // carried-forward slot. Page 2 holds 8 lines between the two carry slots, and page 3 holds the
    // last 8 and is marked last.
    for (int di = 0; di < m_docs.size(); ++di) {
        const int n = static_cast<int>(m_docs[di].lines.size());
        const qsizetype firstPage = m_pages.size();
        int first = 0;
        for (;;) {
            Page p;
            p.document = di;
            p.first = first;
            // Page numbers start again at 1 for each document.
            p.number = static_cast<int>(m_pages.size() - firstPage) + 1;
            p.carryIn = first > 0 && !m_tpl.carryIn.isEmpty();
            const int room = slotCount - (p.carryIn ? 1 : 0);
            // A document with no lines, or a template with no slots, still gets one last page,
            // holding no lines.
            if (slotCount == 0 || n - first <= room) {
                p.count = slotCount == 0 ? 0 : n - first;
                p.last = true;
                m_pages << p;
                break;
            }
            p.carryOut = !m_tpl.carryOut.isEmpty();
            p.count = room - (p.carryOut ? 1 : 0);
            m_pages << p;
            first += p.count;
        }
        for (qsizetype i = firstPage; i < m_pages.size(); ++i)
            m_pages[i].of = static_cast<int>(m_pages.size() - firstPage);
    }
}

QVariant ReportRenderer::value(const QString& name, const Page& page, const Fields* line) const {
    if (name == QLatin1String("#page")) return page.number;
    if (name == QLatin1String("#pages")) return page.of;
    // #today is returned as a yyyyMMdd integer, so the ymd and era formats can write it.
    if (name == QLatin1String("#today")) return today().toString(QStringLiteral("yyyyMMdd")).toInt();
    if (name == QLatin1String("#from") || name == QLatin1String("#to")) {
        // The bounds of the period (or range) the selection picks: the first lower or upper bound.
        const bool from = name == QLatin1String("#from");
        // The first condition in selection order that gives the bound wins; between gives its own
        // end. For example, with d >= 5 AND d <= 9, #from gives 5 and #to gives 9. A strict bound
        // is returned as it is, and no bound gives an empty value.
        for (const Condition& c : m_selection.conditions()) {
            if (c.op == QLatin1String("between")) return c.values.value(from ? 0 : 1);
            if (from ? (c.op == QLatin1String(">=") || c.op == QLatin1String(">"))
                     : (c.op == QLatin1String("<=") || c.op == QLatin1String("<")))
                return c.values.value(0);
        }
        return {};
    }
    // A line's own rows stand before the document's, also where a row of the line was not found.
    if (line && (line->contains(name) || line->contains(prefixOf(name) + u'.'))) return line->value(name);
    return m_docs[page.document].fields.value(name);
}

QString ReportRenderer::itemText(const Item& it, const Page& page, const Fields* line,
                                 int sumEnd) const {
    // "when": the item is written only for a line (or document) whose field has one of the
    // values; a sum adds only the lines that have one.
    auto meets = [&](const Fields* l) {
        if (it.whenField.isEmpty()) return true;
        const QVariant v = value(it.whenField, page, l);
        return std::any_of(it.whenIn.begin(), it.whenIn.end(),
                           [&](const QVariant& x) { return compareValues(v, x) == 0; });
    };
    // The values of add and sum: a field written "-name" is taken away.
    auto total = [&](const Fields* l, Currency& sum) {
        for (const QString& f : it.fields) {
            const bool minus = f.startsWith(u'-');
            const qint64 v = toCurrency(value(minus ? f.mid(1) : f, page, l)).scaled;
            sum.scaled += minus ? -v : v;
        }
    };
    // A sum applies "when" to each line it adds instead of to the item as a whole.
    if (it.kind != Item::Sum && !meets(line)) return {};
    QVariant raw;
    switch (it.kind) {
    case Item::Text: raw = it.text; break;
    // A single-field item reads only its first field.
    case Item::Field: raw = value(it.fields.first(), page, line); break;
    case Item::Fields: {
        QStringList parts;
        for (const QString& f : it.fields) {
            const QString t = valueText(value(f, page, line)).trimmed();
            // Empty parts are dropped, so no joiner is doubled: "A", "" and "B" joined by "-" give
            // "A-B".
            if (!t.isEmpty()) parts << t;
        }
        raw = parts.join(it.join);
        break;
    }
    case Item::Add: {
        Currency sum;
        total(line, sum);
        raw = QVariant::fromValue(sum);
        break;
    }
    case Item::Sum: {
        Currency sum;
        const Document& d = m_docs[page.document];
        // sumEnd stops the sum before that line index, so a sum on a line includes that line and
        // every line before it in the document.
        for (int i = 0; i < sumEnd && i < d.lines.size(); ++i)
            if (meets(&d.lines[i])) total(&d.lines[i], sum);
        raw = QVariant::fromValue(sum);
        break;
    }
    default: return {};
    }
    QString text;
    // With a map, the value's text is looked up in it instead of being formatted.
    if (!it.map.isEmpty()) text = it.map.value(valueText(raw));
    else if (it.kind == Item::Fields || it.kind == Item::Text) text = raw.toString();
    else text = formatValue(raw, it.format);
    // A blank value returns without its prefix or suffix, so no stray prefix is printed.
    if (text.isEmpty()) return text;
    if (it.bytes > 0) {
        // A value within what the prefix and suffix leave of its bytes is padded to them by its
        // alignment; a longer one is kept whole and the drawing fits it into its place.
        const int room = std::max(0, it.bytes - puf_ByteLen(it.prefix) - puf_ByteLen(it.suffix));
        // Example: 10 bytes with a 2-byte prefix leave a room of 8, so a 5-byte value is padded to
        // 8 by its alignment.
        if (puf_ByteLen(text) <= room) text = puf_FitLenBs_var(text, static_cast<qint16>(room), alignMode(it)).toString();
    }
    return it.prefix + text + it.suffix;
}

namespace {

// The character height of a text item in millimetres.
double itemHeight(const Item& it, const ReportTemplate& tpl) { return it.h > 0 ? it.h : tpl.size * 200 / 567; }

// The place of a text item: its width; else up to what stands beside it, and no wider than its
// byte width in half-width characters (half the character height each, and one more for the
// typeface's own widths).
QSizeF itemPlace(const Item& it, const ReportTemplate& tpl, const TextPlaces& places, double x, double y) {
    QSizeF room = places.placeOf(QRectF(x, y, it.w, itemHeight(it, tpl)));
    // Example: 10 bytes at a height of 4 mm allow at most (10 + 1) × 4 / 2 = 22 mm.
    if (it.w <= 0 && it.bytes > 0) room.setWidth(std::min(room.width(), (it.bytes + 1) * itemHeight(it, tpl) / 2));
    return room;
}

void addItems(TextPlaces& places, const QList<Item>& items, const ReportTemplate& tpl, double dx, double dy) {
    for (const Item& it : items) {
        // A line's w and h are its end point and are shifted like its start, while a box's w and h
        // are its size; drawItems reads them the same way.
        if (it.kind == Item::Line) places.addLine(it.x + dx, it.y + dy, it.w + dx, it.h + dy);
        else if (it.kind == Item::Box) places.addBox(QRectF(it.x + dx, it.y + dy, it.w, it.h));
        else places.addText(QRectF(it.x + dx, it.y + dy, it.w, itemHeight(it, tpl)));
    }
}

}  // namespace

TextPlaces ReportRenderer::pagePlaces(const Page& p) const {
    const QSizeF paper = pageSizeForCode(m_tpl.paperCode).size(QPageSize::Millimeter);
    const bool landscape = m_tpl.orientation == 2;
    // Orientation 2 swaps the paper's width and height.
    TextPlaces places(landscape ? paper.height() : paper.width(), landscape ? paper.width() : paper.height());
    const double cx = m_tpl.calX, cy = m_tpl.calY;
    addItems(places, m_tpl.header, m_tpl, cx, cy);
    addItems(places, m_tpl.footer, m_tpl, cx, cy);
    // Totals are placed only on a document's last page, as drawPage draws them.
    if (p.last) addItems(places, m_tpl.totals, m_tpl, cx, cy);
    const int slotCount = m_tpl.linesPerPage * m_tpl.across;
    for (int k = 0; k < slotCount; ++k) {
        const double x = cx + m_tpl.detailLeft + (k % m_tpl.across) * m_tpl.pitch;
        const double y = cy + m_tpl.detailTop + (k / m_tpl.across) * m_tpl.lineHeight;
        // Slot 0 of a brought-forward page and the last slot of a carried page hold those
        // sections' items instead of the line's items.
        const bool in = k == 0 && p.carryIn, out = k == slotCount - 1 && p.carryOut;
        addItems(places, in ? m_tpl.carryIn : out ? m_tpl.carryOut : m_tpl.detailItems, m_tpl, x, y);
        // Slots side by side are labels: each text stays on its own.
        if (m_tpl.across > 1 && m_tpl.pitch > 0) places.addBox(QRectF(x, y, m_tpl.pitch, m_tpl.lineHeight));
    }
    return places;
}

void ReportRenderer::drawItems(const QList<Item>& items, PrintTarget& target, const Page& page,
                               const Fields* line, int sumEnd, double dx, double dy, double scale,
                               double pixelsPerMm, const TextPlaces& places) const {
    for (const Item& it : items) {
        if (it.kind == Item::Line || it.kind == Item::Box) {
            // The width in millimetres becomes pixels, with a minimum of 1, or 1 when pixelsPerMm
            // is not positive. For example, 0.3 mm at 23.6 pixels per mm gives 7. The width is set
            // back to 1 afterwards for the next item.
            target.DrawWidth = pixelsPerMm > 0 ? std::max(1, int(std::lround(it.lineWidth * pixelsPerMm))) : 1;
            const bool box = it.kind == Item::Box;
            const double x2 = box ? it.x + it.w : it.w, y2 = box ? it.y + it.h : it.h;
            pus_PrnLineBoxXY(target, (it.x + dx) * scale, (it.y + dy) * scale, (x2 + dx) * scale,
                             (y2 + dy) * scale, 0, 0, 0, box ? 1 : 0);
            target.DrawWidth = 1;
            continue;
        }
        const QString s = itemText(it, page, line, sumEnd);
        target.setFontName(it.font.isEmpty() ? m_tpl.font : it.font);
        target.setFontBold(it.bold);
        const qint16 mode = alignMode(it);
        typMmRect box{it.x + dx, it.y + dy, it.w, itemHeight(it, m_tpl)};
        // A blank or spaces-only text draws nothing, although the font has already been set on the
        // target.
        if (s.trimmed().isEmpty()) continue;
        if (it.cells > 0) {
            // An item with cells goes to pus_PrnNumData with its cell count instead of the fitted
            // text path.
            pus_PrnNumData(target, box, s, scale, 1, static_cast<qint16>(it.cells));
            continue;
        }
        // A text with a byte width is aligned by its blanks; one with a width within it.
        const QSizeF room = itemPlace(it, m_tpl, places, box.Left, box.Top);
        // Byte-width text is already padded by itemText, so alignment mode 0 is passed for it.
        pus_PrnTextIn(target, box, s, scale, {room.width(), room.height()}, it.bytes == 0 && it.w > 0 ? mode : 0);
    }
}

void ReportRenderer::drawPage(int index, PrintTarget& target, double scale, double pixelsPerMm) const {
    const Page& p = m_pages.at(index);
    const Document& d = m_docs[p.document];
    const double cx = m_tpl.calX, cy = m_tpl.calY;
    // pageEnd is one past this page's last line, so footer and carry sums cover the lines up to
    // the end of this page.
    const int pageEnd = p.first + p.count;
    target.ForeColor = Qt::black;
    auto slot = [&](int s, double& x, double& y) {
        x = cx + m_tpl.detailLeft + (s % m_tpl.across) * m_tpl.pitch;
        y = cy + m_tpl.detailTop + (s / m_tpl.across) * m_tpl.lineHeight;
    };
    // Sections after a line see the last line before them (a running balance carried).
    auto lastBefore = [&](int end) { return end > 0 ? &d.lines[end - 1] : nullptr; };
    const TextPlaces places = pagePlaces(p);
    drawItems(m_tpl.header, target, p, nullptr, pageEnd, cx, cy, scale, pixelsPerMm, places);
    double x = 0, y = 0;
    if (p.carryIn) {
        slot(0, x, y);
        // The brought-forward section sums the lines on earlier pages and sees the last of them as
        // its line.
        drawItems(m_tpl.carryIn, target, p, lastBefore(p.first), p.first, x, y, scale, pixelsPerMm, places);
    }
    for (int k = 0; k < p.count; ++k) {
        // Line slots shift down by one when slot 0 holds the brought-forward section.
        slot(k + (p.carryIn ? 1 : 0), x, y);
        drawItems(m_tpl.detailItems, target, p, &d.lines[p.first + k], p.first + k + 1, x, y, scale,
                  pixelsPerMm, places);
    }
    if (p.carryOut) {
        // The carried-forward section always takes the page's last slot.
        slot(m_tpl.linesPerPage * m_tpl.across - 1, x, y);
        drawItems(m_tpl.carryOut, target, p, lastBefore(pageEnd), pageEnd, x, y, scale, pixelsPerMm, places);
    }
    drawItems(m_tpl.footer, target, p, lastBefore(pageEnd), pageEnd, cx, cy, scale, pixelsPerMm, places);
    const int all = static_cast<int>(d.lines.size());
    // Totals sum every line of the document and see its last line.
    if (p.last) drawItems(m_tpl.totals, target, p, lastBefore(all), all, cx, cy, scale, pixelsPerMm, places);
}

}  // namespace tavro::reports

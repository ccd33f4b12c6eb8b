/*
 * Parses "table.column" names, checks and writes conditions, and collects them into a Selection.
 * Each condition is checked in add() before it is stored, and the constructors also go through
 * add(), so a Selection only holds conditions whose operator is known and whose value count fits
 * that operator. formula() and formulaValue() turn the stored conditions into braces text joined
 * by AND. onTable() picks out the conditions by the table part of their field.
 */
#include "reports/reportjob.h"

#include <QDate>

#include "common/vbvalue.h"

namespace tavro::reports {

// Splits at the first dot only, so "a.b.c" gives table "a" and column "b.c". Both parts are
// trimmed; a name without a dot keeps all its trimmed text as the column.
FieldName FieldName::parse(const QString& name) {
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0) return {QString(), name.trimmed()};
    return {name.left(dot).trimmed(), name.mid(dot + 1).trimmed()};
}

// Built once on the first call and shared afterwards. The match in check() is exact, so "IN" or
// "Between" are refused.
const QStringList& Condition::operators() {
    static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                 QStringLiteral("<="), QStringLiteral(">"),  QStringLiteral(">="),
                                 QStringLiteral("in"), QStringLiteral("between")};
    return ops;
}

void Condition::check() const {
    if (!operators().contains(op))
        throw ReportError(QStringLiteral("抽出条件の演算子 %1 は使えません").arg(op));
    const FieldName f = FieldName::parse(field);
    if (f.table.isEmpty() || f.column.isEmpty())
        throw ReportError(QStringLiteral("抽出条件の項目 %1 は「表名.項目名」で指定して下さい").arg(field));
    // "in" needs at least one value and "between" exactly two; every other operator needs exactly
    // one. For example, between with three values throws.
    const bool fits = op == QLatin1String("in")        ? !values.isEmpty()
                      : op == QLatin1String("between") ? values.size() == 2
                                                       : values.size() == 1;
    if (!fits)
        throw ReportError(QStringLiteral("抽出条件 %1 %2 の値の数が合いません").arg(field, op));
}

QString formulaValue(const QVariant& value) {
    // Only a real QDate becomes the unquoted eight-digit form; other non-numbers are quoted, so
    // ab"c is written as "ab""c".
    if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyyMMdd"));
    if (isVarNumber(value)) return varText(value);
    QString t = varText(value);
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

QString Condition::formula() const {
    const QString f = u'{' + field + u'}';
    // A between without two values falls through to the last return and writes only its first
    // value.
    if (op == QLatin1String("between") && values.size() == 2)
        return f + QStringLiteral(" >= ") + formulaValue(values[0]) + QStringLiteral(" AND ") + f +
               QStringLiteral(" <= ") + formulaValue(values[1]);
    if (op == QLatin1String("in")) {
        QStringList vs;
        for (const QVariant& v : values) vs << formulaValue(v);
        return f + QStringLiteral(" IN [") + vs.join(QStringLiteral(", ")) + u']';
    }
    // Any other operator gives, for example, {t.c} = 12; with no values the text ends after the
    // operator.
    return f + u' ' + op + u' ' + (values.isEmpty() ? QString() : formulaValue(values.first()));
}

Selection::Selection(const QString& field, const QString& op, const QVariant& value) {
    add(field, op, value);
}

Selection::Selection(const QString& field, const QString& op, const QVariantList& values) {
    add(field, op, values);
}

// A throwing check() leaves the selection unchanged. The method returns the selection itself so
// that calls can be chained.
Selection& Selection::add(const QString& field, const QString& op, const QVariantList& values) {
    Condition c{field, op, values};
    c.check();
    m_conditions << c;
    return *this;
}

// The table part is compared exactly, case included. A condition whose field has no dot has an
// empty table and matches only an empty name.
QList<Condition> Selection::onTable(const QString& table) const {
    QList<Condition> out;
    for (const Condition& c : m_conditions)
        if (FieldName::parse(c.field).table == table) out << c;
    return out;
}

QString Selection::formula() const {
    QStringList parts;
    for (const Condition& c : m_conditions) parts << c.formula();
    return parts.join(QStringLiteral(" AND "));
}

}  // namespace tavro::reports

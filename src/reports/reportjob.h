#pragma once
// A report job: the template file a report is printed from and the selection of the rows it
// prints. A selection is a list of conditions joined by AND, each on one field named
// "table.column" with an operator and its values; the data provider binds the values, so no
// value ever becomes part of a statement. formula() writes the selection in the braces form used
// in logs and messages: {請求合計マスター.伝票番号} = 12 AND {請求合計マスター.伝票区分} = 2.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <stdexcept>

namespace tavro::reports {

// A failure of a report: a template that cannot be read or understood, a selection or field
// the data does not have, a data provider failure, or a print target that cannot be used.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& description)
        : std::runtime_error(description.toStdString()), m_description(description) {}
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

// A field name "table.column" split at its first ".". A name without "." has an empty table.
struct FieldName {
    QString table;
    QString column;
    static FieldName parse(const QString& name);
    QString full() const { return table.isEmpty() ? column : table + u'.' + column; }
};

// One condition. Operators: "=", "<>", "<", "<=", ">", ">=" take one value; "in" takes one or
// more values (the field equals one of them); "between" takes two (both ends included).
struct Condition {
    QString field;  // "table.column"
    QString op;
    QVariantList values;

    // The operators this layer knows; anything else is refused with a ReportError.
    static const QStringList& operators();
    // Throws ReportError when the operator is unknown or the number of values does not fit it.
    void check() const;
    QString formula() const;
};

class Selection {
public:
    Selection() = default;
    // A selection of one condition: field op value.
    Selection(const QString& field, const QString& op, const QVariant& value);
    Selection(const QString& field, const QString& op, const QVariantList& values);

    Selection& add(const QString& field, const QString& op, const QVariantList& values);
    Selection& add(const QString& field, const QString& op, const QVariant& value) {
        return add(field, op, QVariantList{value});
    }

    const QList<Condition>& conditions() const { return m_conditions; }
    bool isEmpty() const { return m_conditions.isEmpty(); }
    // The conditions on one table (case as written).
    QList<Condition> onTable(const QString& table) const;
    // The braces form of the whole selection; empty for an empty selection.
    QString formula() const;

private:
    QList<Condition> m_conditions;
};

struct ReportJob {
    QString templateFile;  // file name in the program folder ("mitumori.rpt")
    Selection selection;
};

// A value as the braces form writes it: numbers bare, texts quoted (an inner quote doubled),
// dates as yyyymmdd numbers when given as QDate.
QString formulaValue(const QVariant& value);

}  // namespace tavro::reports

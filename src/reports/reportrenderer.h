#pragma once
// The report renderer: reads a job's rows through a data provider, lays them out on pages by
// the template (lines that do not fit run onto further pages, with carried totals), and draws
// a page on any print target (the printer, a PDF, a preview picture box, a recording target)
// through the printing layer's millimetre calls.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "reports/reportdata.h"
#include "reports/reportjob.h"
#include "reports/reporttemplate.h"

namespace tavro {
class PrintTarget;
class TextPlaces;
}

namespace tavro::reports {

// Values of one document or line by "name.column".
using Fields = QHash<QString, QVariant>;

struct Document {
    Fields fields;        // the picked row (or first line) and its looked-up rows
    QList<Fields> lines;  // each line's own row and the rows looked up for it
};

struct Page {
    int document = 0;
    int first = 0;         // first line of the document on this page
    int count = 0;         // lines on this page
    bool carryIn = false;  // brought-forward slot at the top of the line area
    bool carryOut = false; // carried-forward slot at the bottom
    bool last = false;     // last page of its document
    int number = 1;        // page of its document, from 1
    int of = 1;            // pages of its document
};

class ReportRenderer {
public:
    ReportRenderer(ReportTemplate tpl, DataProvider& data);

    // Reads the rows the selection picks and lays out the pages. A selection may name the
    // template's table and, for "document" templates, its lines table. Throws ReportError
    // (nothing laid out) on any failure. No row picked: no page.
    void run(const Selection& selection);

    const ReportTemplate& reportTemplate() const { return m_tpl; }
    const QList<Document>& documents() const { return m_docs; }
    const QList<Page>& pages() const { return m_pages; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }

    // Draws one page. scale: the size of the drawing against paper (1 on paper, less on a
    // preview); pixelsPerMm: device pixels per millimetre on paper, for line widths (0: every
    // line one pixel). Throws ReportError for a value that cannot be written and PrintError
    // when the target fails.
    void drawPage(int page, PrintTarget& target, double scale = 1, double pixelsPerMm = 0) const;

    // The text an item writes for a document and line (tests and the drawing use this).
    QString itemText(const Item& item, const Page& page, const Fields* line, int sumEnd) const;

private:
    void checkNames(const Selection& selection) const;
    void paginate();
    // The rows the lookups add to what is known: known, with line (when given) over it.
    Fields lookUp(const Fields& known, const Fields* line, const QString& changedPrefix);
    // A line's own row under its table's name, with the rows looked up for it.
    Fields lineFields(const Row& row, const QString& table, const Fields& document);
    QVariant value(const QString& name, const Page& page, const Fields* line) const;
    void drawItems(const QList<Item>& items, PrintTarget& target, const Page& page,
                   const Fields* line, int sumEnd, double dx, double dy, double scale,
                   double pixelsPerMm, const TextPlaces& places) const;
    // Where the texts of a page may go: its rules, boxes and text items at their places.
    TextPlaces pagePlaces(const Page& page) const;

    ReportTemplate m_tpl;
    DataProvider& m_data;
    QList<Document> m_docs;
    QList<Page> m_pages;
    QHash<QString, Fields> m_lookupCache;
    Selection m_selection;
};

// Formats a value as an item's "format" asks (see reporttemplate.h). Throws ReportError for a
// format it does not know.
QString formatValue(const QVariant& value, const QString& format);

}  // namespace tavro::reports

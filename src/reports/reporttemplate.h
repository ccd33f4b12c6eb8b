#pragma once
// Report templates: the page layout of one report, a UTF-8 JSON file in the program folder under
// the report's file name (mitumori.rpt, seikyu.rpt, ...). Positions and sizes are millimetres
// from the paper's top-left corner.
//
//   {
//     "title": "御見積書",                 caption of the preview window (default: the file name)
//     "paper": "A4",                      A4, A5, B5 (JIS) or Hagaki; default A4
//     "orientation": "portrait",          or "landscape"
//     "calibrate": {"x": 0, "y": 0},      millimetres added to every position (right, down): the
//                                         shop's adjustment for its pre-printed forms
//     "font": "ＭＳ 明朝", "size": 10,      default typeface and size (points) of text items
//     "data": {
//       "table": "請求合計マスター",        the rows the job's selection picks
//       "order": ["伝票番号"],             their order ("-column" descending)
//       "each": "document",               "document": every picked row is a document of its own
//                                         (new page, pages counted afresh) whose lines come
//                                         from "lines"; "line": the picked rows are the lines of
//                                         one document
//       "lines": {"table": "請求明細マスター", "link": {"伝票番号": "請求合計マスター.伝票番号"},
//                 "order": ["明細行"]},     lines of a document: rows whose columns equal the
//                                         document's fields
//       "lookups": [                      single rows looked up, in order, for the document and
//         {"table": "顧客マスター", "link": {"顧客コード": "請求合計マスター.顧客コード"}},
//         {"table": "自店マスター"}         for each line; without "link" the table's first row;
//       ]                                 "as" names the row when a table is looked up twice
//     },
//     "header": [items],                  on every page
//     "footer": [items],                  on every page
//     "totals": [items],                  on the last page of each document only
//     "detail": {"top": 90, "left": 0,    the line area: "lines" rows of "height" from "top";
//                "height": 6, "lines": 20, with "across" > 1 each row holds that many slots
//                "across": 1, "pitch": 0,  "pitch" apart (labels); items are placed relative to
//                "items": [items]},        the slot's top-left corner
//     "carryOut": [items],                in the last slot of a page whose document goes on
//     "carryIn":  [items]                 in the first slot of the page after it
//   }
//
// Items. Every text item has "x", "y" (top of the text), "w" (width, for alignment), and a height
// "h" in millimetres, or "size" in points, which sets the character size; "font" and "bold" set
// the typeface. A text stays in its place (print/textfit.h): its width (or byte width), or
// without one up to the next rule, box edge or text on its line or the paper edge, and down to
// what stands below it.
// Its content is one of:
//   "text": "御見積書"                       a fixed text
//   "field": "顧客マスター.顧客名"             a value of the document, its line or a looked-up row;
//                                           "#page", "#pages" (of the document), "#today",
//                                           "#from", "#to" (the selection's lower and upper
//                                           bound: ">=", ">", "<=", "<" or "between")
//   "fields": [..], "join": " "             values joined (empty ones left out)
//   "add": [..]                             the sum of values ("-name": taken away)
//   "sum": "請求明細マスター.工賃" or [..]     the sum ("-name" taken away) over the lines: in a
//                                           line, up to that line; in carryIn, up to the end of
//                                           the page before; in totals, all lines; elsewhere
//                                           up to the end of the page
// Fields of the lines table in carryIn, carryOut, footer and totals are those of the last line
// before them (a ledger's running balance). An item is written with:
//   "when": {"field": "..", "in": [1, 2]}   only where the field has one of the values (for a
//                                           sum: only the lines that have one are added)
//   "map": {"1": "外税"}                     a value replaced by the text given for it (a value
//                                           the map does not name writes nothing)
//   "format": "#,##0"                       number pattern ("#" at the end: 0 shows nothing);
//             "num" (a number as it is, decimals kept; 0 shows nothing);
//             "ymd" (yyyy/mm/dd), "era" (令和 3年 04月 01日), "eraym" (令和 3年 04月) of
//             yyyymmdd values (a day of 00 allowed with "eraym"); 0 or none shows nothing
//   "prefix", "suffix"                      texts around a value that is not empty
//   "align": "left" | "right" | "center"    within "w"
//   "bytes": 20                             a value of up to 20 Shift-JIS bytes with its prefix
//                                           and suffix is padded with blanks by "align"; a
//                                           longer one prints whole, fitted into its place
//   "cells": 10                             digits right-aligned one per cell (amount boxes)
// Lines and boxes: {"line": [x1, y1, x2, y2]}, {"box": [x, y, w, h]}, with "width" in
// millimetres (default: the thinnest line the device draws).
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tavro::reports {

struct Item {
    enum Kind { Text, Field, Fields, Add, Sum, Line, Box };
    Kind kind = Text;
    double x = 0, y = 0, w = 0, h = 0;  // text: position, width, character height; line: x,y → w,h as end point
    QString text;                        // Text
    QStringList fields;                  // Field (one), Fields, Add, Sum
    QString join;
    QMap<QString, QString> map;
    QString format, prefix, suffix;
    QString align;                       // "", "left", "right", "center"
    int bytes = 0;
    int cells = 0;
    QString font;                        // empty: the template's
    bool bold = false;
    double lineWidth = 0;                // millimetres
    QString whenField;                   // "when": written only where this field ...
    QVariantList whenIn;                 // ... has one of these values
};

struct Lookup {
    QString table;
    QString as;                          // name the row's fields go under (default: table)
    QList<QPair<QString, QString>> link; // column of the looked-up table, field it must equal
};

struct ReportTemplate {
    QString fileName;
    QString title;
    int paperCode = 9;                   // printing-layer paper code
    int orientation = 1;                 // 1 portrait, 2 landscape
    double calX = 0, calY = 0;
    QString font = QStringLiteral("ＭＳ 明朝");
    double size = 10;

    QString table;
    QStringList order;
    bool eachDocument = true;
    QString linesTable;
    QList<QPair<QString, QString>> linesLink;
    QStringList linesOrder;
    QList<Lookup> lookups;

    QList<Item> header, footer, totals, carryOut, carryIn;
    QList<Item> detailItems;
    double detailTop = 0, detailLeft = 0, lineHeight = 5, pitch = 0;
    int linesPerPage = 0;                // rows of slots; 0: no line area
    int across = 1;

    // Reads a template file. Throws ReportError naming the file and what is wrong with it.
    static ReportTemplate load(const QString& path);
    static ReportTemplate fromJson(const QJsonObject& json, const QString& fileName);
};

}  // namespace tavro::reports

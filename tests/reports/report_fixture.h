#pragma once
// A program folder with the era table, a small report template written into it, and rows held
// in memory.
#include <QFile>
#include <deque>
#include <QJsonDocument>
#include <QJsonObject>

#include "print/printtarget.h"
#include "reports/reportdata.h"
#include "reports/reportrenderer.h"
#include "reports/reporttemplate.h"
#include "support/programfolder_fixture.h"

namespace reporttest {

using namespace tavro::reports;

inline QJsonObject json(const char* text) {
    QJsonParseError err;
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray(text), &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString() << " at " << err.offset;
    return d.object();
}

// A slip-like report: one document per header row, its lines by number; four line slots with a
// carried total in and out.
inline const char* kSlipTemplate = R"({
  "title": "テスト伝票", "paper": "A4", "font": "ＭＳ 明朝", "size": 10,
  "data": {
    "table": "H", "order": ["no"], "each": "document",
    "lines": {"table": "L", "link": {"no": "H.no"}, "order": ["row"]},
    "lookups": [{"table": "C", "link": {"code": "H.code"}}, {"table": "S"}]
  },
  "header": [
    {"text": "御見積書", "x": 80, "y": 15, "h": 8},
    {"field": "C.name", "x": 20, "y": 30, "h": 5, "suffix": " 様"},
    {"field": "S.shop", "x": 120, "y": 30, "h": 4},
    {"field": "#page", "x": 180, "y": 10, "h": 4, "suffix": "頁"},
    {"box": [15, 50, 180, 30]}
  ],
  "detail": {"top": 60, "left": 20, "height": 5, "lines": 4, "items": [
    {"field": "L.name", "x": 0, "y": 0, "h": 4, "bytes": 10},
    {"field": "L.amount", "x": 60, "y": 0, "w": 30, "h": 4, "format": "#,###", "align": "right"},
    {"sum": "L.amount", "x": 100, "y": 0, "w": 30, "h": 4, "format": "#,##0", "align": "right"}
  ]},
  "carryOut": [{"text": "次頁へ繰越", "x": 0, "y": 0, "h": 4},
               {"sum": "L.amount", "x": 60, "y": 0, "w": 30, "h": 4, "format": "#,##0", "align": "right"}],
  "carryIn": [{"text": "前頁より繰越", "x": 0, "y": 0, "h": 4},
              {"sum": "L.amount", "x": 60, "y": 0, "w": 30, "h": 4, "format": "#,##0", "align": "right"}],
  "totals": [{"text": "合計", "x": 20, "y": 90, "h": 5},
             {"field": "H.total", "x": 60, "y": 90, "h": 5, "format": "#,##0", "cells": 10}]
})";

inline void addSlip(MemoryDataProvider& data, int no, int code, int lines, int amount = 1000) {
    data.addTable(QStringLiteral("L"));
    data.addRow(QStringLiteral("H"), {{QStringLiteral("no"), no}, {QStringLiteral("code"), code},
                                      {QStringLiteral("total"), lines * amount}});
    for (int i = 1; i <= lines; ++i)
        data.addRow(QStringLiteral("L"), {{QStringLiteral("no"), no},
                                          {QStringLiteral("row"), i},
                                          {QStringLiteral("name"), QStringLiteral("作業%1").arg(i)},
                                          {QStringLiteral("amount"), amount}});
}

inline void addMasters(MemoryDataProvider& data) {
    data.addRow(QStringLiteral("C"), {{QStringLiteral("code"), 7}, {QStringLiteral("name"), QStringLiteral("山田太郎")}});
    data.addRow(QStringLiteral("S"), {{QStringLiteral("shop"), QStringLiteral("ミルダ自動車")}});
    data.addRow(QStringLiteral("S"), {{QStringLiteral("shop"), QStringLiteral("二行目")}});
}

// The shop's own record and customer 7 with its vehicle 3, as the slip and ledger reports read them.
inline void addShopAndCustomer(MemoryDataProvider& data) {
    data.addRow(QStringLiteral("自店マスター"),
                {{"自店名", "ミルダ自動車"}, {"代表者名", "佐藤一郎"}, {"郵便番号", "123-4567"},
                 {"住所1", "東京都千代田区丸の内1-2-3"}, {"住所2", ""}, {"電話番号", "03-1234-5678"},
                 {"FAX番号", "03-1234-5679"}, {"取引銀行", "みどり銀行"}, {"銀行支店名", "本店"},
                 {"口座種類", "普通"}, {"口座番号", "1234567"}, {"口座名義", "ミルダジドウシャ"}});
    data.addRow(QStringLiteral("顧客マスター"),
                {{"顧客コード", 7}, {"顧客名", "山田太郎"}, {"郵便番号", "100-0001"}, {"住所1", "東京都港区芝5-6"},
                 {"住所2", "芝ビル101"}, {"電話番号", "03-9999-0000"}, {"請求残高", 10000}});
    data.addRow(QStringLiteral("車両マスター"),
                {{"ID", 3}, {"顧客コード", 7}, {"車名", "プリウス"}, {"登録番号", "品川500あ1234"},
                 {"車台番号", "ZVW30-1234567"}, {"初年度登録日", 20190500}, {"車検満了日", 20270315}});
}

// The texts recorded on a target, in order, without the blanks that fit them to their width.
inline QStringList texts(const tavro::RecordingTarget& t) {
    QStringList out;
    for (const auto& r : const_cast<tavro::RecordingTarget&>(t).records())
        if (r.kind == tavro::PrimRecord::Text) out << r.text.trimmed();
    return out;
}

inline const tavro::PrimRecord* textRecord(tavro::RecordingTarget& t, const QString& text) {
    for (const auto& r : t.records())
        if (r.kind == tavro::PrimRecord::Text && r.text.trimmed() == text) return &r;
    return nullptr;
}

// The first text that starts with the given text (a value fitted to its bytes before a suffix).
inline const tavro::PrimRecord* textStarting(tavro::RecordingTarget& t, const QString& start) {
    for (const auto& r : t.records())
        if (r.kind == tavro::PrimRecord::Text && r.text.startsWith(start)) return &r;
    return nullptr;
}

// Every page of a laid-out report drawn on a recording target of its own.
struct DrawnPages {
    explicit DrawnPages(const ReportRenderer& r) {
        for (int i = 0; i < r.pageCount(); ++i) {
            pages.emplace_back();
            r.drawPage(i, pages.back());
        }
    }
    QStringList texts(int page) const { return reporttest::texts(pages[page]); }
    std::deque<tavro::RecordingTarget> pages;
};

}  // namespace reporttest

#pragma once
// A fresh program folder with the process printer writing PDF files into it, and TEMP.DAT
// written from a list of addressees.
#include "customers/handoff.h"
#include "platform/formregistry.h"
#include "print/commondialog.h"
#include "print/moduleprnter.h"
#include "print/printer.h"
#include "support/pdfpages.h"
#include "support/programfolder_fixture.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mail_test {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

using tavro::test::find;
using tavro::test::havePoppler;
using tavro::test::Page;
using tavro::test::pdfPages;
using tavro::test::pdfPaperMm;
using tavro::test::runTool;
using tavro::test::Word;

// The seven code boxes of a Japanese postcard: left sides, 5.7 wide, from 12 to 20 mm down.
constexpr double kCodeLeft[7] = {44.3, 51.3, 58.3, 65.9, 72.7, 79.5, 86.3};

class MailTest : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(havePoppler()) << "poppler-utils missing: scripts/setup-deps installs it";
        tavro::printer().usePdf(pdf());
        tavro::printer().setPaperSize(9);
        tavro::printer().setOrientation(1);
        tavro::printer().setFontName(QStringLiteral("ＭＳ 明朝"));
        g_PrnPaper = {};
        g_PageOffsetX = g_PageOffsetY = 0;
    }
    void TearDown() override {
        tavro::printer().KillDoc();
        // To look at the pages after a run: TAVRO_KEEP_PRINT_OUTPUT=<folder> keeps the last PDF of each test.
        const QString keep = qEnvironmentVariable("TAVRO_KEEP_PRINT_OUTPUT");
        if (!keep.isEmpty() && printed()) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const QString target = keep + u'/' + QString::fromLatin1(info->test_suite_name()) + u'.' +
                                   QString::fromLatin1(info->name()) + QStringLiteral(".pdf");
            QFile::remove(target);
            QFile::copy(pdf(), target);
        }
        tavro::unloadAllForms();
        tavro::setPrintDialogs({});
        ProgramFolderTest::TearDown();
    }
    QString pdf() const { return folder->file(QStringLiteral("out.pdf")); }
    bool printed() const { return QFile::exists(pdf()); }

    // TEMP.DAT with these records as they stand (none dropped).
    void writeTempDat(const std::vector<tavro::handoff::AddressRecord>& records) {
        ASSERT_EQ(tavro::handoff::writeTempDat(records), static_cast<int>(records.size()));
    }
    // The one page printed, on the postcard, portrait.
    Page postcardPage() const {
        const QSizeF paper = pdfPaperMm(pdf());
        EXPECT_NEAR(paper.width(), 100, 0.5);
        EXPECT_NEAR(paper.height(), 148, 0.5);
        const auto pages = pdfPages(pdf());
        EXPECT_EQ(pages.size(), 1u);
        return pages.empty() ? Page{} : pages.front();
    }
    // The shop, the sender of the cards.
    void shop(const char* postal, const char* tel) {
        folder->db().execute(u("INSERT INTO 自店マスター (自店名, 代表者名, 郵便番号, 住所1, 電話番号) VALUES (?,?,?,?,?)"),
                             {u("ミルダ自動車"), u("佐藤一"), u(postal), u("横浜市中区"), u(tel)});
    }
    // The characters of one vertical column of a page (x start within 0.5 mm), top to bottom.
    static QString column(const Page& page, double x, double yFrom = 0, double yTo = 1e9) {
        std::vector<const Word*> ws;
        for (const Word& w : page)
            if (std::abs(w.x0 - x) < 0.5 && w.y0 >= yFrom && w.y0 < yTo) ws.push_back(&w);
        std::sort(ws.begin(), ws.end(), [](const Word* a, const Word* b) { return a->y0 < b->y0; });
        QString out;
        for (const Word* w : ws) out += w->text;
        return out;
    }
    // n addressees: name "宛名k", address 1 "住所k", postal code "100000k" (k from 1).
    static std::vector<tavro::handoff::AddressRecord> numbered(int n) {
        std::vector<tavro::handoff::AddressRecord> out;
        for (int k = 1; k <= n; ++k)
            out.push_back({QStringLiteral("1%1").arg(k, 6, 10, QLatin1Char('0')), u("住所") + QString::number(k), {},
                           {}, u("宛名") + QString::number(k)});
        return out;
    }
};

}  // namespace mail_test

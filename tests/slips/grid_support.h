#pragma once
// A slip line grid in a shown window over a fresh program folder with the input-method library
// registered, and the keys a user presses to fill its cells.
#include "slips/slipgrid.h"
#include "support/programfolder_fixture.h"
#include "support/typing.h"

#include "platform/componentloader.h"
#include "shell/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// Texts in failure messages as the user reads them.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace slips_test {

namespace lc = tavro::slips::linecol;

// Opens a cell's editor as the user does (the edit key), types the text over what the cell held
// and presses Enter.
inline void typeCell(tavro::Grid* grid, int r, int c, const QString& text) {
    grid->select(r, c, r, c);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor at " << r << "," << c;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    tavro::test::typeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid takes the edit in after the key
}

// Picks a tax kind from the drop-down list of column 5 as the user does: the edit key, the
// kind, Enter.
inline void chooseTaxKind(tavro::Grid* grid, int r, const QString& kind) {
    grid->select(r, lc::TaxKind, r, lc::TaxKind);
    QTest::keyClick(grid, Qt::Key_F2);
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    const int i = list->findText(kind);
    ASSERT_GE(i, 0) << kind.toStdString();
    list->setCurrentIndex(i);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
}

class SlipGridTest : public tavro::test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        QFile::copy(QStringLiteral(TAVRO_BIN_DIR "/Pendrel.so"), folder->file(QStringLiteral("Pendrel.so")));
        QString error;
        ASSERT_TRUE(tavro::registerComponentLibrary(folder->path(), QStringLiteral("Pendrel.so"), &error))
            << error.toStdString();
        savedRate = g_TaxRate;
        g_TaxRate = 10;
        window = std::make_unique<QWidget>();
        auto* box = new QVBoxLayout(window.get());
        grid = new tavro::slips::SlipLineGrid(window.get());
        box->addWidget(grid);
        window->resize(1000, 400);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        grid->onTotals = [this] { ++totalsRuns; };
    }
    void TearDown() override {
        window.reset();
        g_TaxRate = savedRate;
        ProgramFolderTest::TearDown();
    }

    void type(int r, int c, const QString& text) { typeCell(grid, r, c, text); }
    void chooseTaxKind(int r, const QString& kind) { slips_test::chooseTaxKind(grid, r, kind); }
    QString cell(int r, int c) const { return grid->textMatrix(r, c); }
    // Columns 9 to 12 of a row: labour, parts, tax, total.
    QStringList money(int r) const { return {cell(r, 9), cell(r, 10), cell(r, 11), cell(r, 12)}; }

    std::unique_ptr<QWidget> window;
    tavro::slips::SlipLineGrid* grid = nullptr;
    int totalsRuns = 0;
    qint16 savedRate = 0;
};

}  // namespace slips_test

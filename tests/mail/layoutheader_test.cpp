// The postcard and the label windows show the same layout header (layout 1 of hag97.mdb): each
// follows what the other stores, keeping what its clerk typed, and its "基本更新" writes only the
// boxes its clerk changed.
#include "mail_fixture.h"

#include "documents/layoutstore.h"
#include "mail/addresswindows.h"
#include "mail/fhagaki.h"
#include "mail/ftack.h"
#include "platform/appfolder.h"
#include "shell/recordchanges.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace mail_test;

namespace {

// The header boxes of one of the two windows.
struct HeaderWindow {
    QString name;
    QComboBox* printer;
    QLineEdit* top;
    QLineEdit* left;
    QPushButton* store;  // 基本更新
};

template <class W>
HeaderWindow headerOf(const QString& name) {
    auto& w = dynamic_cast<W&>(*tavro::findWindow(name)->instance());
    w.show();
    return {name, w.TextPRNNM, w.Text1[15], w.Text1[14], w.Command10};
}

tavro::layout::Header storedHeader() {
    auto store = tavro::layout::LayoutStore::open(QString::fromLatin1(tavro::files::LayoutAddress),
                                                  tavro::layout::Generation::Second);
    return store->header(1).value_or(tavro::layout::Header{});
}

class LayoutHeader : public MailTest {};

}  // namespace

TEST_F(LayoutHeader, EachWindowFollowsTheOthersStoreAndWritesOnlyWhatItsClerkChanged) {
    // What the clerk of the window that does not store first does before the other stores 7 as its
    // top margin.
    struct Way {
        const char* name;
        std::function<void(HeaderWindow&)> clerk;
        QString shownPrinter, shownTop, shownLeft;   // after the other's store
        QString storedPrinter, storedTop, storedLeft;  // after its own 基本更新
        int answer = 0;  // to the question its 基本更新 asks, when it asks one
    };
    const Way ways[] = {
        {"nothing typed", [](HeaderWindow&) {}, "", "7", "0", "", "7", "0"},
        {"the printer typed",
         [](HeaderWindow& w) { w.printer->setEditText(u("Office Printer")); },
         "Office Printer", "7", "0", "Office Printer", "7", "0"},
        {"the left margin typed",
         [](HeaderWindow& w) { w.left->setText(u("2")); },
         "", "7", "2", "", "7", "2"},
        // The box the other window stored too: its 基本更新 names the value stored meanwhile
        // first; No (the default) stores nothing and keeps the typing, Yes writes it.
        {"the top margin typed, then No",
         [](HeaderWindow& w) { w.top->setText(u("4")); },
         "", "4", "0", "", "7", "0", tavro::vbNo},
        {"the top margin typed, then Yes",
         [](HeaderWindow& w) { w.top->setText(u("4")); },
         "", "4", "0", "", "4", "0", tavro::vbYes},
    };
    writeTempDat({{u("765-4321"), u("東京都港区1-2-3"), {}, {}, u("山田太郎")}});
    tavro::registerAddressPrintWindows();
    for (const bool postcardStores : {false, true})
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(postcardStores ? "the postcard window stores; " : "the label window stores; ") + way.name);
            {
                auto store = tavro::layout::LayoutStore::open(QString::fromLatin1(tavro::files::LayoutAddress),
                                                              tavro::layout::Generation::Second);
                // Set behind the windows' backs, as another program would.
                store->db().setWritesHeard(false);
                store->db().execute(u("UPDATE DATA基本 SET PrnNM = NULL, mUE = '0', MLeft = '0' WHERE DID = 1"));
            }
            HeaderWindow postcard = headerOf<FHAGAKI>(u("FHAGAKI"));
            HeaderWindow labels = headerOf<FTACK>(u("FTACK"));
            HeaderWindow& writer = postcardStores ? postcard : labels;
            HeaderWindow& other = postcardStores ? labels : postcard;
            ASSERT_EQ(other.top->text(), u("0"));
            way.clerk(other);
            writer.top->setText(u("7"));
            writer.store->click();
            tavro::deliverAnnouncedChanges();
            EXPECT_EQ(other.printer->currentText(), way.shownPrinter);
            EXPECT_EQ(other.top->text(), way.shownTop);
            EXPECT_EQ(other.left->text(), way.shownLeft);

            folder->clearMsgBoxes();
            if (way.answer) folder->answer(way.answer);
            other.store->click();
            tavro::deliverAnnouncedChanges();
            EXPECT_EQ(folder->prompts(), way.answer ? QStringList{u("上マージンは他の画面で「7」に変更されています。\r\n"
                                                                   "この画面で入力した内容で上書きしますか？")}
                                                    : QStringList{});
            if (way.answer == tavro::vbNo) EXPECT_EQ(other.top->text(), u("4"));
            const tavro::layout::Header h = storedHeader();
            EXPECT_EQ(h.printer.value_or(QString()), way.storedPrinter);
            EXPECT_EQ(h.top.value_or(QString()), way.storedTop);
            EXPECT_EQ(h.left.value_or(QString()), way.storedLeft);
            // The writer follows the other's store in turn.
            EXPECT_EQ(writer.printer->currentText(), way.storedPrinter);
            EXPECT_EQ(writer.top->text(), way.storedTop);
            EXPECT_EQ(writer.left->text(), way.storedLeft);
            tavro::unloadAllForms();
        }
}

// From the customer list: "ﾀｯｸｼｰﾙ印刷" writes TEMP.DAT and opens the label window by name, which
// prints the listed customers with an address.
#include "customers/customer_fixture.h"
#include "customers/customerwindows.h"
#include "customers/frmjin001.h"
#include "mail/addresswindows.h"
#include "mail/ftack.h"
#include "mail_fixture.h"

#include <QComboBox>
#include <QPushButton>
#include <QTimer>

using namespace mail_test;

namespace {
class FromCustomerList : public MailTest {};
}  // namespace

TEST_F(FromCustomerList, ItsLabelButtonPrintsTheListedAddresses) {
    for (const auto& c : customers_test::kCustomers) customers_test::addCustomer(folder->db(), c);
    folder->db().execute(u("DELETE FROM 顧客マスター WHERE 顧客コード NOT IN (1, 2, 5)"));
    tavro::registerAddressPrintWindows();
    frmJin001 list;
    list.show();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(tavro::isLoaded<FTACK>());
        FTACK& w = tavro::form<FTACK>();
        shown = w.isVisible() && w.isModal();
        w.TextPRNNM->setEditText(QStringLiteral("PDF"));
        w.Command2->click();
        w.Command3->click();
    });
    list.Command11->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(tavro::isLoaded<FTACK>());
    const auto pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1u);
    // O'Brien商事 has no address and is not written; the others take the first two labels.
    EXPECT_FALSE(find(pages[0], u("O'Brien商事")));
    const Word* first = find(pages[0], u("山田太郎"));
    const Word* second = find(pages[0], u("（株）山本商会"));
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(first->x0, 37.8, 0.5);
    EXPECT_NEAR(second->x0, 37.8 + 86.4, 0.5);
    EXPECT_NEAR(second->y0, 49.4, 0.5);
}

#pragma once
// The rules that run while the user works in the customer boxes of the two consoles: the address
// found from the postal code, the billing party filled from the customer's own telephone, postal
// code and address (and the address also as the vehicle user's), telephone and postal-code
// layouts, and the birthday typed as an era year or a Gregorian year with its ages. None of them
// writes to the database. They run when the user leaves a box he changed: passing through the
// boxes of a customer brought in changes none of its values.
#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace tavro::consoles {

class CustomerPanel;

// The address of a seven-digit postal code (a "-" in it is ignored) from D_YUBIN: 県, 市 and
// 町村 joined; empty when the code is not there or the table cannot be read.
QString pf_GetYubinJyu(const QString& postalCode);

class CustomerFieldRules : public QObject {
public:
    // userAddress: the vehicle user's address box the customer's address is copied into; owner
    // is the form (parent of the messages).
    CustomerFieldRules(CustomerPanel* panel, QLineEdit* userAddress, QWidget* owner);

    // Enter in the second postal box: the address of the whole code goes into the first address
    // line when the code was changed or the line is empty, unless the line already begins with
    // it; a code that is not known leaves the line as it was.
    void postalEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void left(QWidget* box);
    void fillBillingPostal();
    void eraYearLeft();
    void yearLeft();
    void monthLeft();
    void dayLeft();
    CustomerPanel* m_panel;
    QLineEdit* m_userAddress;
    QWidget* m_owner;
};

// The vehicle's user as the console's customer changes to another, stored as `record`
// (recordSource("顧客", code)): the user's name and address take the new customer's, as values
// taken from that customer's record; where the new customer has none, a box that still holds what
// it took from the customer before is emptied, never left as another customer's. (A user the
// clerk typed is asked about before the customer is changed.)
void followCustomer(QLineEdit* userName, QLineEdit* userAddress, const QString& nameBefore, const QString& addressBefore,
                    const QString& name, const QString& address, const QString& record);
// The customer the user's boxes were taken from was stored anew: the boxes that still hold what
// they took from it show its name and address as stored now.
void followStoredCustomer(QLineEdit* userName, QLineEdit* userAddress, const QString& record, const QString& name,
                          const QString& address);

}  // namespace tavro::consoles

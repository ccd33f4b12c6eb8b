#pragma once
// frm車検該当一覧: the vehicles whose inspection expires within a date window, with the owner,
// the vehicle and the statutory costs of the coming inspection; the checked rows go to the
// postcard and label printers, the postcard back side and the A4 ledger.
#include "mail/duelist.h"

namespace tavro {
class PrinterObject;
}

class frm車検該当一覧 : public tavro::mail::DueList {
public:
    // Grid columns.
    enum Col {
        kCheck = 0, kExpiry = 1, kName = 2, kPostal = 3, kAddress = 4, kPhone = 5, kCar = 6, kGrade = 7,
        kPlate = 8, kFirstReg = 9, kRegDate = 10, kExpYear = 11, kExpMonth = 12, kExpDay = 13,
        kJibai = 14, kJyuryou = 15, kStamp = 16, kAgency = 17, kTotal = 18, kName2 = 22, kAddress2 = 23,
        kCols = 24
    };
    // The fee pair when M_諸費 has no row (or no second row, for the stamp fee).
    static constexpr qint32 kDefaultAgencyFee = 5250;
    static constexpr qint32 kDefaultStampFee = 1400;

    explicit frm車検該当一覧(QWidget* parent = nullptr);

    void Command5_Click() override;
    void Command8_Click() override { ps_LedgerPrint(); }

    void ps_車検GridInit();
    int pf_車検Search();
    void ps_LedgerPrint();

    QList<tavro::ListedRows::Row> rowsStoredNow(const tavro::NamedKeys& named) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    // The cars due in the period searched (and only those of `only`, a condition on their ID),
    // each as its row.
    QList<tavro::ListedRows::Row> readDue(const QString& only, const QVariantList& onlyBinds);
    qint32 m_from = 0, m_to = 0;  // the period of the search the list shows
};

namespace tavro::mail {
// The inspection-due ledger of the checked rows of grid on the printer (A4 landscape), with the
// period texts as the date boxes show them; returns the number of pages.
int printInspectionLedger(PrinterObject& prn, const Grid& grid, const QString& fromText, const QString& toText);
}  // namespace tavro::mail

#pragma once
// frm任意保険該当一覧: the optional-insurance contracts whose period ends within a date window,
// with customer, vehicle and terms; the checked rows go to the postcard and label printers and
// the postcard back side, the whole list to the list print editor.
#include "mail/duelist.h"

class frm任意保険該当一覧 : public tavro::mail::DueList {
public:
    enum Col {
        kCheck = 0, kEnd = 1, kName = 2, kPostal = 3, kAddress = 4, kAddress2 = 5, kPhone = 6, kCar = 7, kPlate = 8,
        kFirstReg = 9, kExpiry = 10, kTaijin = 11, kTaibutsu = 12, kTojo = 13, kKubun = 14, kKind = 15,
        kPremium = 16, kAge = 17, kChild = 18, kLimited = 19, kKana = 20, kId = 21, kName2 = 22, kCols = 23
    };

    explicit frm任意保険該当一覧(QWidget* parent = nullptr);

    QPushButton* Command9 = nullptr;  // キャンセル

    void Command5_Click() override;
    void Command8_Click() override;
    void Command9_Click() { close(); }

    void ps_保険GridInit();
    int pf_保険Search();
    QList<tavro::ListedRows::Row> rowsStoredNow(const tavro::NamedKeys& named) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    // The contracts due in the period searched (and only those of `only`), each as its row.
    QList<tavro::ListedRows::Row> readDue(const QString& only, const QVariantList& onlyBinds);
    QString m_from, m_to;  // the period of the search the list shows
};

#pragma once
// The own-shop dialog: the shop's name, address, tax rate, office and bank account.
#include "platform/rowsandfile.h"
#include "shell/postalcode.h"

#include <QDialog>

class QLineEdit;
class QComboBox;
class QPushButton;

namespace tavro {
class KeyChain;
}

class frmUser : public QDialog {
public:
    explicit frmUser(QWidget* parent = nullptr);

    QLineEdit* JitenMei;
    QLineEdit* Daihyo;
    QLineEdit* Mail;
    QLineEdit* Add1;
    QLineEdit* Add2;
    QLineEdit* Tel;
    QLineEdit* Fax;
    QComboBox* Rikuun;
    QLineEdit* TextZei;
    QLineEdit* Bank;
    QLineEdit* SitenMei;
    QComboBox* Kouza;
    QLineEdit* Num;
    QLineEdit* KouzaMei;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    void cmdOK_Click();

    // The tax box as a percent: half- or full-width digits with at most one decimal point,
    // from 0 to 100. False for an empty or malformed box.
    static bool parseTaxRate(const QString& text, double& percent);

    // USER.DAT and the two tables the dialog stores with it, as one (see rowsandfile.h); start-up
    // finishes a store of them that the program left half way.
    static tavro::RowsAndFile storedTogether();

    // Closing the dialog (OK, Cancel, close box) unloads it: the next opening loads afresh.
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    // The close box, Esc and the frame's closing: settings typed and not stored are given up only
    // on Yes; ｷｬﾝｾﾙ gives them up by its name.
    void reject() override;

private:
    void Form_Load();
    void ps_SettingToForm();
    // rateTyped: the tax box no longer shows the rate it was loaded with; only then does its
    // rate replace the four stored rates (each of which may differ).
    void ps_FormToSetting(double rate, bool rateTyped);
    // Stores the two tables and USER.DAT as one; false (the clerk told what was not stored) when
    // any part could not be.
    bool ps_SaveSetting(double rate, bool rateTyped);
    bool m_loaded = false;
    QStringList m_shown;  // what the boxes showed as loaded
    QString m_shownRate;  // the tax box as loaded
    // The postal code as stored: OK has refused one that is not whole.
    QString mailToStore() const;
    tavro::postal::ShownCode m_mail;  // the stored postal code and the postal box as loaded
    tavro::KeyChain* m_chain = nullptr;
};

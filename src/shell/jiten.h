#pragma once
// The older own-shop window (自店名称の設定) and the support-information window.
#include "shell/postalcode.h"

#include <QDialog>

class QLineEdit;
class QComboBox;
class QPushButton;
class QLabel;

namespace tavro {
class KeyChain;
}

class Jiten : public QDialog {
public:
    explicit Jiten(QWidget* parent = nullptr);

    QLineEdit* txt自店名;
    QLineEdit* txt代表者名;
    QLineEdit* txt郵便番号;
    QLineEdit* txt住所1;
    QLineEdit* txt住所2;
    QLineEdit* txt電話番号;
    QLineEdit* txtFAX番号;
    QComboBox* cmb取引銀行;
    QLineEdit* txt銀行支店名;
    QComboBox* cmb口座種類;
    QLineEdit* txt口座番号;
    QLineEdit* txt口座名義;
    QComboBox* cmb陸運支局;
    QPushButton* cmd登録;
    QPushButton* cmd戻る;

    void cmd登録_Click();

protected:
    void showEvent(QShowEvent* e) override;
    // 戻る, the close box, Esc and the frame's closing: details typed and not stored are given up
    // only on Yes.
    void reject() override;

private:
    void Form_Load();
    tavro::KeyChain* m_chain = nullptr;
    bool m_loaded = false;
    QStringList m_shown;  // what the boxes showed as loaded
    tavro::postal::ShownCode m_postal;  // the stored postal code and the postal box as loaded
};

class frmサポート : public QDialog {
public:
    explicit frmサポート(QWidget* parent = nullptr);
    QPushButton* OKButton;
};

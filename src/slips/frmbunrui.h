#pragma once
// frmBunrui: the parts classifications in a grid (No, name, code as stored), with the grid row
// commands. "登録" stores the rows with a name under the code each row was read with; a row added
// here takes the next code not yet used, so a save never renumbers the classifications (their
// items stay filed under their codes). Two rows with one code are refused with a message and the
// stored list stays. No command of the program opens it.
#include "slips/rowcommands.h"

#include <QDialog>
#include <QPushButton>

#include <array>

class frmBunrui : public QDialog {
public:
    explicit frmBunrui(QWidget* parent = nullptr);

    tavro::slips::NumberedGrid* vsFGrid = nullptr;
    std::array<QPushButton*, 6> Command7{};  // 挿入, 削除, 切り取り, コピー, 貼りつけ, 追加
    QPushButton* Command2 = nullptr;         // 登録
    QPushButton* Command1 = nullptr;         // 終了

    void ps_BunruiGet();
    void Command7_Click(int index);
    // Stores the grid; false (with a message) when nothing was stored.
    bool Command2_Click();
    // 終了: rows typed and not stored are given up only when the clerk says so.
    void Command1_Click();
    // Whether the grid holds typing not stored: rows that differ from those read or stored.
    bool holdsTyping() const;
    // Esc and the close box end the window as 終了 does.
    void reject() override;

private:
    QList<QStringList> rows() const;
    QList<QStringList> m_storedRows;  // rows() as read or stored
};

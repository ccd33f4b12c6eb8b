#pragma once
// frmメンテ諸費: the eight statutory fee lists, one tab each, edited in place and each saved to
// its own file by its own "保存". Opened modeless from the toolbar. A list another window writes
// (the slip editor adds an amount) is followed while the window is open, what the clerk typed
// kept; "保存" writes the clerk's changes over the file as it is then, so a line stored since stays,
// and a line the clerk changed that was changed otherwise meanwhile is named first (No the default).
#include "slips/feelists.h"
#include "slips/rowcommands.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QTabWidget;

class frmメンテ諸費 : public QWidget {
public:
    explicit frmメンテ諸費(QWidget* parent = nullptr);

    QLabel* lblNM = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<tavro::slips::NumberedGrid*, tavro::slips::kFeeListCount> vsFGrid{};
    std::array<QPushButton*, tavro::slips::kFeeListCount> Command2{};  // 保存
    std::array<QPushButton*, 6> Command7{};  // 挿入, 削除, 切り取り, コピー, 貼りつけ, 追加
    QPushButton* Command1 = nullptr;         // 戻る

    // The list the editing buttons act on.
    int currentList() const { return m_current; }
    QString listPath(int index) const { return m_paths[size_t(index)]; }

    // Saves a list, each amount as typed, merged with the lines stored since the list was read; an
    // amount that is not one number is named and nothing is saved, and so is a line changed here
    // and otherwise elsewhere, unless the clerk says to write over it.
    void Command2_Click(int index);
    void Command7_Click(int index);
    // 戻る: lists typed and not saved are given up only when the clerk says so.
    void Command1_Click();
    // Whether a list holds typing not saved: rows that differ from those read or saved.
    bool holdsTyping(int index) const;

protected:
    // Closed by its close box as by "戻る": unloaded, nothing saved.
    void closeEvent(QCloseEvent* event) override;

private:
    void prepareGrid(tavro::slips::NumberedGrid& grid);
    void readList(int index);
    // The list as stored now, merged into what the grid holds (the clerk's typing kept).
    void followList(int index);
    void showEntries(int index, const QList<tavro::slips::FeeEntry>& entries);
    QList<tavro::slips::FeeEntry> gridEntries(int index) const;
    QList<QStringList> rows(int index) const;

    int m_current = 0;
    std::array<QString, tavro::slips::kFeeListCount> m_paths;
    std::array<QList<QStringList>, tavro::slips::kFeeListCount> m_savedRows;  // rows() as read or saved
    std::array<QList<tavro::slips::FeeEntry>, tavro::slips::kFeeListCount> m_read;  // the file as read or saved
};

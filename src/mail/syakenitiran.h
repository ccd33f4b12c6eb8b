#pragma once
// SyakenItiran: the vehicles whose inspection expires between two dates, twelve lines at a
// time, and their owners' direct-mail labels printed through the report template Mail.rpt.
#include "mail/duelist.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLabel;
class QPushButton;
class QScrollBar;
class QLineEdit;

class SyakenItiran : public QDialog {
public:
    static constexpr int kLines = 12;

    explicit SyakenItiran(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    tavro::mail::DueDateBox* SDate = nullptr;
    QLabel* Label2 = nullptr;
    tavro::mail::DueDateBox* EDate = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Kensu = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Manryo[kLines] = {};
    QLabel* Kokyaku[kLines] = {};
    QLabel* Add[kLines] = {};
    QLabel* Toroku[kLines] = {};
    QLineEdit* Syaken[kLines] = {};
    QScrollBar* Vs = nullptr;
    QPushButton* Command1 = nullptr;  // 戻る
    QPushButton* Command2 = nullptr;  // 再検索
    QPushButton* DM = nullptr;        // ＤＭ

    // The search (the focus leaving EDate).
    void EDate_LostFocus();
    void Vs_Change();
    void Command2_Click();
    void DM_Click();
    int count() const { return static_cast<int>(m_found.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }

private:
    struct Found {
        qint32 expiry = 0;
        QString name, address, plate;
        qint32 date = 0;
    };
    void clearLines();
    void showLines();
    void scrollBy(int step);

    std::vector<Found> m_found;
    QString m_reportFile;
};

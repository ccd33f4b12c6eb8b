#pragma once
// The classification editors: KotinBunrui edits the labour classifications, BuhinBunrui the parts
// classifications, each as a scrolling list of ten code and name rows over the whole list held
// in memory. "登録" stores the list (entries with a code above 0 and a name), "戻る" leaves it as
// stored; either button closes the window with result 1, after which its opener shows the master
// editor again. A failed save (two entries with one code, a database error) is reported and the
// window stays open with the stored rows unchanged. Leaving over rows typed and not stored (戻る,
// Esc, the close box) asks first; No keeps them.
#include "slips/shopmaster.h"

#include <QDialog>
#include <QList>
#include <QVariant>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tavro {
class NumberEdit;
class ScrollEntryList;
}  // namespace tavro

class BunruiEditor : public QDialog {
public:
    static constexpr int Rows = 10;

    std::array<tavro::NumberEdit*, Rows> BunruiCode{};
    std::array<QLineEdit*, Rows> BunruiMei{};
    QScrollBar* Vs = nullptr;
    QPushButton* Command2 = nullptr;  // 登録
    QPushButton* Command1 = nullptr;  // 戻る
    QLabel* Label1 = nullptr;

    // The entry list.
    tavro::ScrollEntryList& list() { return *m_list; }
    // Reads the classifications into the list and shows them from the first.
    void ps_BunruiLoad();
    void ps_BunruiShow();
    void ps_BunruiClear();
    void Command2_Click();
    void Command1_Click();
    void reject() override;

protected:
    BunruiEditor(tavro::shopmaster::Kind kind, const QString& caption, std::function<void()> unloadSelf,
                 QWidget* parent);

private:
    // Whether the list holds rows other than those stored (the box being typed in taken first).
    bool holdsTyping();
    bool mayLeave();

    tavro::shopmaster::Kind m_kind;
    std::function<void()> m_unload;
    tavro::ScrollEntryList* m_list = nullptr;
    QList<QVariantList> m_stored;  // the rows as read
};

// "工賃分類マスターの設定".
class KotinBunrui : public BunruiEditor {
public:
    explicit KotinBunrui(QWidget* parent = nullptr);
};

// "部品分類の設定".
class BuhinBunrui : public BunruiEditor {
public:
    explicit BuhinBunrui(QWidget* parent = nullptr);
};

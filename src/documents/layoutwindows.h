#pragma once
// The layout-driven print windows: each embeds the layout editor with its document's settings.
//   frmPrnHAGAKI裏       postcard back sides of a due list's ticked rows (HAGAKIPRN2.mdb, Temp.vsg)
//   frmPrnA4SET          A4 landscape inspection copy, first generation (SYAKENPRN97.mdb, Syaken.vsg)
//   frm軽印刷選択          light-vehicle chooser: certificate copy or application
//   frm軽車検              light-vehicle certificate copy on JIS B5 (SyakenPrnKei97.mdb, Syaken.vsg)
//   frm軽車検申請管理        light-vehicle inspection application (KeiSinsei97.mdb, Syaken.vsg)
// A window whose layout file or hand-off file cannot be read says so and does not open.
#include <QDialog>
#include <QString>

#include <array>
#include <memory>

#include "documents/layouteditor.h"
#include "platform/formregistry.h"
#include "shell/windowregistry.h"

namespace tavro {
class ChangeWatch;
}

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The common shape: a window around one layout editor.
class LayoutWindowBase : public QDialog {
public:
    LayoutWindowBase(const tavro::layout::LayoutDocument& document, const QString& name,
                     const QString& caption);
    tavro::layout::LayoutEditor* editor = nullptr;
    // Opens the files and shows the first layout; false (after its message) when it cannot.
    virtual bool Form_Load();
    // Asked for again while open: reads the hand-off file its opener has just written (false,
    // after its message, when it cannot).
    bool reloadHandOff() { return editor->reloadHandOff(); }
    // Set by the opener: takes the window out of the registry once it has closed.
    std::function<void()> onClosed;

protected:
    // However the window is left ("戻る", the close box, Esc), the files are closed.
    void done(int result) override;
    // "戻る", the close box, Esc and the frame's closing: items not saved, and entries typed in the
    // window around the editor and not printed, are given up only on Yes.
    void reject() override;
    virtual void Form_Unload();
    // The window's own entry boxes around the editor (under root): the clerk's typing there is
    // asked about as the window closes. settleEntries: what they show now is no typing.
    void watchEntries(QWidget* root);
    void settleEntries();
    // An entry box that shows a value of the hand-off follows it where the clerk has not typed there.
    void followEntry(QLineEdit* box, const QString& value);

private:
    tavro::ChangeWatch* m_entries = nullptr;
};

class frmPrnHAGAKI裏 : public LayoutWindowBase {
public:
    frmPrnHAGAKI裏();
    static tavro::layout::LayoutDocument document();
};

class frmPrnA4SET : public LayoutWindowBase {
public:
    frmPrnA4SET();
    static tavro::layout::LayoutDocument document();
};

class frm軽車検 : public LayoutWindowBase {
public:
    frm軽車検();
    static tavro::layout::LayoutDocument document();
};

class frm軽車検申請管理 : public LayoutWindowBase {
public:
    frm軽車検申請管理();
    ~frm軽車検申請管理() override;
    static tavro::layout::LayoutDocument document();
    bool Form_Load() override;

    // Entry fields (Text2(0) 旧車両番号 … Text2(13) 使用の本拠地), the engine cycle and the date.
    std::array<QLineEdit*, 14> Text2{};
    std::array<QRadioButton*, 3> opSai{};
    std::array<QLineEdit*, 3> txt作成日{};
    QLabel* lblEra = nullptr;
    // The in-memory column of 使用の本拠地.
    static constexpr int kHonkyoCol = 112;

    // Writes the entry fields into row 1 of FGrid and redraws the preview.
    void ps_EntryApply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class frm軽印刷選択 : public QDialog {
public:
    frm軽印刷選択();
    std::array<QPushButton*, 3> Command1{};
    void Command1_Click(int index);
};

namespace tavro::layout {
// The one instance of a document window, loaded: created and loaded on first use (a window that
// cannot load is unloaded again: nullptr), taken out of the registry once it has closed.
template <class T>
T* loadedWindow() {
    if (isLoaded<T>()) return &form<T>();
    T& w = form<T>();
    if (!w.Form_Load()) {
        unload<T>();
        return nullptr;
    }
    w.onClosed = [] { unload<T>(); };
    return &w;
}
// The one instance of a document window by name, loaded as by loadedWindow.
template <class T>
WindowEntry loadedEntry() {
    WindowEntry e = formEntry<T>();
    e.instance = []() -> QWidget* { return loadedWindow<T>(); };
    return e;
}
// A modeless document window for its opener, which has just written the hand-off file: loaded
// as by loadedWindow, or, when it is already open, with that file read again (a window whose
// file cannot be read closes: nullptr).
template <class T>
HandOffWays<T> handOffWays() {
    HandOffWays<T> ways;
    ways.make = [] { return loadedWindow<T>(); };
    ways.reread = [](T& w) -> T* {
        if (w.reloadHandOff()) return &w;
        w.close();
        return nullptr;
    };
    return ways;
}
// Creates, loads and shows a print window: modal (returns when it closes) or modeless. False
// when the window could not open.
template <class T>
bool showLayoutWindow(QWidget* owner, bool modal) {
    T* w = loadedWindow<T>();
    if (!w) return false;
    if (modal) {
        // Closing the window unloads it: the next opening reads its files afresh.
        showModal(w, owner);
    } else {
        w->show();
        w->raise();
    }
    return true;
}
// Registers the windows by name for the windows that open them.
void registerDocumentWindows();
}  // namespace tavro::layout

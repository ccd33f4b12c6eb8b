#pragma once
// The main window: a multiple-document frame with the toolbar that opens every window.
#include <QMainWindow>
#include <QString>
#include <functional>

class QMdiArea;
class QToolBar;
class QStatusBar;
class QLabel;
class QCloseEvent;
class QAction;
class QWidget;

class frmMDI : public QMainWindow {
public:
    frmMDI();
    ~frmMDI() override;

    QMdiArea* mdiArea = nullptr;
    QToolBar* TlbMain = nullptr;
    QStatusBar* StbMain = nullptr;
    QLabel* PnlHint = nullptr;
    QLabel* PnlStatus = nullptr;

    // Dispatches a toolbar entry by its key, as a click on it does.
    void TlbMain_ButtonClick(const QString& key);
    // The toolbar action of a key (separators have none).
    QAction* toolbarAction(const QString& key) const;

    // Shows a registered window: as the frame's working screen, modeless or modal.
    void showWindow(const QString& name, bool modal);
    // Name of the active working screen ("" when none).
    QString activeChildName() const;
    QWidget* activeChild() const;
    // Inner size of the working area in twips (children size themselves from it).
    int ScaleWidth() const;
    int ScaleHeight() const;

    bool pf_SaveWinPos();
    bool pf_LoadWinPos();

    // What ends the process after a confirmed close (tests replace it).
    std::function<void()> endProcess;

    // The desktop's session ends (log-out, shut-down, SIGTERM or SIGHUP): the shut-down step
    // runs without its question, so the placement is saved.
    void sessionEnd();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    void watchSessionEnd();
    // Every window the frame shows closed with its own close handling (a window holding typing
    // not stored asks first): those in front, then the working screens. False when one stays.
    bool closeWindows();
    bool m_loaded = false;
    bool m_sessionEnding = false;
};

// Places a working screen at the top left of the frame's working area, as large as the area less
// the given twips (its MDI frame when it has one). False when there is no area to measure: the
// caller then sizes the screen itself.
bool placeWorkingScreen(QWidget* screen, int lessWidthTwips, int lessHeightTwips);

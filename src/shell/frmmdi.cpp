#include "shell/frmmdi.h"

#include "platform/appfolder.h"
#include "platform/msgbox.h"
#include "shell/inicontrol.h"
#include "shell/moduledebug.h"
#include "shell/moduletavro2.h"
#include "shell/windowregistry.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace tavro;

namespace {

// The desktop ends a session by asking the session manager's clients to save (log-out) or by
// sending SIGTERM/SIGHUP to what is still running (shut-down, a Wayland log-out). The signal
// handler only writes a byte; the main window reads it in its event loop.
int g_sessionEndPipe[2] = {-1, -1};

void onSessionEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_sessionEndPipe[0], &byte, 1);
}

constexpr int kTwipsPerPixel = 15;

struct ToolEntry {
    const char* key;   // empty: a gap
    const char* glyph; // what the picture shows
    const char* tip;
    unsigned colour;
    bool separator;
};

// The 21 entries of the bar, in order.
const ToolEntry kEntries[] = {
    {"bSETTEI", "諸", "メンテナンス　各諸費設定", 0x5b7bd5, false},
    {"bJISYA", "自", "自社情報", 0x4a9a6a, false},
    {"bSETAI", "顧", "顧客新規登録", 0xd0703a, false},
    {"bSETAIITIRAN", "覧", "顧客データ一覧", 0xc25a8a, false},
    {"bNYUKIN", "入", "入金処理", 0x2f8f9d, false},
    {"bSYAYOTEI", "検", "車検該当予定一覧", 0x7a6ad0, false},
    {"bRIEKI", "利", "利益計算書", 0x3b8d3b, false},
    {"bKYAKUZAN", "残", "顧客別売上げ残", 0xb5832a, false},
    {"bHOKEN", "保", "任意保険登録", 0x2a6fb5, false},
    {"bHOKENGAITOU", "満", "任意保険満了該当者一覧検索", 0x8a4ab5, false},
    {"bJIBAI", "賠", "自賠責保険該当者一覧", 0xb54a4a, false},
    {"", "", "", 0, true},
    {"bDENPYOU", "伝", "伝票作成", 0xd05050, false},
    {"", "", "", 0, true},
    {"bKENSAKU", "", "検索", 0, true},
    {"bKOUTIN", "工", "工賃マスター編集", 0x5a7a9a, false},
    {"bBUHIN", "部", "部品マスター編集", 0x7a7a3a, false},
    {"bGAZOU", "画", "整備画像管理", 0x909090, false},
    {"bTENSUU", "点", "整備点数表編集", 0x909090, false},
    {"bEND", "終", "終了", 0x606060, false},
    {"bHelp", "？", "", 0x3a7ad0, false},
};

QIcon drawIcon(const QString& glyph, unsigned rgb) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromRgb(rgb));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

enum class How { Modeless, Modal, Nothing };

struct Dispatch {
    const char* key;
    const char* window;
    How how;
};

// Which window each key shows; keys with extra steps are handled before the table.
const Dispatch kDispatch[] = {
    {"bSETTEI", "frmメンテ諸費", How::Modeless},
    {"bJISYA", "frmUser", How::Modal},
    {"bNYUKIN", "Nyukin", How::Modal},
    {"bSYAYOTEI", "frm車検該当一覧", How::Modeless},
    {"bRIEKI", "frm粗利計算", How::Modal},
    {"bKYAKUZAN", "Toiawase", How::Modal},
    {"bKENSAKU", "Toiawase", How::Modal},
    {"bHOKEN", "frm任意保険顧客", How::Modal},
    {"bHOKENGAITOU", "frm任意保険該当一覧", How::Modal},
    {"bJIBAI", "frm任意保険該当一覧", How::Modal},
    {"bGAZOU", "", How::Nothing},
    {"bTENSUU", "", How::Nothing},
};

}  // namespace

frmMDI::frmMDI() {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(appTitle());
    // The frame asks its windows itself when it ends (and asks none when the session ends).
    closesOwnedWindowsItself(this);
    setGeometry(60 / kTwipsPerPixel, 255 / kTwipsPerPixel, 15195 / kTwipsPerPixel, 10980 / kTwipsPerPixel);
    endProcess = [] {
        pus_EndProcess();
        QCoreApplication::exit(0);
    };

    watchSessionEnd();

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(0xC0, 0xC0, 0xFF));  // &H00FFC0C0& is BGR
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);

    TlbMain = addToolBar(QStringLiteral("TlbMain"));
    TlbMain->setObjectName(QStringLiteral("TlbMain"));
    TlbMain->setMovable(false);
    TlbMain->setIconSize(QSize(32, 32));
    TlbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const auto& e : kEntries) {
        if (e.separator) {
            TlbMain->addSeparator();
            continue;
        }
        const QString key = QString::fromUtf8(e.key);
        QAction* a = TlbMain->addAction(drawIcon(QString::fromUtf8(e.glyph), e.colour), QString());
        a->setObjectName(key);
        a->setData(key);
        if (key == QLatin1String("bHelp")) {
            a->setText(QStringLiteral("ヘルプ"));
            if (auto* b = qobject_cast<QToolButton*>(TlbMain->widgetForAction(a)))
                b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            a->setToolTip(QString());
        } else {
            a->setText(QString::fromUtf8(e.tip));
            a->setToolTip(QString::fromUtf8(e.tip));
        }
        connect(a, &QAction::triggered, this, [this, key] { TlbMain_ButtonClick(key); });
    }

    StbMain = statusBar();
    StbMain->setObjectName(QStringLiteral("StbMain"));
    PnlHint = new QLabel(this);
    PnlHint->setObjectName(QStringLiteral("PnlHint"));
    PnlStatus = new QLabel(this);
    PnlStatus->setObjectName(QStringLiteral("PnlStatus"));
    StbMain->addWidget(PnlHint, 1);
    StbMain->addWidget(PnlStatus, 1);
}

QAction* frmMDI::toolbarAction(const QString& key) const {
    for (QAction* a : TlbMain->actions())
        if (a->data().toString() == key) return a;
    return nullptr;
}

void frmMDI::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
}

void frmMDI::Form_Load() { showWindow(QStringLiteral("frmJin001"), false); }

int frmMDI::ScaleWidth() const { return mdiArea->viewport()->width() * kTwipsPerPixel; }
int frmMDI::ScaleHeight() const { return mdiArea->viewport()->height() * kTwipsPerPixel; }

QWidget* frmMDI::activeChild() const {
    QMdiSubWindow* sub = mdiArea->activeSubWindow();
    if (!sub) {
        // Offscreen or while the frame is inactive there may be no active child: take the only one.
        const auto list = mdiArea->subWindowList();
        if (list.size() != 1) return nullptr;
        sub = list.first();
    }
    return sub->widget();
}

QString frmMDI::activeChildName() const {
    const QWidget* w = activeChild();
    return w ? w->objectName() : QString();
}

void frmMDI::showWindow(const QString& name, bool modal) {
    const WindowEntry* entry = findWindow(name);
    if (!entry || !entry->instance) return;  // not part of this build yet
    QWidget* w = entry->instance();
    if (!w) return;
    if (modal) {
        showModal(w, this);
        return;
    }
    if (entry->mdiChild) {
        QMdiSubWindow* sub = nullptr;
        for (QMdiSubWindow* s : mdiArea->subWindowList())
            if (s->widget() == w) sub = s;
        if (!sub) {
            sub = mdiArea->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            // Held as a plain object: when the frame is closed it deletes the screen from its own
            // destructor, and by then it is no longer a sub-window.
            QPointer<QObject> guard(sub);
            // Unloading the screen takes its frame with it.
            connect(w, &QObject::destroyed, mdiArea, [guard] {
                if (guard) guard->deleteLater();
            });
        }
        sub->show();
        w->show();
        mdiArea->setActiveSubWindow(sub);
        return;
    }
    if (!w->parentWidget()) w->setParent(this, w->windowFlags() | Qt::Window);
    w->show();
    w->raise();
    w->activateWindow();
}

void frmMDI::TlbMain_ButtonClick(const QString& key) {
    const QString active = activeChildName();
    const QString list = QStringLiteral("frmJin001");
    const QString console = QStringLiteral("frm整備顧客");
    // The active screen unloaded: gone at once, as an unloaded window is, so that its unloading
    // (the customer and vehicle it made current given up) is done before the next window loads.
    // It gives way as its close box closes it: one that holds typing asks first, and stays on No.
    auto unloadNamed = [this](const QString& name) {
        const WindowEntry* e = findWindow(name);
        if (!e || !e->unload) return true;
        QPointer<QWidget> screen = activeChild();
        if (screen) {
            QCloseEvent closing;
            QCoreApplication::sendEvent(screen, &closing);
            if (!closing.isAccepted()) return false;
        }
        e->unload();
        if (screen) QCoreApplication::sendPostedEvents(screen, QEvent::DeferredDelete);
        return true;
    };
    // A window this build does not have yet: its key leaves the working screen as it is.
    auto missing = [](const QString& name) {
        const WindowEntry* e = findWindow(name);
        return !e || !e->instance;
    };

    if (key == QLatin1String("bSETAI")) {
        if (active == console || missing(console)) return;
        if (active == list && !unloadNamed(list)) return;
        showWindow(console, false);
        return;
    }
    if (key == QLatin1String("bSETAIITIRAN")) {
        if (active == list || missing(list)) return;
        if (active == console && !unloadNamed(console)) return;
        showWindow(list, false);
        return;
    }
    if (key == QLatin1String("bDENPYOU")) {
        if (missing(QStringLiteral("frm整備伝票"))) return;
        if (active == list && !unloadNamed(list)) return;
        if (active == console && !unloadNamed(console)) return;
        showWindow(QStringLiteral("frm整備伝票"), true);
        return;
    }
    if (key == QLatin1String("bKOUTIN") || key == QLatin1String("bBUHIN")) {
        const QString name = key == QLatin1String("bKOUTIN") ? QStringLiteral("frm工賃参照")
                                                             : QStringLiteral("frm部品参照");
        const WindowEntry* e = findWindow(name);
        if (!e) return;
        if (e->set) e->set(QStringLiteral("fMode"), 1);
        showWindow(name, true);
        return;
    }
    if (key == QLatin1String("bEND")) {
        close();
        return;
    }
    if (key == QLatin1String("bHelp")) {
        // The help is a page of our own in the program folder, opened by the desktop's viewer.
        const QString path = appFile(QString::fromUtf8(files::Help));
        if (!path.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    for (const auto& d : kDispatch) {
        if (key != QLatin1String(d.key)) continue;
        if (d.how == How::Nothing) return;
        showWindow(QString::fromUtf8(d.window), d.how == How::Modal);
        return;
    }
}

bool frmMDI::closeWindows() {
    auto ownedHere = [this](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (p == this) return true;
        return false;
    };
    // Each window holding typing asks in turn; one whose question was answered No stays, and so
    // does the window that opened it (a window closes the windows it owns first).
    QList<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && ownedHere(w)) windows << w;
    bool kept = !closeEach(windows);
    mdiArea->closeAllSubWindows();
    for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub->isVisible()) kept = true;
    return !kept;
}

void frmMDI::closeEvent(QCloseEvent* e) {
    // When the desktop ends the session nobody is there to answer: no question, and the windows
    // go with the frame.
    if (m_sessionEnding) {
        mdiArea->closeAllSubWindows();
    } else if (!closeWindows() || puf_MsgBox(true, QStringLiteral("終了します。\r\nよろしいですか？"), 36) == vbNo) {
        // A window kept its typing, or the clerk does not end: the frame stays.
        e->ignore();
        return;
    }
    pf_SaveWinPos();
    e->accept();
    if (endProcess) endProcess();
}

void frmMDI::sessionEnd() {
    if (m_sessionEnding) return;
    m_sessionEnding = true;
    close();
}

void frmMDI::watchSessionEnd() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { sessionEnd(); });
    if (g_sessionEndPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_sessionEndPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_sessionEndPipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_sessionEndPipe[1], &byte, 1);
        sessionEnd();
    });
    struct sigaction sa {};
    sa.sa_handler = onSessionEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

frmMDI::~frmMDI() {
    // Without the window the signals end the process as they always do.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
}

bool frmMDI::pf_SaveWinPos() {
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const QString section = QStringLiteral("Setting");
    if (state == 0) {
        const QRect g = geometry();
        // A failed write has shown its message: stop there rather than repeat it.
        const std::pair<const char*, int> keys[] = {{"WinLeft", g.x()}, {"WinTop", g.y()},
                                                    {"WinWidth", g.width()}, {"WinHeight", g.height()}};
        for (const auto& [key, pixels] : keys)
            if (!puf_SetIni(section, QString::fromUtf8(key), QString::number(pixels * kTwipsPerPixel))) return false;
    }
    return puf_SetIni(section, QStringLiteral("WinState"), QString::number(state));
}

bool frmMDI::pf_LoadWinPos() {
    struct Key { const char* name; const char* def; };
    const Key keys[] = {{"WinLeft", "160"}, {"WinTop", "160"}, {"WinWidth", "6000"}, {"WinHeight", "6000"},
                        {"WinState", "0"}};
    int values[5] = {};
    for (int i = 0; i < 5; ++i) {
        QString v;
        if (!puf_GetIni(QStringLiteral("Setting"), QString::fromUtf8(keys[i].name), QString::fromUtf8(keys[i].def), v) ||
            v.isEmpty())
            v = QString::fromUtf8(keys[i].def);
        bool ok = false;
        const int n = v.trimmed().toInt(&ok);
        if (!ok || n < -32768 || n > 32767) {
            if (i == 4) setGeometry(values[0] / kTwipsPerPixel, values[1] / kTwipsPerPixel,
                                    values[2] / kTwipsPerPixel, values[3] / kTwipsPerPixel);
            return false;
        }
        values[i] = n;
    }
    setGeometry(values[0] / kTwipsPerPixel, values[1] / kTwipsPerPixel, values[2] / kTwipsPerPixel,
                values[3] / kTwipsPerPixel);
    if (values[4] == 2) showMaximized();
    return true;
}

bool placeWorkingScreen(QWidget* screen, int lessWidthTwips, int lessHeightTwips) {
    constexpr int kTwips = 15;  // twips per pixel
    auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    int scaleWidth = 0, scaleHeight = 0;
    if (frmMDI* frame = mainWindow()) {
        scaleWidth = frame->ScaleWidth();
        scaleHeight = frame->ScaleHeight();
    } else if (sub && sub->mdiArea()) {
        scaleWidth = sub->mdiArea()->viewport()->width() * kTwips;
        scaleHeight = sub->mdiArea()->viewport()->height() * kTwips;
    }
    const int w = (scaleWidth - lessWidthTwips) / kTwips, h = (scaleHeight - lessHeightTwips) / kTwips;
    if (w <= 0 || h <= 0) return false;
    // A frame smaller than the screen needs never squeezes its boxes over one another: the screen
    // keeps its minimum size and the working area scrolls.
    QWidget* target = sub ? static_cast<QWidget*>(sub) : screen;
    const QSize least = target->minimumSizeHint().expandedTo(target->minimumSize());
    target->setGeometry(0, 0, std::max(w, least.width()), std::max(h, least.height()));
    return true;
}

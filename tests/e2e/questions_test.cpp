// Every question the program asks, and what Enter does to it. The questions come from the
// program: every registered window is opened on a small shop and every command it shows is
// pressed, once on the window as it opened and once with a text typed into each of its text boxes
// (each left by Enter),
// every question answered by Enter (its default button) and recorded with its buttons,
// and the files of the program folder (the database files with every table among them) compared
// before and after; a question the table has no row for fails. A question whose Yes does more than
// the command pressed asked for (deletes, gives up typing, moves a record to another customer,
// stores a record nobody asked to store, writes over another record or file than the one shown or
// chosen) has the answer that changes nothing as its default, and Enter changes no file. A question
// that confirms the very command pressed (a store, a print, closing), adds a new name to a list or
// opens something keeps its default.
//
// The table also holds the questions the sweep cannot reach from a window just opened (they need a
// record of another customer shown, a file already there, typing): their defaults are tested where
// the command is (tests/consoles, tests/shell, tests/mail, tests/common, tests/customers).
#include "customers/webmap.h"
#include "platform/msgbox.h"
#include "print/commondialog.h"
#include "print/printer.h"
#include "program_start.h"
#include "shell/windowregistry.h"
#include "support/openings.h"
#include "support/typing.h"
#include "support/windowboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

using e2e_test::settle;
using tavro::vbCancel;
using tavro::vbNo;
using tavro::vbOK;
using tavro::vbYes;

// What a question's Yes (or OK) does.
enum class Kind {
    // Enter changes nothing: the default is the answer that does none of it.
    Deletes,        // deletes a record
    GivesUpTyping,  // gives up what was typed and not stored
    Moves,          // moves a record to another customer
    StoresUnasked,  // stores a record on a command that is no store
    WritesOver,     // writes over another record or file than the one shown or chosen
    ReplacesTyping, // writes stored values over what the clerk typed
    // Keeps its default.
    ConfirmsStore,  // the store pressed
    ConfirmsPrint,  // the print pressed
    ConfirmsClose,  // closing pressed, with nothing to give up
    AddsName,       // a new name to a list
    AfterStore,     // what follows a store done
    Opens,          // opens a window or a file, writes nothing
};
const char* kindName(Kind k) {
    const char* names[] = {"deletes", "gives up typing", "moves a record", "stores unasked", "writes over another",
                           "replaces typing", "confirms the store pressed", "confirms the print pressed",
                           "confirms closing", "adds a name to a list", "after a store", "opens"};
    return names[int(k)];
}
bool changesNothingByEnter(Kind k) { return k <= Kind::ReplacesTyping; }

// One question: the windows it is asked in ("" any), how its prompt reads, what Yes does and the
// answer Enter gives.
struct Question {
    const char* window;
    const char* prompt;  // a pattern, matched from the prompt's start
    Kind kind;
    int enter;
};

const Question kQuestions[] = {
    // Enter changes nothing.
    {"", "この車両は顧客コード\\d+「.*」の車両として登録されています。", Kind::Moves, vbNo},
    {"frm整備顧客", "顧客が未登録です。登録しますか？", Kind::StoresUnasked, vbNo},
    {"frm整備顧客", "車両が未登録です。登録しますか？", Kind::StoresUnasked, vbNo},
    {"", "伝票番号 \\d+ は他のお客様の伝票として登録されています。", Kind::WritesOver, vbNo},
    {"", ".* は既に存在します。\\r\\n上書きしますか？", Kind::WritesOver, vbNo},
    {"", ".*は既に登録されています。\\r?\\n新規に登録しますか？", Kind::ReplacesTyping, vbCancel},
    {"", "マスターデータのメーカー名が違いますが", Kind::ReplacesTyping, vbNo},
    {"", "表の表示を変更します。", Kind::GivesUpTyping, vbNo},
    {"", "新規登録に変更します。", Kind::GivesUpTyping, vbNo},
    {"", "データが変更されていますが、終了しますか？", Kind::GivesUpTyping, vbNo},
    {"", ".*に[^、。]*していない入力があります。\\r\\n入力を破棄して", Kind::GivesUpTyping, vbNo},
    {"", "車輌を削除しますか？", Kind::Deletes, vbNo},
    {"", "伝票を削除しますか？", Kind::Deletes, vbNo},
    {"", "この行を削除しますか？", Kind::Deletes, vbNo},
    {"", "顧客と顧客保有車輌全部を削除しますか？", Kind::Deletes, vbNo},
    {"", "書式を削除しますか？", Kind::Deletes, vbNo},
    {"", "削除された.*の復帰はできません。", Kind::Deletes, vbCancel},
    {"", "注意！\\r?\\nデータ削除した場合完全になくなります。", Kind::Deletes, vbNo},
    // Keeps its default.
    {"", "登録しますか？", Kind::ConfirmsStore, vbYes},
    {"frm顧客のみ", "顧客が未登録です。登録しますか？", Kind::ConfirmsStore, vbYes},
    {"", "車輌番号が無いですが、データとして登録しますか？", Kind::ConfirmsStore, vbNo},
    {"", "現在の書式設定を上書き保存します。", Kind::ConfirmsStore, vbOK},
    {"", ".*ＯＫで印刷を開始します。$", Kind::ConfirmsPrint, vbOK},
    {"", "(.*　)?印刷しますか？$", Kind::ConfirmsPrint, vbYes},
    {"", "終了しますか？$", Kind::ConfirmsClose, vbYes},
    {"", "終了します。\\r\\nよろしいですか？", Kind::ConfirmsClose, vbYes},
    {"", ".* を追加しますか？$", Kind::AddsName, vbYes},
    {"", ".*はリストに有りません。\\r\\n新規に登録しますか？", Kind::AddsName, vbYes},
    {"", "リストに登録しますか？", Kind::AddsName, vbYes},
    {"", "データ登録しました。\\r\\n続けて新規に伝票を作成しますか？", Kind::AfterStore, vbYes},
    {"", "転記する行が選択されていません！", Kind::Opens, vbOK},
    {"", "プリンターが設定されていないため、PDFファイルに出力しました。", Kind::Opens, vbYes},
};

const Question* questionFor(const QString& window, const QString& prompt) {
    for (const Question& q : kQuestions) {
        if (*q.window && u(q.window) != window) continue;
        const QRegularExpression re(QStringLiteral("\\A(?:%1)").arg(u(q.prompt)), QRegularExpression::DotMatchesEverythingOption);
        if (re.match(prompt).hasMatch()) return &q;
    }
    return nullptr;
}

// The program folder's files as a write leaves its mark: size and time of the last change, to the
// nanosecond.
std::map<QString, std::pair<qint64, qint64>> filesOf(const QString& folder) {
    std::map<QString, std::pair<qint64, qint64>> out;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            out[path.mid(folder.size() + 1)] = {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    return out;
}

QStringList changedFiles(const std::map<QString, std::pair<qint64, qint64>>& before,
                         const std::map<QString, std::pair<qint64, qint64>>& after) {
    QStringList out;
    for (const auto& [file, state] : after) {
        const auto b = before.find(file);
        if (b == before.end() || b->second != state) out << file;
    }
    for (const auto& [file, state] : before)
        if (!after.count(file)) out << file + u("（消えた）");
    return out;
}

// The dialogs of the printing layer, cancelled.
class NoDialogs : public tavro::PrintDialogs {
public:
    bool printerSetup(QPrinter&, int, QWidget*) override { return false; }
    bool chooseFont(QFont&, int, QWidget*) override { return false; }
};

class Questions : public e2e_test::ProgramStarted {
protected:
    void fill() override { ASSERT_NO_FATAL_FAILURE(e2e_test::fillSmallShop(folder->db())); }
    void seed() override {
        ASSERT_NO_FATAL_FAILURE(tavro::test::writeOpenersHandOffs(*folder));
        tavro::printer().usePdf(folder->file(u("out.pdf")));
        tavro::setPrintDialogs(std::make_unique<NoDialogs>());
        tavro::customers::setUrlOpener([](const QUrl&) { return true; });
        tavro::setPdfViewer([](const QString&) { return true; });
    }
    void TearDown() override {
        tavro::setPrintDialogs({});
        tavro::customers::setUrlOpener({});
        tavro::setPdfViewer({});
        ProgramStarted::TearDown();
    }
};

// The text boxes the clerk can type into now.
QList<QLineEdit*> textBoxes(QWidget* window) {
    QList<QLineEdit*> out;
    for (QWidget* box : tavro::test::boxesOfKind(window, {tavro::BoxKind::Text}))
        if (auto* line = qobject_cast<QLineEdit*>(box); line && line->isVisible() && line->isEnabled()) out << line;
    return out;
}

// A command as the clerk reads it, with the window it is in.
QString commandKey(const QString& window, const QAbstractButton* b) {
    return window + u'/' + tavro::test::commandName(b);
}

}  // namespace

TEST_F(Questions, EveryQuestionWhoseYesDoesMoreDefaultsToTheAnswerThatChangesNothing) {
    const int kAnswers = 12;  // more than any command asks
    QStringList asked, missing;
    std::set<QString> seen;  // prompt + window, each listed once
    int presses = 0;
    for (const bool typed : {false, true})
    for (const QString& name : tavro::registeredWindowNames()) {
        const tavro::WindowEntry* e = tavro::findWindow(name);
        if (!e || !e->instance) continue;
        SCOPED_TRACE(name.toStdString() + (typed ? ", a text typed" : ", as opened"));
        // The window afresh, then the watch under which the windows its commands open stand in for
        // themselves: told of the window before its closer first looks, so that it leaves it open.
        std::unique_ptr<tavro::test::OpeningWatch> watch;
        std::unique_ptr<tavro::test::OpenedWindow> window;
        auto reopen = [&] {
            watch.reset();
            window.reset();
            window = std::make_unique<tavro::test::OpenedWindow>(
                *folder, frame, name, tavro::test::OpenedWindow::Options{.closingAnswers = {vbYes, vbYes, vbYes}});
            watch = std::make_unique<tavro::test::OpeningWatch>(QStringList{name});
            if (window->get()) watch->keep(window->get());
            return window->get() != nullptr;
        };
        if (!reopen()) continue;
        QStringList commands;
        for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(window->get())) commands << commandKey(name, b);

        for (const QString& command : commands) {
            if ((!window->get() || !window->get()->isVisible()) && !reopen()) break;
            QAbstractButton* button = nullptr;
            for (const QPointer<QAbstractButton>& b : tavro::test::commandsOf(window->get()))
                if (commandKey(name, b) == command) button = b;
            if (!button) continue;  // not shown now
            SCOPED_TRACE(command.toStdString());
            ++presses;
            for (QLineEdit* box : typed ? textBoxes(window->get()) : QList<QLineEdit*>{}) {
                folder->clearAnswers();
                box->setFocus(Qt::MouseFocusReason);
                box->selectAll();
                tavro::test::typeText(box, u("試し"));
                QTest::keyClick(box, Qt::Key_Return);  // as the clerk goes on to the next box
                settle();
            }

            folder->clearMsgBoxes();
            folder->clearAnswers();
            for (int i = 0; i < kAnswers; ++i) folder->answer(tavro::test::ProgramFolder::kEnter);
            const auto before = filesOf(folder->path());
            watch->openedBy([&] {
                QApplication::setActiveWindow(button->window());
                QTest::mouseClick(button, Qt::LeftButton);
                settle();
            });
            const auto after = filesOf(folder->path());
            folder->clearAnswers();

            int questions = 0, changingNothing = 0;
            for (const tavro::MsgBoxCall& call : folder->msgBoxes()) {
                if ((call.buttons & 7) == tavro::vbOKOnly) continue;  // a message, no question
                const Question* q = questionFor(name, call.prompt);
                const QString shown = call.prompt.section(u'\r', 0, 0).section(u'\n', 0, 0);
                if (!q) {
                    missing << command + u("：") + shown;
                    continue;
                }
                EXPECT_EQ(tavro::enterAnswer(call.buttons), q->enter) << shown.toStdString() << " (" << kindName(q->kind) << ")";
                ++questions;
                if (changesNothingByEnter(q->kind)) ++changingNothing;
                if (seen.insert(name + u'|' + shown).second)
                    asked << QStringLiteral("%1：%2 — %3, Enter: %4").arg(command, shown, u(kindName(q->kind)),
                                                                          tavro::buttonCaption(tavro::enterAnswer(call.buttons)));
            }
            if (questions > 0 && changingNothing == questions) EXPECT_EQ(changedFiles(before, after), QStringList{}) << "written on Enter; asked: " << folder->prompts().join(u'|').toStdString();
        }
        watch.reset();
        window.reset();
        folder->clearAnswers();
        settle();
    }
    RecordProperty("presses", presses);
    RecordProperty("questions", asked.join(u(" | ")).toStdString());
    EXPECT_GT(presses, 0);
    EXPECT_EQ(missing, QStringList{}) << "questions without a row";
}

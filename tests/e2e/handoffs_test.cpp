// The files one window writes for another (TEMP.DAT, Temp.vsg, Syaken.vsg, Jibai.vsg, TITL.DAT
// and hyou.vsg): the window they are written for takes them once, when it opens, and keeps what it
// took. Another window writing the file while it stays open changes nothing it shows or prints,
// whatever the clerk does next: print, change a setting that draws the preview again, then print.
// Handed to it again while it is open, the window takes the new hand-off over nothing typed, and
// asks before the clerk's typing would go; it shows and prints one hand-off whole.
#include "consoles/frmseibikokyaku.h"
#include "customers/frmjin001.h"
#include "customers/handoff.h"
#include "documents/jibaicontract.h"
#include "documents/jibaientry.h"
#include "documents/jibaiprint.h"
#include "documents/layoutwindows.h"
#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmprnset.h"
#include "mail/addresslist.h"
#include "mail/frmsyakengaitou.h"
#include "mail/ftack.h"
#include "mail/printall.h"
#include "platform/grid.h"
#include "print/picturebox.h"
#include "print/printer.h"
#include "program_start.h"
#include "programhooks.h"
#include "support/gridclick.h"
#include "support/listclick.h"
#include "support/modals.h"
#include "support/otherprogram.h"
#include "support/pdfpages.h"
#include "support/showntext.h"
#include "support/stubwindows.h"
#include "support/typing.h"
#include "../documents/syaken_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

namespace {

using namespace tavro::test;
using e2e_test::settle;

QString u(const char* s) { return QString::fromUtf8(s); }

// The names the two writers hand on: the first is what the window opened with, the second what
// another window writes while it is open.
const QString kFirst = u("鶴田鶴子");
const QString kSecond = u("亀井亀子");
// Where they live: a hand-off of the same record with other values names another place.
const QString kHere = u("東京都港区芝公園四丁目");
const QString kThere = u("神奈川県横浜市中区本町");

// Every file of the program folder that one window writes for another to take.
const QStringList kHandOffFiles = {u("TEMP.DAT"), u("Temp.vsg"), u("Syaken.vsg"), u("Jibai.vsg"), u("TITL.DAT"),
                                   u("hyou.vsg")};

// The files of the program folder read (opened and closed without a write) while it lives.
class FileReads {
public:
    explicit FileReads(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK)) {
        if (m_fd >= 0) inotify_add_watch(m_fd, folder.toLocal8Bit().constData(), IN_CLOSE_NOWRITE);
    }
    ~FileReads() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0; }
    // The names read since the last call.
    std::set<QString> take() {
        std::set<QString> names;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0) names.insert(QString::fromLocal8Bit(e->name));
                p += sizeof(inotify_event) + e->len;
            }
        }
        return names;
    }

private:
    int m_fd;
};

// A hand-off file as its writer leaves it, naming this addressee at this place (the address lists
// name a second addressee after it).
void writeHandOff(tavro::test::ProgramFolder& folder, const QString& file, const QString& name, const QString& place = kHere) {
    if (file == u("TEMP.DAT")) {
        ASSERT_EQ(tavro::handoff::writeTempDat({{u("105-0011"), place, u("ハイツ１０１"), {}, name},
                                                {u("100-0001"), u("東京都千代田区"), {}, {}, u("冬木冬子")}}),
                  2);
    } else if (file == u("TITL.DAT") || file == u("hyou.vsg")) {
        tavro::Grid table;
        table.setRows(2);
        table.setCols(3);
        table.setTextMatrix(0, 1, u("顧客名"));
        table.setTextMatrix(0, 2, u("住所"));
        table.setTextMatrix(1, 1, name);
        table.setTextMatrix(1, 2, place);
        ASSERT_TRUE(tavro::handoff::writeListForPrint(name + u("一覧"), table));
    } else if (file == u("Temp.vsg")) {
        // The due list's grid: the print mark, then the owner's name and address.
        ASSERT_TRUE(layout_test::saveHandOff(folder.file(file), {u("印刷"), u("氏名"), u("郵便番号"), u("住所")},
                                             {{u("True"), name, u("105-0011"), place}}));
    } else if (file == u("Jibai.vsg")) {
        tavro::jibai::Entries e;
        e.name = name;
        e.address = {place, u("芝公園四丁目")};
        tavro::Grid grid;
        tavro::jibai::fillJibaiGrid(grid, e);
        ASSERT_TRUE(grid.saveGrid(folder.file(file)));
    } else if (file == u("Syaken.vsg")) {
        // The console's inspection record with the owner's name wherever it names a person, and
        // the place wherever it names an address.
        const QStringList captions = layout_test::syakenCaptions();
        QStringList record = layout_test::syakenRecord();
        for (int c = 0; c < captions.size() && c < record.size(); ++c) {
            if (captions[c].startsWith(u("名前")) || captions[c].contains(u("氏名"))) record[c] = name;
            if (captions[c].contains(u("住所"))) record[c] = place;
        }
        ASSERT_TRUE(layout_test::saveHandOff(folder.file(file), captions, {record}));
    }
}

// Typing the clerk leaves in a window, and whether it is there.
struct Typing {
    const char* what = nullptr;
    std::function<void(QWidget*)> type;
    std::function<bool(QWidget*)> typed;
};

// One window that takes a hand-off file: the files it takes (written before it opens) and a
// setting the clerk changes that draws its preview or list again (choosing it twice is choosing it
// once).
struct Reader {
    const char* window;
    QStringList files;
    std::function<void(QWidget*)> changeSetting;
    bool prints = true;  // a print command "印刷実行" prints what it shows
    // The clerk's typing a second hand-off meets: in a box the hand-off fills, in one it leaves
    // (none of a kind: the window has no such box).
    Typing filled = {}, left = {};
    // A window that prints nothing itself: the command that hands what it shows on, and the print
    // window that then prints it.
    std::function<void(QWidget*)> handOn = {};
    const char* printsIn = nullptr;
};

template <class T>
T& as(QWidget* w) {
    return dynamic_cast<T&>(*w);
}

void chooseLast(QComboBox* box, const std::function<void()>& click) {
    box->setCurrentIndex(box->count() - 1);
    click();
}

void reshowLayout(QWidget* w) {
    tavro::layout::LayoutEditor& e = *as<LayoutWindowBase>(w).editor;
    e.ComboNM_Click(e.ComboNM->currentIndex());
}

using tavro::test::typeAndLeave;

Typing typedBox(const char* what, std::function<QLineEdit*(QWidget*)> box, const char* text) {
    return {what, [box, text](QWidget* w) { typeAndLeave(box(w), u(text)); },
            [box, text](QWidget* w) { return box(w)->text() == u(text); }};
}
Typing pickedEntry(const char* what, std::function<QComboBox*(QWidget*)> box, const char* text) {
    return {what, [box, text](QWidget* w) { tavro::test::pickFromList(box(w), u(text)); settle(); },
            [box, text](QWidget* w) { return box(w)->currentText() == u(text); }};
}
// A layout item's top typed over in its cell, as the clerk corrects a place.
const Typing kLayoutItemTyped{
    "a layout item's place typed",
    [](QWidget* w) {
        tavro::layout::LayoutEditor& e = *as<LayoutWindowBase>(w).editor;
        tavro::Grid* g = e.vsFGrid;
        // The settings shown (書式設定 where they wait hidden), the items' page chosen.
        if (!e.SSTab1->isVisible()) e.Command7->click();
        e.SSTab1->setCurrentIndex(e.SSTab1->indexOf(g->parentWidget()));
        settle();
        QApplication::setActiveWindow(w);
        g->setFocus();
        g->setCurrentIndex(g->cellIndex(1, 1));
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && g->viewport()->isAncestorOf(editor)) << "no editor in the cell";
        editor->selectAll();
        tavro::test::typeText(editor, u("33"));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
    },
    [](QWidget* w) { return as<LayoutWindowBase>(w).editor->vsFGrid->textMatrix(1, 1) == u("33"); }};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> table = {
        {"frmPrnHAGAKI", {u("TEMP.DAT")},
         [](QWidget* w) { chooseLast(as<frmPrnHAGAKI>(w).cmbKei, [w] { as<frmPrnHAGAKI>(w).cmbKei_Click(); }); }, true,
         // The card shows the hand-off; nothing of it is typed.
         {}, pickedEntry("敬称 殿", [](QWidget* w) { return as<frmPrnHAGAKI>(w).cmbKei; }, "殿")},
        {"frmPrnSet", {u("TEMP.DAT")},
         [](QWidget* w) { chooseLast(as<frmPrnSet>(w).cmbPaper, [w] { as<frmPrnSet>(w).cmbPaper_Click(); }); }, true,
         {}, pickedEntry("敬称 御中", [](QWidget* w) { return as<frmPrnSet>(w).cmbKei; }, "御中")},
        {"FHAGAKI", {u("TEMP.DAT")},
         [](QWidget* w) {
             FHAGAKI& f = as<FHAGAKI>(w);
             f.ComboNM_Click(f.ComboNM->currentIndex());
         },
         true, typedBox("氏名 typed over", [](QWidget* w) { return as<FHAGAKI>(w).Text1[4]; }, "冬木様"),
         typedBox("差出人社名 typed", [](QWidget* w) { return as<FHAGAKI>(w).Text1[9]; }, "ミルダ自動車")},
        {"FTACK", {u("TEMP.DAT")}, [](QWidget* w) { as<FTACK>(w).Op_Click(1); }, true,
         {"the second addressee unticked",
          [](QWidget* w) {
              tavro::test::clickCell(as<FTACK>(w).FGrid, 2, tavro::mail::kColPrint);
              settle();
          },
          [](QWidget* w) { return as<FTACK>(w).FGrid->cellChecked(2, tavro::mail::kColPrint) == tavro::Grid::Unchecked; }},
         typedBox("左マージン typed", [](QWidget* w) { return as<FTACK>(w).Text1[14]; }, "7")},
        {"PrintAll", {u("TITL.DAT"), u("hyou.vsg")}, [](QWidget* w) {
             if (as<tavro::PrintAll>(w).Chk1->isChecked()) as<tavro::PrintAll>(w).Chk1->click();
         }},
        {"frmPrnHAGAKI裏", {u("Temp.vsg")}, reshowLayout, true, {}, kLayoutItemTyped},
        {"frmPrnA4SET", {u("Syaken.vsg")}, reshowLayout, true, {}, kLayoutItemTyped},
        {"frm軽車検", {u("Syaken.vsg")}, reshowLayout},
        {"frm軽車検申請管理", {u("Syaken.vsg")}, reshowLayout},
        {"frmPrnJIBAI", {u("Jibai.vsg")}, reshowLayout},
        // The insurance application shows the inspection record in its boxes; it prints only a
        // whole application, which the clerk completes there, and hands what it shows to its
        // print window by 書式設定.
        {"frm保険IN", {u("Syaken.vsg")}, {}, false,
         typedBox("車名 typed over", [](QWidget* w) { return as<frm保険IN>(w).Text12; }, "フィット"),
         typedBox("証明書番号 typed", [](QWidget* w) { return as<frm保険IN>(w).txt証明書番号; }, "A1234567"),
         [](QWidget* w) { as<frm保険IN>(w).Command3->click(); }, "frmPrnJIBAI"},
    };
    return table;
}

class HandOffs : public e2e_test::ProgramStarted {
protected:
    void seed() override {
        ASSERT_TRUE(havePoppler()) << "poppler-utils missing: scripts/setup-deps installs it";
        tavro::printer().usePdf(pdf());
    }
    QString pdf() const { return folder->file(u("handed.pdf")); }

    // The text of what the window prints with its command "印刷実行", every question answered
    // with its first button (OK).
    QString printed(QWidget* w) {
        QFile::remove(pdf());
        QPushButton* print = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == u("印刷実行") && b->isVisibleTo(w)) print = b;
        if (!print) {
            ADD_FAILURE() << "no print command";
            return {};
        }
        // A layout that names no printer prints on the one printing now, picked as the clerk picks it.
        for (QComboBox* named : w->findChildren<QComboBox*>(u("TextPRNNM")))
            if (named->currentText().trimmed().isEmpty()) named->setEditText(tavro::printer().DeviceName());
        folder->clearAnswers();
        print->click();
        settle();
        return QFile::exists(pdf()) ? runTool(u("pdftotext"), {pdf(), u("-")}) : QString();
    }
    // What the window shows: its boxes and lists, and the texts its preview draws when it is
    // drawn again by the setting (the setting is changed here).
    QString shownAfter(QWidget* w, const std::function<void(QWidget*)>& change) {
        auto* preview = w->findChild<tavro::PictureBox*>(u("picMain"));
        tavro::RecordingBackend* rec = preview ? &preview->startRecording() : nullptr;
        if (change) change(w);
        settle();
        QStringList drawn;
        if (rec) {
            for (const auto& p : rec->records)
                if (p.kind == tavro::PrimRecord::Text) drawn << p.text;
            preview->stopRecording();
        }
        return everythingShown(w) + u("|") + drawn.join(u(""));
    }

    // ---- a second hand-off ----

    // What a window shows (its texts and what its pictures draw) and what it prints, or hands on
    // to its print window, which prints it.
    struct Seen {
        QString shown, printed;
    };
    Seen seen(const Reader& r, QWidget* w) {
        Seen s;
        QStringList pictures;
        for (tavro::PictureBox* p : w->findChildren<tavro::PictureBox*>()) {
            const QImage image = p->image();
            pictures << QString::fromLatin1(QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                                                     QCryptographicHash::Md5)
                                                .toHex());
        }
        s.shown = everythingShown(w) + u("|") + pictures.join(u(","));
        if (r.prints) {
            s.printed = printed(w);
        } else if (r.handOn) {
            bool printedThere = false;
            auto watch = tavro::test::whenModalNamed(u(r.printsIn), [&](QWidget* p) {
                printedThere = true;
                s.printed = printed(p);
                p->close();
            });
            r.handOn(w);
            settle();
            if (watch->timer) delete watch->timer.data();
            EXPECT_TRUE(printedThere) << "its print window did not come up";
        }
        return s;
    }
    void writeAll(const Reader& r, const QString& name, const QString& place) {
        writeOpenersHandOffs(*folder);
        for (const QString& f : r.files) ASSERT_NO_FATAL_FAILURE(writeHandOff(*folder, f, name, place));
    }
    // The window asked for again, as its opener asks for it, and shown beside the others.
    QWidget* handAgain(const QString& name) {
        const tavro::WindowEntry* e = tavro::findWindow(name);
        QWidget* w = e && e->instance ? e->instance() : nullptr;
        if (w) {
            if (!w->parentWidget()) w->setParent(frame, w->windowFlags() | Qt::Window);
            w->show();
            QApplication::setActiveWindow(w);
        }
        settle();
        return w;
    }
    // What a window opened afresh on the hand-off shows and prints, with the typing when given.
    const Seen& fresh(const Reader& r, const QString& name, const QString& place, const Typing* t) {
        const QString key = QStringList{u(r.window), name, place, t ? u(t->what) : QString()}.join(u'|');
        auto it = m_fresh.find(key);
        if (it != m_fresh.end()) return it->second;
        Seen s;
        writeAll(r, name, place);
        if (QWidget* w = openRegistered(u(r.window))) {
            if (t) t->type(w);
            s = seen(r, w);
        } else {
            ADD_FAILURE() << "did not open afresh";
        }
        closeWindows();
        return m_fresh[key] = s;
    }
    std::map<QString, Seen> m_fresh;

    // The window opened on the first hand-off, the typing left in it, then handed the second
    // while it is open, every question answered so: the questions that give typing up, whether
    // the typing is still there, and what the window shows and prints then.
    struct Outcome {
        QList<tavro::MsgBoxCall> questions;
        bool open = false, typed = false;
        Seen seen;
    };
    Outcome handTwice(const Reader& r, const Typing* t, const QString& name, const QString& place, int answer) {
        Outcome o;
        writeAll(r, kFirst, kHere);
        QWidget* w = openRegistered(u(r.window));
        if (!w) {
            ADD_FAILURE() << "did not open";
            return o;
        }
        if (t) {
            t->type(w);
            EXPECT_TRUE(t->typed(w)) << "not typed";
        }
        writeAll(r, name, place);
        folder->clearMsgBoxes();
        folder->clearAnswers();
        for (int i = 0; i < 10; ++i) folder->answer(answer);
        QPointer<QWidget> now = handAgain(u(r.window));
        folder->clearAnswers();
        for (const tavro::MsgBoxCall& c : folder->msgBoxes())
            if (c.prompt.contains(u("入力を破棄"))) o.questions << c;
        o.open = now && now->isVisible();
        if (o.open) {
            o.typed = t && t->typed(now);
            o.seen = seen(r, now);
        }
        closeWindows();
        return o;
    }
};

// Each reader × the clerk's ways after another window wrote its file: what it prints and shows
// is what it took when it opened.
TEST_F(HandOffs, AnOpenWindowKeepsWhatItTook) {
    enum Way { Print, SettingThenPrint };
    for (const Reader& r : readers()) {
        for (const Way way : {Print, SettingThenPrint}) {
            SCOPED_TRACE(std::string(r.window) + (way == Print ? " / print" : " / setting, then print"));
            writeOpenersHandOffs(*folder);
            for (const QString& f : r.files) ASSERT_NO_FATAL_FAILURE(writeHandOff(*folder, f, kFirst));
            QWidget* w = openRegistered(u(r.window));
            ASSERT_NE(w, nullptr);
            // The setting is chosen before and again after the other window writes: each print
            // then has the same settings.
            const auto change = way == SettingThenPrint ? r.changeSetting : nullptr;
            if (change) change(w);
            settle();
            const QString shownFirst = everythingShown(w);
            const QString printedFirst = r.prints ? printed(w) : QString();
            if (r.prints) EXPECT_TRUE(printedFirst.contains(kFirst.left(1))) << printedFirst.toStdString();

            for (const QString& f : r.files) ASSERT_NO_FATAL_FAILURE(writeHandOff(*folder, f, kSecond));
            const QString shown = shownAfter(w, change);
            EXPECT_FALSE(shown.contains(kSecond.left(1))) << shown.toStdString();
            if (shownFirst.contains(kFirst.left(1))) EXPECT_TRUE(shown.contains(kFirst.left(1))) << shown.toStdString();
            if (r.prints) {
                const QString again = printed(w);
                EXPECT_FALSE(again.contains(kSecond.left(1))) << again.toStdString();
                EXPECT_EQ(again, printedFirst);
            }
            closeWindows();
        }
    }
}

// A second hand-off to the window already open: the same again, the same record with other values
// (another place), another record; over nothing typed, typing in a box the hand-off fills, typing
// in a box it leaves. The window asks only when the clerk's typing would go (No the default,
// Enter keeping the window and the typing), naming what it shows; otherwise it keeps the typing.
// Afterwards it shows and prints (or hands on) what a window opened afresh on the one hand-off it
// then shows, with the typing it then holds, shows and prints. The subjects are found from the
// program: every reader that, asked for again while it is open, takes its files again into the
// window open, or into one made afresh in its place.
TEST_F(HandOffs, ASecondHandOffAsksOnlyWhenTheClerksTypingWouldGo) {
    std::vector<const Reader*> subjects;
    {
        FileReads reads(folder->path());
        ASSERT_TRUE(reads.watching());
        for (const Reader& r : readers()) {
            SCOPED_TRACE(r.window);
            writeAll(r, kFirst, kHere);
            QPointer<QWidget> first = openRegistered(u(r.window));
            ASSERT_TRUE(first) << "did not open";
            reads.take();
            writeAll(r, kSecond, kHere);
            QWidget* again = handAgain(u(r.window));
            bool readAgain = false;
            for (const QString& f : reads.take()) readAgain = readAgain || r.files.contains(f);
            if (readAgain && again && (again == first.data() || first.isNull())) subjects.push_back(&r);
            closeWindows();
            reads.take();
        }
    }
    QStringList found;
    for (const Reader* r : subjects) found << u(r->window);
    RecordProperty("subjects", found.join(u("; ")).toStdString());
    ASSERT_FALSE(subjects.empty());

    const struct {
        const char* what;
        QString name, place;
        bool same;
    } records[] = {
        {"the same again", kFirst, kHere, true},
        {"the same record with other values", kFirst, kThere, false},
        {"another record", kSecond, kHere, false},
    };
    int cells = 0;
    QStringList asked;
    for (const Reader* r : subjects) {
        SCOPED_TRACE(r->window);
        EXPECT_TRUE(r->filled.type || r->left.type) << "a window a second hand-off reaches without the clerk's typing in its row";
        std::vector<const Typing*> states{nullptr};
        for (const Typing* t : {&r->filled, &r->left})
            if (t->type) states.push_back(t);
        const Seen& firstSeen = fresh(*r, kFirst, kHere, nullptr);
        EXPECT_TRUE(firstSeen.printed.contains(kFirst.left(1))) << "prints nothing of its hand-off: " << firstSeen.printed.toStdString();
        for (const Typing* t : states) {
            SCOPED_TRACE(t ? t->what : "nothing typed");
            for (const auto& rc : records) {
                SCOPED_TRACE(rc.what);
                ++cells;
                const Outcome o = handTwice(*r, t, rc.name, rc.place, tavro::test::ProgramFolder::kEnter);
                ASSERT_TRUE(o.open) << "not shown after the second hand-off";
                EXPECT_LE(o.questions.size(), 1);
                for (const tavro::MsgBoxCall& q : o.questions) {
                    EXPECT_EQ(q.buttons & 0xF, tavro::vbYesNo) << q.prompt.toStdString();
                    EXPECT_EQ(q.buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2) << "No is not the default";
                    EXPECT_TRUE(q.prompt.contains(kFirst)) << "does not name what it shows: " << q.prompt.toStdString();
                    if (rc.name != kFirst) EXPECT_TRUE(q.prompt.contains(rc.name)) << q.prompt.toStdString();
                }
                const bool question = !o.questions.isEmpty();
                if (question) asked << u(r->window) + u("/") + u(t->what) + u("/") + u(rc.what);
                if (!t || rc.same) EXPECT_FALSE(question) << "asked though no typing would go";
                if (t) EXPECT_TRUE(o.typed) << (question ? "the typing is gone on No" : "the typing is gone, nothing asked");
                // One hand-off shown whole: the first kept on No, else the one handed now.
                const Seen& expected = question ? fresh(*r, kFirst, kHere, t) : fresh(*r, rc.name, rc.place, t);
                EXPECT_EQ(o.seen.shown, expected.shown);
                EXPECT_EQ(o.seen.printed, expected.printed);
                if (!question) continue;
                // Answered Yes: the hand-off of now, afresh; asked, so the typing went.
                const Outcome yes = handTwice(*r, t, rc.name, rc.place, tavro::vbYes);
                ASSERT_TRUE(yes.open);
                EXPECT_FALSE(yes.typed) << "asked, and Yes keeps the typing";
                const Seen& handed = fresh(*r, rc.name, rc.place, nullptr);
                EXPECT_EQ(yes.seen.shown, handed.shown);
                EXPECT_EQ(yes.seen.printed, handed.printed);
            }
        }
    }
    RecordProperty("cells", cells);
    RecordProperty("asked", asked.join(u("; ")).toStdString());
}

// The readers are found from the program: every registered window is opened with every hand-off
// file written, and each file it reads is a subject the table above must cover.
TEST_F(HandOffs, EveryReaderOfAHandOffFileIsInTheTable) {
    writeOpenersHandOffs(*folder);
    for (const QString& f : kHandOffFiles) ASSERT_NO_FATAL_FAILURE(writeHandOff(*folder, f, kFirst));
    FileReads reads(folder->path());
    ASSERT_TRUE(reads.watching());
    std::set<std::pair<QString, QString>> found;
    forEachRegisteredWindow(*folder, frame, [&](const QString& name, QWidget*) {
        for (const QString& f : reads.take())
            if (kHandOffFiles.contains(f)) found.insert({name, f});
    });
    for (const QString& f : reads.take()) (void)f;  // what closing the last window read
    std::set<std::pair<QString, QString>> covered;
    for (const Reader& r : readers())
        for (const QString& f : r.files) covered.insert({u(r.window), f});
    for (const auto& [window, file] : found)
        EXPECT_TRUE(covered.count({window, file})) << window.toStdString() << " reads " << file.toStdString();
    EXPECT_FALSE(found.empty());
}

}  // namespace

// ---- the shop's own hand-offs, as the clerk makes them ----

namespace {

// Two customers with a car each: 山田太郎's プリウス due in April, 佐藤花子's フィット in May.
class ShopHandOffs : public HandOffs {
public:
    void fill() override {
        auto& db = folder->db();
        const struct {
            int code, car;
            const char *name, *kana, *carName;
            int number, due;
        } shop[] = {{1, 11, "山田太郎", "ﾔﾏﾀﾞﾀﾛｳ", "プリウス", 1001, 20260415}, {2, 21, "佐藤花子", "ｻﾄｳﾊﾅｺ", "フィット", 1002, 20260520}};
        for (const auto& c : shop) {
            db.execute(u("INSERT INTO 顧客マスター (顧客コード, 顧客名, カナ呼び名, 郵便番号, 住所1, 電話番号) VALUES (?, ?, ?, "
                         "'105-0011', ?, '03-1111-2222')"),
                       {c.code, u(c.name), u(c.kana), u("東京都港区芝公園4-2")});
            db.execute(u("INSERT INTO 車両マスター (顧客コード, ID, 車名, 陸運支局, 数字, かな, 車両番号, 車台番号, 種別, 用途, "
                         "使用別, 車検満了日, 走行距離, 自賠責) VALUES (?, ?, ?, ?, '500', ?, ?, ?, ?, ?, ?, ?, 42000, 17650)"),
                       {c.code, c.car, u(c.carName), u("品川"), u("あ"), c.number, QStringLiteral("ABC-%1").arg(c.car), u("普通"),
                        u("乗用"), u("自家用"), c.due});
        }
    }

    // The console, its customer (and the customer's car) picked as the clerk picks them.
    frm整備顧客* console() { return static_cast<frm整備顧客*>(screen("frm整備顧客")); }
    void pick(frm整備顧客* on, int customer, int car = 0) {
        tavro::test::registerStub(u("KokyakuWindow"), [customer](QWidget*) { g_PickCode = customer; });
        tavro::test::registerStub(u("SyaryoWindows"), [car](QWidget*) { g_PickSyaryoID = car; });
        folder->clearAnswers();
        on->Command2->click();  // 顧客参照
        settle();
        if (car) {
            on->Command1->click();  // 登録車検索
            settle();
        }
        tavro::programHooks().registerWindows();
        ASSERT_EQ(g_KokyakuCode, customer);
        if (car) ASSERT_EQ(g_SyaryoID, car);
    }
    // A key of the console pressed, every question answered so.
    void press(frm整備顧客* on, Qt::Key key, int answer) {
        folder->clearMsgBoxes();
        folder->clearAnswers();
        for (int i = 0; i < 10; ++i) folder->answer(answer);
        QApplication::setActiveWindow(frame);
        QTest::keyClick(on, key);
        settle();
        folder->clearAnswers();
    }
    // The window of that name the clerk sees now.
    static QWidget* shownWindow(const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible() && w->isWindow()) return w;
        return nullptr;
    }
    QStringList typingQuestions() const {
        QStringList out;
        for (const tavro::MsgBoxCall& c : folder->msgBoxes()) {
            if (!c.prompt.contains(u("入力を破棄"))) continue;
            EXPECT_EQ(c.buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2) << "No is not the default";
            out << c.prompt;
        }
        return out;
    }
};

}  // namespace

// The console on car 11 (プリウス), F2; 証明書番号 typed in the entry; on the console the car's name
// typed over, or stored by F1 (the car picked again), the plate typed over, or the name of a
// customer on a new card typed over; F2 again. Where the hand-off holds new values the entry asks
// (No the default) and on Enter shows the older hand-off whole, the typing kept; on Yes the new one.
// The car stored is followed by the entry itself: it shows the stored name beside the typing, and
// the hand-off then written is the one it shows.
TEST_F(ShopHandOffs, TheInsuranceEntryAsksBeforeNewValuesOfItsCarReplaceTheTyping) {
    const QString held = u("自賠責保険申込書（山田太郎　品川 500 あ 1001）に印刷していない入力があります。\r\n入力を破棄して、");
    const struct {
        const char* what;
        bool newCard;
        std::function<void(ShopHandOffs*, frm整備顧客*)> change;
        QString question;        // empty: none
        const char *name, *car;  // what the entry shows after the second F2 answered by Enter
        const char *newName, *newCar;  // and answered Yes
    } ways[] = {
        {"the car's name typed over", false,
         [](ShopHandOffs*, frm整備顧客* c) { typeAndLeave(c->line(u("txt_車名(1)")), u("カローラ")); },
         held + u("渡された新しい内容（車名　カローラ）で開き直しますか？"), "山田太郎", "プリウス", "山田太郎", "カローラ"},
        {"the plate typed over", false, [](ShopHandOffs*, frm整備顧客* c) { typeAndLeave(c->line(u("txt登録番号")), u("1009")); },
         held + u("山田太郎　品川 500 あ 1009 の自賠責保険申込書を開きますか？"), "山田太郎", "プリウス", "山田太郎", "プリウス"},
        {"the customer's name typed over on a new card", true,
         [](ShopHandOffs*, frm整備顧客* c) { typeAndLeave(c->customer->Text1, u("新客乙")); },
         u("自賠責保険申込書（新客甲）に印刷していない入力があります。\r\n入力を破棄して、新客乙 の自賠責保険申込書を開きますか？"), "新客甲", "",
         "新客乙", ""},
        // Last: the car is stored with the new name.
        {"the car's name stored by F1, the car picked again", false,
         [](ShopHandOffs* t, frm整備顧客* c) {
             typeAndLeave(c->line(u("txt_車名(1)")), u("カローラ"));
             t->press(c, Qt::Key_F1, tavro::test::ProgramFolder::kEnter);
             t->pick(c, 1, 11);
         },
         {}, "山田太郎", "カローラ", nullptr, nullptr},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        frm整備顧客* on = console();
        ASSERT_TRUE(on);
        if (way.newCard) typeAndLeave(on->customer->Text1, u("新客甲"));
        else ASSERT_NO_FATAL_FAILURE(pick(on, 1, 11));
        press(on, Qt::Key_F2, tavro::test::ProgramFolder::kEnter);
        QPointer<frm保険IN> entry = dynamic_cast<frm保険IN*>(shownWindow(u("frm保険IN")));
        ASSERT_TRUE(entry) << "F2 opened no entry";
        EXPECT_EQ(entry->Text8->text(), u(way.newCard ? "新客甲" : "山田太郎"));
        typeAndLeave(entry->txt証明書番号, u("A1234567"));

        way.change(this, on);
        press(on, Qt::Key_F2, tavro::test::ProgramFolder::kEnter);
        EXPECT_EQ(typingQuestions(), way.question.isEmpty() ? QStringList{} : QStringList{way.question});
        entry = dynamic_cast<frm保険IN*>(shownWindow(u("frm保険IN")));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Text8->text(), u(way.name));
        if (*way.car) EXPECT_EQ(entry->Text12->text(), u(way.car));
        EXPECT_EQ(entry->txt証明書番号->text(), u("A1234567")) << "the typing is gone";
        if (way.newName) {
            press(on, Qt::Key_F2, tavro::vbYes);
            EXPECT_EQ(typingQuestions().size(), 1);
            entry = dynamic_cast<frm保険IN*>(shownWindow(u("frm保険IN")));
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->Text8->text(), u(way.newName));
            if (*way.newCar) EXPECT_EQ(entry->Text12->text(), u(way.newCar));
            EXPECT_TRUE(entry->txt証明書番号->text().isEmpty());
        }
        folder->answers({tavro::vbYes, tavro::vbYes});
        closeWindows();
    }
}

// The console on customer 1's car 11 (プリウス, 42,000 km), F2 (the 自賠責 entry, 証明書番号 typed)
// or F3 (the A4 certificate copy), the window left open beside the console. The console stores car
// 11 as フィット改 with 50,000 km (F1): the window shows and prints the car as stored. The console
// then moves car 11 to customer 2 (顧客参照 2, F1, Yes): the window says so in place, and its print
// asks first, naming the move, No the default: on Enter nothing is printed or logged; on Yes it
// prints (and the entry logs the certificate). The same when another program on the same data
// moves the car, a write this program never hears of: the print looks at the stored pair again.
TEST_F(ShopHandOffs, AWindowOfTheConsolesCarFollowsTheCarAsStoredAndSaysWhenItGoesToAnotherCustomer) {
    const struct {
        const char* window;
        Qt::Key key;
        std::function<void(QWidget*)> typed;                  // what the clerk types in the window
        std::function<QString(QWidget*)> car;                 // the car's name, mileage as the window holds them
        std::function<QPushButton*(QWidget*)> print;          // its print command
        std::initializer_list<int> printing;                  // the answers that print, after the pair's question
    } windows[] = {
        {"frm保険IN", Qt::Key_F2,
         [](QWidget* w) {
             auto& e = as<frm保険IN>(w);
             const char* date[3] = {"8", "4", "1"};
             for (int i = 0; i < 3; ++i) {
                 typeAndLeave(e.Text10[i], u(date[i]));
                 typeAndLeave(e.Text3[i], u(date[i]));
             }
             typeAndLeave(e.txt証明書番号, u("A1234567"));
         },
         [](QWidget* w) { return as<frm保険IN>(w).Text12->text(); }, [](QWidget* w) { return as<frm保険IN>(w).Command1; },
         {tavro::vbYes, tavro::vbOK}},
        {"frmPrnA4SET", Qt::Key_F3, nullptr,
         [](QWidget* w) {
             const tavro::Grid& g = *as<LayoutWindowBase>(w).editor->FGrid;
             return g.textMatrix(1, 21) + QLatin1Char('/') + g.textMatrix(1, 45);
         },
         [](QWidget* w) { return as<LayoutWindowBase>(w).editor->Command2; }, {tavro::vbOK}},
    };
    auto logged = [this] { return folder->openDatabase(u("JIBAIPRN97.mdb"))->scalar(u("SELECT COUNT(*) FROM D_契約")).toInt(); };
    for (const auto& way : windows)
      for (const bool heard : {true, false}) {
        SCOPED_TRACE(std::string(way.window) + (heard ? ", moved by the console" : ", moved by another program"));
        frm整備顧客* on = console();
        ASSERT_TRUE(on);
        ASSERT_NO_FATAL_FAILURE(pick(on, 1, 11));
        press(on, way.key, tavro::test::ProgramFolder::kEnter);
        QPointer<QWidget> w = shownWindow(u(way.window));
        ASSERT_TRUE(w) << "no window opened";
        if (way.typed) way.typed(w);
        // What the window says of its customer and car, in place.
        auto said = [&w] {
            const auto* notice = w->findChild<QLabel*>(u("lblPair"));
            return notice && notice->isVisible() ? notice->text() : QString();
        };
        EXPECT_EQ(said(), QString());

        // The car stored elsewhere with a new name and mileage.
        typeAndLeave(on->line(u("txt_車名(1)")), u("フィット改"));
        typeAndLeave(on->line(u("txt走行距離")), u("50000"));
        press(on, Qt::Key_F1, tavro::test::ProgramFolder::kEnter);
        ASSERT_EQ(g_DB->scalar(u("SELECT 車名 FROM 車両マスター WHERE ID = 11")).toString(), u("フィット改"));
        EXPECT_TRUE(way.car(w).startsWith(u("フィット改"))) << way.car(w).toStdString();
        if (u(way.window) == u("frmPrnA4SET")) {
            EXPECT_EQ(way.car(w), u("フィット改/50000"));
            const QString paper = printed(w);
            EXPECT_TRUE(paper.contains(u("フィット改")) && paper.contains(u("50000"))) << paper.toStdString();
            EXPECT_FALSE(paper.contains(u("プリウス")) || paper.contains(u("42000"))) << paper.toStdString();
        }

        // The car, picked again on the console, moved to customer 2; or moved by another program.
        if (heard) {
            ASSERT_NO_FATAL_FAILURE(pick(on, 1, 11));
            ASSERT_NO_FATAL_FAILURE(pick(on, 2));
            press(on, Qt::Key_F1, tavro::vbYes);
        } else {
            ASSERT_NO_FATAL_FAILURE(tavro::test::writeAsAnotherProgram(folder->file(u("Tavro.mdb")),
                                                                       u("UPDATE 車両マスター SET 顧客コード = 2 WHERE ID = 11")));
            settle();
        }
        ASSERT_EQ(g_DB->scalar(u("SELECT 顧客コード FROM 車両マスター WHERE ID = 11")).toInt(), 2) << folder->prompts().join(u'|').toStdString();
        const QString moved = u("車両ID 11 は顧客コード 2　佐藤花子 の車両になっています。");
        if (heard) EXPECT_EQ(said(), moved);

        const int logs = logged();
        QFile::remove(pdf());
        folder->clearMsgBoxes();
        folder->answers({tavro::test::ProgramFolder::kEnter});
        way.print(w)->click();
        settle();
        ASSERT_FALSE(folder->msgBoxes().isEmpty());
        const tavro::MsgBoxCall asked = folder->msgBoxes().first();
        EXPECT_TRUE(asked.prompt.startsWith(moved)) << asked.prompt.toStdString();
        EXPECT_EQ(asked.buttons & tavro::vbDefaultButton2, tavro::vbDefaultButton2) << "No is not the default";
        EXPECT_EQ(folder->msgBoxes().size(), 1);
        EXPECT_FALSE(QFile::exists(pdf())) << "printed on Enter";
        EXPECT_EQ(logged(), logs) << "logged on Enter";
        EXPECT_EQ(said(), moved) << "the move is not said in place";

        // Yes prints all the same.
        folder->clearMsgBoxes();
        folder->answers({tavro::vbYes});
        for (const int a : way.printing) folder->answer(a);
        way.print(w)->click();
        settle();
        EXPECT_TRUE(QFile::exists(pdf())) << folder->prompts().join(u'|').toStdString();
        if (u(way.window) == u("frm保険IN")) EXPECT_EQ(logged(), logs + 1);
        folder->answers({tavro::vbYes, tavro::vbYes});
        closeWindows();
        // The shop as it was: car 11 customer 1's プリウス again.
        g_DB->execute(u("UPDATE 車両マスター SET 顧客コード = 1, 車名 = ?, 走行距離 = 42000 WHERE ID = 11"), {u("プリウス")});
        settle();
    }
}

// The due list's ハガキ印刷 (or ﾀｯｸｼｰﾙ印刷) opens the address window beside it, which says how many
// addressees it took and when; the clerk types a margin or the sender's company name, or chooses
// 御中. The same command again hands the same addressees: the window comes back as it stands,
// nothing asked. The customer list's command hands others: asked (No the default); Enter keeps
// the window, the typing and the addressees it took; Yes takes the others afresh.
TEST_F(ShopHandOffs, TheAddressWindowsKeepTheClerksTypingOverASecondHandOff) {
    using tavro::mail::DueList;
    const struct {
        const char* window;
        QPushButton* DueList::*dueCommand;
        QPushButton* frmJin001::*listCommand;
        Typing typing;
        std::function<int(QWidget*)> rows;
    } ways[] = {
        {"FHAGAKI", &DueList::Command3, &frmJin001::Command10,
         {"上マージン typed",
          [](QWidget* w) {
              as<FHAGAKI>(w).SSTab1->setCurrentIndex(3);
              typeAndLeave(as<FHAGAKI>(w).Text1[15], u("5"));
          },
          [](QWidget* w) { return as<FHAGAKI>(w).Text1[15]->text() == u("5"); }},
         [](QWidget* w) { return as<FHAGAKI>(w).FGrid->rows() - 1; }},
        {"FHAGAKI", &DueList::Command3, &frmJin001::Command10,
         typedBox("差出人社名 typed", [](QWidget* w) { return as<FHAGAKI>(w).Text1[9]; }, "ミルダ自動車"),
         [](QWidget* w) { return as<FHAGAKI>(w).FGrid->rows() - 1; }},
        {"FHAGAKI", &DueList::Command3, &frmJin001::Command10,
         {"敬称 御中",
          [](QWidget* w) {
              as<FHAGAKI>(w).SSTab1->setCurrentIndex(0);
              tavro::test::pickFromList(as<FHAGAKI>(w).cmbKei, u("御中"));
          },
          [](QWidget* w) { return as<FHAGAKI>(w).honorific() == u("御中"); }},
         [](QWidget* w) { return as<FHAGAKI>(w).FGrid->rows() - 1; }},
        {"FTACK", &DueList::Command4, &frmJin001::Command11,
         typedBox("左マージン typed", [](QWidget* w) { return as<FTACK>(w).Text1[14]; }, "7"),
         [](QWidget* w) { return as<FTACK>(w).FGrid->rows() - 1; }},
        {"FTACK", &DueList::Command4, &frmJin001::Command11,
         pickedEntry("敬称 御中", [](QWidget* w) { return as<FTACK>(w).cmbKei; }, "御中"),
         [](QWidget* w) { return as<FTACK>(w).FGrid->rows() - 1; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(std::string(way.window) + " / " + way.typing.what);
        for (const int answer : {int(tavro::test::ProgramFolder::kEnter), int(tavro::vbYes)}) {
            SCOPED_TRACE(answer == tavro::vbYes ? "answered Yes" : "answered by Enter");
            frame->TlbMain_ButtonClick(u("bSYAYOTEI"));
            settle();
            ASSERT_TRUE(tavro::isLoaded<frm車検該当一覧>());
            auto& due = tavro::form<frm車検該当一覧>();
            due.ImFDay->setValue(20260401);
            due.ImTDay->setValue(20260430);
            due.Command5->click();
            settle();
            ASSERT_EQ(due.FGrid->rows(), 2);  // 山田太郎's car

            (due.*way.dueCommand)->click();
            settle();
            QPointer<QWidget> w = shownWindow(u(way.window));
            ASSERT_TRUE(w) << "not shown beside the list";
            EXPECT_EQ(way.rows(w), 1);
            const QString took = w->findChild<QLabel*>(u("lblTaken")) ? w->findChild<QLabel*>(u("lblTaken"))->text() : QString();
            EXPECT_TRUE(took.endsWith(u("に受け取った宛先 1件"))) << took.toStdString();
            way.typing.type(w);
            ASSERT_TRUE(way.typing.typed(w));

            // The same addressees again: as it stands.
            folder->clearMsgBoxes();
            (due.*way.dueCommand)->click();
            settle();
            EXPECT_EQ(typingQuestions(), QStringList{});
            w = shownWindow(u(way.window));
            ASSERT_TRUE(w);
            EXPECT_TRUE(way.typing.typed(w)) << "the typing is gone";

            // Other addressees from the customer list: asked, the window shown modally over it.
            auto* list = static_cast<frmJin001*>(screen("frmJin001"));
            ASSERT_TRUE(list);
            ASSERT_EQ(list->FGrid->rows(), 3);
            folder->clearMsgBoxes();
            for (int i = 0; i < 5; ++i) folder->answer(answer);
            bool seen = false, typed = false;
            int rows = 0;
            qsizetype asked = -1;
            auto watch = tavro::test::whenModalNamed(u(way.window), [&](QWidget* m) {
                seen = true;
                typed = way.typing.typed(m);
                rows = way.rows(m);
                asked = typingQuestions().size();
                // The clerk closes it, giving up what is typed there.
                folder->clearAnswers();
                folder->answers({tavro::vbYes});
                m->close();
            });
            (list->*way.listCommand)->click();
            settle();
            if (watch->timer) delete watch->timer.data();
            folder->clearAnswers();
            EXPECT_EQ(asked, 1) << folder->prompts().join(u'|').toStdString();
            ASSERT_TRUE(seen);
            EXPECT_EQ(typed, answer != tavro::vbYes);
            EXPECT_EQ(rows, answer == tavro::vbYes ? 2 : 1);
            closeWindows();
        }
    }
}

// The console's 葉書印刷 opens the card window beside it; 殿 chosen. 葉書印刷 again for the same
// customer: the card window comes back with 殿, nothing asked. For another customer: asked (No the
// default); Enter keeps 殿 and the card of the first; Yes the card of the other with 様. A print
// settles what it printed: once the card of the first printed, the card of the other comes without
// a question.
TEST_F(ShopHandOffs, TheConsolesCardWindowKeepsItsHonorificOverASecondHandOff) {
    frm整備顧客* on = console();
    ASSERT_TRUE(on);
    ASSERT_NO_FATAL_FAILURE(pick(on, 1));
    on->CommandButton4->click();
    settle();
    QPointer<frmPrnHAGAKI> card = dynamic_cast<frmPrnHAGAKI*>(shownWindow(u("frmPrnHAGAKI")));
    ASSERT_TRUE(card);
    const QLabel* took = card->findChild<QLabel*>(u("lblTaken"));
    EXPECT_TRUE(took && took->text().endsWith(u("に受け取った宛先 1件"))) << "it does not say what it took";
    tavro::test::pickFromList(card->cmbKei, u("殿"));
    settle();
    ASSERT_EQ(card->honorific(), u("殿"));

    folder->clearMsgBoxes();
    on->CommandButton4->click();
    settle();
    EXPECT_EQ(typingQuestions(), QStringList{});
    card = dynamic_cast<frmPrnHAGAKI*>(shownWindow(u("frmPrnHAGAKI")));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->honorific(), u("殿"));
    EXPECT_EQ(card->cmbKei->currentText(), u("殿"));

    ASSERT_NO_FATAL_FAILURE(pick(on, 2));
    for (const int answer : {int(tavro::test::ProgramFolder::kEnter), int(tavro::vbYes)}) {
        SCOPED_TRACE(answer == tavro::vbYes ? "answered Yes" : "answered by Enter");
        folder->clearMsgBoxes();
        for (int i = 0; i < 5; ++i) folder->answer(answer);
        on->CommandButton4->click();
        settle();
        folder->clearAnswers();
        EXPECT_EQ(typingQuestions(),
                  QStringList{u("葉書印刷（山田太郎）に入力があります。\r\n入力を破棄して、佐藤花子 の葉書印刷を開きますか？")});
        card = dynamic_cast<frmPrnHAGAKI*>(shownWindow(u("frmPrnHAGAKI")));
        ASSERT_TRUE(card);
        // The card prints its lines downwards, a character a line.
        const QString paper = printed(card).remove(u'\n');
        if (answer == tavro::vbYes) {
            EXPECT_EQ(card->honorific(), u("様"));
            EXPECT_TRUE(paper.contains(u("佐藤"))) << paper.toStdString();
            EXPECT_FALSE(paper.contains(u("山田"))) << paper.toStdString();
        } else {
            EXPECT_EQ(card->honorific(), u("殿"));
            EXPECT_TRUE(paper.contains(u("山田")) && paper.contains(u("殿"))) << paper.toStdString();
            EXPECT_FALSE(paper.contains(u("佐藤"))) << paper.toStdString();
            // Printed: nothing is asked over it; 殿 chosen again is.
            folder->clearMsgBoxes();
            ASSERT_NO_FATAL_FAILURE(pick(on, 1));
            on->CommandButton4->click();
            settle();
            EXPECT_EQ(typingQuestions(), QStringList{}) << "asked over what was printed";
            ASSERT_NO_FATAL_FAILURE(pick(on, 2));
            card = dynamic_cast<frmPrnHAGAKI*>(shownWindow(u("frmPrnHAGAKI")));
            ASSERT_TRUE(card);
            tavro::test::pickFromList(card->cmbKei, u("殿"));
            settle();
        }
    }
}

// The A4 certificate copy (F3) beside the console on car 11 follows every column its hand-off takes
// from the car: 使用者 and 使用者住所, 所有者 and 所有者住所, 車両重量, 型式指定 and 車体番号 (with
// the columns of its characters) stored elsewhere show as stored, and the window says so.
TEST_F(ShopHandOffs, TheA4CopyFollowsEveryColumnItsHandOffTakesFromTheCar) {
    frm整備顧客* on = console();
    ASSERT_TRUE(on);
    ASSERT_NO_FATAL_FAILURE(pick(on, 1, 11));
    press(on, Qt::Key_F3, tavro::test::ProgramFolder::kEnter);
    QPointer<QWidget> w = shownWindow(u("frmPrnA4SET"));
    ASSERT_TRUE(w) << "F3 opened no copy";
    const tavro::Grid& g = *as<LayoutWindowBase>(w).editor->FGrid;
    ASSERT_EQ(g.textMatrix(1, 28), u("ABC-11"));

    g_DB->execute(u("UPDATE 車両マスター SET 使用者 = ?, 使用者住所 = ?, 所有者 = ?, 所有者住所 = ?, 車両重量 = 1500, 型式指定 = 12345, "
                    "車台番号 = 'XYZ-9876' WHERE ID = 11"),
                  {u("山田次郎"), u("東京都千代田区千代田"), u("山田商店"), u("東京都中央区銀座")});
    settle();
    const std::pair<int, const char*> columns[] = {{42, "山田次郎"}, {43, "東京都千代田区千代田"}, {40, "山田商店"}, {41, "東京都中央区銀座"},
                                                   {26, "1500"},     {34, "12345"},              {28, "XYZ-9876"}, {69, "X"},
                                                   {72, "-"},        {76, "6"}};
    for (const auto& [c, value] : columns) EXPECT_EQ(g.textMatrix(1, c), u(value)) << "column " << c << " " << g.textMatrix(0, c).toStdString();
    const auto* said = w->findChild<QLabel*>(u("lblHanded"));
    ASSERT_TRUE(said);
    EXPECT_TRUE(said->isVisible() && said->text().contains(u("登録どおり"))) << said->text().toStdString();
    folder->answers({tavro::vbYes, tavro::vbYes});
    closeWindows();
}

// A value typed on the console and handed on is the clerk's: 山田次郎 typed over the customer's
// name (not stored), F2 or F3; customer 1 renamed 山田一郎 elsewhere. The window keeps 山田次郎 as
// handed and says the stored name beside it; its print asks first (No the default): Enter prints
// and logs nothing.
TEST_F(ShopHandOffs, AValueTypedOnTheConsoleStaysAsHandedAndAStoredChangeBesideItIsAskedAbout) {
    const struct {
        const char* window;
        Qt::Key key;
        std::function<QString(QWidget*)> name;
        std::function<QPushButton*(QWidget*)> print;
    } windows[] = {
        {"frm保険IN", Qt::Key_F2, [](QWidget* w) { return as<frm保険IN>(w).Text8->text(); },
         [](QWidget* w) { return as<frm保険IN>(w).Command1; }},
        {"frmPrnA4SET", Qt::Key_F3, [](QWidget* w) { return as<LayoutWindowBase>(w).editor->FGrid->textMatrix(1, 0); },
         [](QWidget* w) { return as<LayoutWindowBase>(w).editor->Command2; }},
    };
    auto logged = [this] { return folder->openDatabase(u("JIBAIPRN97.mdb"))->scalar(u("SELECT COUNT(*) FROM D_契約")).toInt(); };
    for (const auto& way : windows) {
        SCOPED_TRACE(way.window);
        frm整備顧客* on = console();
        ASSERT_TRUE(on);
        ASSERT_NO_FATAL_FAILURE(pick(on, 1, 11));
        typeAndLeave(on->customer->Text1, u("山田次郎"));
        press(on, way.key, tavro::test::ProgramFolder::kEnter);
        QPointer<QWidget> w = shownWindow(u(way.window));
        ASSERT_TRUE(w) << "no window opened";
        ASSERT_EQ(way.name(w), u("山田次郎"));

        g_DB->execute(u("UPDATE 顧客マスター SET 顧客名 = ? WHERE 顧客コード = 1"), {u("山田一郎")});
        settle();
        EXPECT_EQ(way.name(w), u("山田次郎")) << "the name handed from the console's typing went";
        const auto* said = w->findChild<QLabel*>(u("lblHanded"));
        ASSERT_TRUE(said);
        EXPECT_TRUE(said->isVisible() && said->text().contains(u("「山田次郎」")) && said->text().contains(u("山田一郎")))
            << said->text().toStdString();

        const int logs = logged();
        QFile::remove(pdf());
        folder->clearMsgBoxes();
        folder->answers({tavro::test::ProgramFolder::kEnter});
        way.print(w)->click();
        settle();
        folder->clearAnswers();
        ASSERT_FALSE(folder->msgBoxes().isEmpty()) << "printed without a word";
        const tavro::MsgBoxCall asked = folder->msgBoxes().first();
        EXPECT_TRUE(asked.prompt.contains(u("山田一郎"))) << asked.prompt.toStdString();
        EXPECT_EQ(tavro::enterAnswer(asked.buttons), tavro::vbNo) << asked.prompt.toStdString();
        EXPECT_FALSE(QFile::exists(pdf())) << "printed on Enter";
        EXPECT_EQ(logged(), logs) << "logged on Enter";
        folder->answers({tavro::vbYes, tavro::vbYes, tavro::vbYes});
        closeWindows();
        g_DB->execute(u("UPDATE 顧客マスター SET 顧客名 = ? WHERE 顧客コード = 1"), {u("山田太郎")});
        settle();
    }
}

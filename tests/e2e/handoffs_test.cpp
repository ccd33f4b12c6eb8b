// The files one window writes for another (TEMP.DAT, Temp.vsg, Syaken.vsg, Jibai.vsg, TITL.DAT
// and hyou.vsg): the window they are written for takes them once, when it opens, and keeps what it
// took. Another window writing the file while it stays open changes nothing it shows or prints,
// whatever the clerk does next: print, change a setting that draws the preview again, then print.
#include "customers/handoff.h"
#include "documents/jibaicontract.h"
#include "documents/layoutwindows.h"
#include "mail/fhagaki.h"
#include "mail/frmprnhagaki.h"
#include "mail/frmprnset.h"
#include "mail/ftack.h"
#include "mail/printall.h"
#include "print/picturebox.h"
#include "print/printer.h"
#include "program_start.h"
#include "support/pdfpages.h"
#include "support/showntext.h"
#include "../documents/syaken_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <set>

namespace {

using namespace tavro::test;
using e2e_test::settle;

QString u(const char* s) { return QString::fromUtf8(s); }

// The names the two writers hand on: the first is what the window opened with, the second what
// another window writes while it is open.
const QString kFirst = u("鶴田鶴子");
const QString kSecond = u("亀井亀子");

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

// A hand-off file as its writer leaves it, naming this addressee.
void writeHandOff(tavro::test::ProgramFolder& folder, const QString& file, const QString& name) {
    if (file == u("TEMP.DAT")) {
        ASSERT_EQ(tavro::handoff::writeTempDat({{u("105-0011"), u("東京都港区芝公園四丁目"), u("ハイツ１０１"), {}, name}}), 1);
    } else if (file == u("TITL.DAT") || file == u("hyou.vsg")) {
        tavro::Grid table;
        table.setRows(2);
        table.setCols(3);
        table.setTextMatrix(0, 1, u("顧客名"));
        table.setTextMatrix(0, 2, u("住所"));
        table.setTextMatrix(1, 1, name);
        table.setTextMatrix(1, 2, u("東京都港区"));
        ASSERT_TRUE(tavro::handoff::writeListForPrint(name + u("一覧"), table));
    } else if (file == u("Temp.vsg")) {
        // The due list's grid: the print mark, then the owner's name and address.
        ASSERT_TRUE(layout_test::saveHandOff(folder.file(file), {u("印刷"), u("氏名"), u("郵便番号"), u("住所")},
                                             {{u("True"), name, u("105-0011"), u("東京都港区")}}));
    } else if (file == u("Jibai.vsg")) {
        tavro::jibai::Entries e;
        e.name = name;
        e.address = {u("東京都港区"), u("芝公園四丁目")};
        tavro::Grid grid;
        tavro::jibai::fillJibaiGrid(grid, e);
        ASSERT_TRUE(grid.saveGrid(folder.file(file)));
    } else if (file == u("Syaken.vsg")) {
        // The console's inspection record with the owner's name wherever it names a person.
        const QStringList captions = layout_test::syakenCaptions();
        QStringList record = layout_test::syakenRecord();
        for (int c = 0; c < captions.size() && c < record.size(); ++c)
            if (captions[c].startsWith(u("名前")) || captions[c].contains(u("氏名"))) record[c] = name;
        ASSERT_TRUE(layout_test::saveHandOff(folder.file(file), captions, {record}));
    }
}

// One window that takes a hand-off file: the files it takes (written before it opens) and a
// setting the clerk changes that draws its preview or list again (choosing it twice is choosing it
// once).
struct Reader {
    const char* window;
    QStringList files;
    std::function<void(QWidget*)> changeSetting;
    bool prints = true;  // a print command "印刷実行" prints what it shows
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

const std::vector<Reader>& readers() {
    static const std::vector<Reader> table = {
        {"frmPrnHAGAKI", {u("TEMP.DAT")},
         [](QWidget* w) { chooseLast(as<frmPrnHAGAKI>(w).cmbKei, [w] { as<frmPrnHAGAKI>(w).cmbKei_Click(); }); }},
        {"frmPrnSet", {u("TEMP.DAT")},
         [](QWidget* w) { chooseLast(as<frmPrnSet>(w).cmbPaper, [w] { as<frmPrnSet>(w).cmbPaper_Click(); }); }},
        {"FHAGAKI", {u("TEMP.DAT")},
         [](QWidget* w) {
             FHAGAKI& f = as<FHAGAKI>(w);
             f.ComboNM_Click(f.ComboNM->currentIndex());
         }},
        {"FTACK", {u("TEMP.DAT")}, [](QWidget* w) { as<FTACK>(w).Op_Click(1); }},
        {"PrintAll", {u("TITL.DAT"), u("hyou.vsg")}, [](QWidget* w) {
             if (as<tavro::PrintAll>(w).Chk1->isChecked()) as<tavro::PrintAll>(w).Chk1->click();
         }},
        {"frmPrnHAGAKI裏", {u("Temp.vsg")}, reshowLayout},
        {"frmPrnA4SET", {u("Syaken.vsg")}, reshowLayout},
        {"frm軽車検", {u("Syaken.vsg")}, reshowLayout},
        {"frm軽車検申請管理", {u("Syaken.vsg")}, reshowLayout},
        {"frmPrnJIBAI", {u("Jibai.vsg")}, reshowLayout},
        // The insurance application shows the inspection record in its boxes; it prints only a
        // whole application, which the clerk completes there.
        {"frm保険IN", {u("Syaken.vsg")}, {}, false},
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

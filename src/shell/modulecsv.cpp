#include "shell/modulecsv.h"

#include "platform/formregistry.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/recordcommand.h"
#include "platform/seqfile.h"
#include "shell/frmgage.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <exception>

using namespace tavro;

namespace {

const char* const kFilter = "DATA.txt (*.txt);;ALL FILE (*)";

// Closes the progress window and reports why the export failed.
bool exportFailed(const QString& why) {
    if (isLoaded<frmGage>()) unload<frmGage>();
    QString prompt = QStringLiteral("puf_SaveGridCSV\r\nテキストファイルへの書き出しに失敗しました！");
    if (!why.isEmpty()) prompt += QStringLiteral("\r\n") + why;
    MsgBox(prompt, vbExclamation);
    return false;
}

// A cell as one item of its row's line: a line break becomes a blank, so each row stays one line.
QString cellText(QString s) {
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

}  // namespace

SaveFileDialog saveFileDialog(QWidget* owner) {
    return [owner](const QString& filter) {
        return QFileDialog::getSaveFileName(owner, QString(), QString(), filter);
    };
}

QString puf_FixTxtName(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const QString folder = path.left(cut);
    const QString name = path.mid(cut);
    if (name.isEmpty()) return {};
    // Only the extension (after the last ".") changes: dots inside the name stay.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return path + QStringLiteral(".xls");
    if (name.mid(dot + 1).compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) return path;
    return folder + name.left(dot) + QStringLiteral(".txt");
}

bool puf_SaveGridCSV(const SaveFileDialog& dialog, Grid& grid, qint16 cols, qint32 rows) {
    const QString chosen = dialog ? dialog(QString::fromLatin1(kFilter)) : QString();
    if (chosen.isEmpty()) return false;

    const QString path = puf_FixTxtName(chosen);
    if (path.isEmpty())
        return exportFailed(QStringLiteral("ファイル名が正しくありません：") + QFileInfo(chosen).fileName());
    // The dialog asked about the file the user chose; a different file is asked about here.
    if (path != chosen && QFileInfo::exists(path)) {
        const QString prompt = QFileInfo(path).fileName() + QStringLiteral(" は既に存在します。\r\n上書きしますか？");
        if (!mayActBeyond(prompt, vbYesNo + vbQuestion)) return false;  // Enter keeps that file
    }
    if (cols > grid.cols() || rows > grid.rows()) return exportFailed(QStringLiteral("一覧の範囲を超えています。"));

    try {
        if (QWidget* active = QApplication::activeWindow()) active->repaint();
        grid.repaint();
        frmGage& gage = form<frmGage>();
        gage.ProgressBar1->setValue(0);
        gage.lbl_Mess->setText(QStringLiteral("テキストファイルへ書き出し中！"));
        gage.show();
        gage.repaint();

        // The writer keeps the lines until commit, which replaces the file only when it was
        // written whole. A character Shift-JIS cannot hold is written as 〓.
        SeqWriter out(path, SeqWriter::Mode::Replace, SeqWriter::Unencodable::Replace);
        const double cells = double(cols) * double(rows);
        for (qint32 r = 0; r < rows; ++r) {
            QString line;
            for (qint16 c = 0; c < cols; ++c) {
                line += cellText(grid.textMatrix(r, c));
                line += QLatin1Char(',');
                const int percent = static_cast<int>((c + double(r) * cols) / cells * 100);
                if (percent != gage.ProgressBar1->value()) {
                    gage.ProgressBar1->setValue(percent);
                    gage.ProgressBar1->repaint();
                }
            }
            out.text(line).endRecord();
        }
        if (!out.commit()) return exportFailed(out.errorString());

        gage.lbl_Mess->setText(QStringLiteral("終了しました！"));
        unload<frmGage>();
        grid.repaint();
        if (!out.unencodable().isEmpty())
            MsgBox(QFileInfo(path).fileName() + QStringLiteral(" に書けない文字を〓に置き換えました：") + out.unencodable(),
                   vbExclamation);
        return true;
    } catch (const std::exception& e) {
        return exportFailed(QString::fromLocal8Bit(e.what()));
    }
}

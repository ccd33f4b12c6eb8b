/*
 * SetUp points the app folder, the clock, the message-box handler and g_IniFile at the temporary
 * directory, in that order. TearDown resets each of them and restores g_IniFile from savedIni, so
 * no test leaks globals into the next. Each helper takes a name relative to root.
 */
#pragma once
// An empty program folder in a temporary directory, with the clock fixed and message boxes
// answered (first button) and recorded. For the file and log helpers, which need no databases.
#include "platform/appfolder.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class BareFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).absolutePath();
        tavro::setAppFolder(root);
        tavro::setFixedNow(QDateTime(QDate(2003, 3, 2), QTime(9, 5, 7)));
        tavro::setMsgBoxHandler([this](const tavro::MsgBoxCall& call) {
            boxes << call;
            // Each box returns answer, which a test may change before the call; it starts at vbOK.
            return answer;
        });
        savedIni = g_IniFile;
        g_IniFile = root + QStringLiteral("/Tavro.ini");
    }
    void TearDown() override {
        g_IniFile = savedIni;
        tavro::setMsgBoxHandler({});
        tavro::setFixedNow({});
        tavro::setAppFolder({});
    }

    QString path(const QString& name) const { return root + u'/' + name; }
    void makeDir(const QString& name) const { ASSERT_TRUE(QDir().mkpath(path(name))) << name.toStdString(); }
    void makeFile(const QString& name, const QByteArray& bytes = "x") const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(bytes);
    }
    QByteArray contents(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Also counts a symbolic link whose target is gone, which QFileInfo::exists alone reports as
    // missing.
    bool exists(const QString& name) const { return QFileInfo(path(name)).exists() || QFileInfo(path(name)).isSymLink(); }

    QTemporaryDir dir;
    QString root;
    QList<tavro::MsgBoxCall> boxes;
    int answer = tavro::vbOK;
    QString savedIni;
};

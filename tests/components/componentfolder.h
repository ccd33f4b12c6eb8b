#pragma once
// A program folder holding the two component libraries as built, registered through their own
// entry points, with the program folder pointed at it and message boxes recorded.
#include "platform/appfolder.h"
#include "platform/componentloader.h"
#include "platform/msgbox.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace components_test {

// One folder for the whole test program: a library loaded from it stays loaded.
inline const QString& registeredFolder() {
    static QTemporaryDir dir;
    static const bool ready = [] {
        for (const QString& lib : {tavro::lumirocLibrary(), tavro::pendrelLibrary()})
            QFile::copy(QStringLiteral(TAVRO_BIN_DIR) + u'/' + lib, dir.filePath(lib));
        QString error;
        const bool ok = tavro::registerComponents(dir.path(), &error);
        EXPECT_TRUE(ok) << error.toStdString();
        return ok;
    }();
    Q_UNUSED(ready);
    static const QString path = dir.path();
    return path;
}

// Points the program folder at a folder and records every message box for one test.
class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        tavro::setAppFolder(registeredFolder());
        tavro::setMsgBoxHandler([this](const tavro::MsgBoxCall& call) {
            prompts << call.prompt;
            titles << call.title;
            return tavro::vbOK;
        });
    }
    void TearDown() override {
        tavro::setMsgBoxHandler({});
        tavro::setAppFolder({});
    }
    QStringList prompts;
    QStringList titles;
};

}  // namespace components_test

/*
 * Checks that appFile joins a relative name onto the folder given to setAppFolder, turning
 * backslashes into slashes, and returns empty for names that are absolute, empty or climb out with
 * "..".
 */
#include "platform/appfolder.h"

#include <gtest/gtest.h>

using namespace tavro;

TEST(AppFolder, FilesStayInsideTheProgramFolder) {
    setAppFolder("/opt/shop");
    EXPECT_EQ(appFile("Tavro.mdb"), "/opt/shop/Tavro.mdb");
    EXPECT_EQ(appFile("DATA\\x.txt"), "/opt/shop/DATA/x.txt");
    EXPECT_EQ(appFile("../etc/passwd"), "");
    EXPECT_EQ(appFile("DATA/../../x"), "");
    EXPECT_EQ(appFile("/etc/passwd"), "");
    EXPECT_EQ(appFile(""), "");
    // Clears the folder again so that later tests do not inherit /opt/shop.
    setAppFolder({});
}

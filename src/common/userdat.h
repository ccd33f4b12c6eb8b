#pragma once
// The sender lines read back from USER.DAT.
#include <QString>

extern QString g_Sender[5];

// Fills g_Sender from USER.DAT in the program folder (five empty lines when the file is missing).
void pus_ReadUserDat();

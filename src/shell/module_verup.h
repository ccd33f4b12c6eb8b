#pragma once
// One-off upgrade of the customer table 顧客マスター of the sales product's database Miruda.mdb.

// Adds the 25 upgrade columns to 顧客マスター of Miruda.mdb in the program folder (a column
// already there is left as it is), all in one transaction, and sets g_VerUpFlag to 1. When the
// file is missing or a step fails, says so in a message box, changes nothing and leaves
// g_VerUpFlag alone.
void pus_顧客VerUP();

/*
 * Storage for the shared stock records and current IDs, all starting zeroed or empty.
 */
#include "common/vehicle_stock.h"

typZaikoSyaryo g_ZaikoSyaryo;
typZaikoLink g_ZaikoLink;
typZaikoPhoto g_ZaikoPhoto;
typZaikoSiire g_ZaikoSiire;
qint32 g_ZaikoSiireID = 0;
qint32 g_ZaikoSyaryoID = 0;
qint32 g_ZaikoLID = 0;

#pragma once
// The generated shop of tavro-bench: always the same shop for the same size N.
//
// Customers and vehicles: N customers (Japanese names with half-width readings, addresses from
// a generated postal table) and about 1.5 vehicles each, inspections expiring over 2026-2028
// (about 2,100 cars a month at 50,000 customers).
// Slips: 4 N slip headers numbered in date order over 2015-2026, about 5 lines each, and N
// payments. One company customer (the "large" customer) has a slip every N/100 slips (500 at
// 50,000), a fifth of them on one vehicle (the "large" vehicle) with 20 lines each: 100 slips,
// 2,000 lines.
#include "setup/postal_import.h"

#include <QString>

#include <vector>

namespace tavro {
class Database;
}

namespace bench {

struct Address {
    QString code, text;
};

struct Vehicle {
    int id = 0;
    int customer = 0;
};

struct Shop {
    std::vector<Address> addresses;  // the postal table's addresses, in stored order
    std::vector<Vehicle> vehicles;
    int largeCustomer = 0;
    int largeVehicle = 0;
    int largeVehicleSlips = 0;
    int slips = 0;
    qint64 lines = 0;
    int payments = 0;
};

// A generated postal table: every prefecture, a dozen cities each and forty towns a city.
std::vector<tavro::setup::postal::Row> postalRows();

// Customers and vehicles (the shop of the customer list).
void fillCustomers(tavro::Database& db, int n, Shop& shop);
// Slips, their lines and payments for the customers and vehicles of shop.
void fillSlips(tavro::Database& db, int n, Shop& shop);

}  // namespace bench

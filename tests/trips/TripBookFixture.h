#pragma once

// The trip book's fixture on the test's database: vehicle A with T1 (31 Dec 2021 22:00 to
// 1 Jan 2022 01:00, 1000 to 1040), T2 (5 Mar 2022 08:00 to 09:30, 1040 to 1090) and T3
// (10 Mar 2022, 1090 to 1390); vehicle B with one trip.

#include "../refuelling/RefuellingFixtures.h"

struct TripBookFixture {
    int a = 0;
    int b = 0;
    int t1 = 0;
    int t2 = 0;
    int t3 = 0;
    int tb = 0;

    // Empties the trips and vehicles and writes the fixture again.
    void fill()
    {
        Database& db = Database::main();
        Exec(db, QStringLiteral("DELETE FROM jizdy"));
        Exec(db, QStringLiteral("DELETE FROM auta"));
        a = Fixture::AddVehicle(QStringLiteral("A"));
        b = Fixture::AddVehicle(QStringLiteral("B"));
        const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
        Fixture::Trip first{QDateTime(QDate(2021, 12, 31), QTime(22, 0)),
                            1000,
                            1040,
                            QDateTime(QDate(2022, 1, 1), QTime(1, 0)),
                            QStringLiteral("O'Brien"),
                            QStringLiteral("%"),
                            QStringLiteral("_")};
        first.driver = driver;
        first.type = 1;
        t1 = Fixture::AddTrip(a, first);
        t2 = Fixture::AddTrip(a, Fixture::Trip{QDateTime(QDate(2022, 3, 5), QTime(8, 0)), 1040, 1090,
                                               QDateTime(QDate(2022, 3, 5), QTime(9, 30)),
                                               QStringLiteral("brno")});
        t3 = Fixture::AddTrip(a, Fixture::Trip{QDateTime(QDate(2022, 3, 10), QTime(0, 0)), 1090, 1390,
                                               QDateTime(QDate(2022, 3, 10), QTime(6, 0)),
                                               QStringLiteral("Čáslav")});
        tb = Fixture::AddTrip(b, Fixture::Trip{QDateTime(QDate(2022, 4, 2), QTime(7, 0)), 500, 520});
    }
};

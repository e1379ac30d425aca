#pragma once

// The filter and search fixture: vehicle A with
//   apr      10 Apr 2021 08:00-09:00, Brno -> Praha, purpose "O'Neil", business, note "50%",
//            driver Jan, customer Eva
//   cross    30 Apr 2021 23:00 -> 1 May 2021 01:00, "Brno " -> Čáslav, note "a_b"
//   mar      31 Mar 2021 23:30 -> 1 Apr 2021 00:30, Zbraslav
//   newYear  31 Dec 2021 22:00 -> 1 Jan 2022 01:00, Ostrava, note "ab"
//   jan      5 Jan 2022, Brno over "u Brno", driver Petr
// and vehicle B with one trip, 12 Apr 2021 from Brno; trip documents of A numbered 12, 112, 1200
// and 21.

#include "BookRecordFixture.h"

struct BookFilterFixture {
    int a = 0, b = 0;
    int jan = 0, petr = 0, eva = 0;
    int apr = 0, cross = 0, mar = 0, newYear = 0, janTrip = 0, tb = 0;
    int d12 = 0, d112 = 0, d1200 = 0, d21 = 0;

    void fill()
    {
        Database& db = Database::main();
        for (const char* table : {"jizdy", "doklady_jizdy", "auta", "ridici", "kontakty"})
            Exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        a = Fixture::AddVehicle(QStringLiteral("A"));
        b = Fixture::AddVehicle(QStringLiteral("B"));
        jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
        petr = Fixture::AddDriver(QStringLiteral("Petr"), QStringLiteral("Dvorak"));
        eva = Fixture::AddContact(QStringLiteral("Eva"), QStringLiteral("Mala"));
        const auto at = [](int y, int m, int d, int h, int min = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min));
        };
        Fixture::Trip t{at(2021, 4, 10, 8),     100, 150, at(2021, 4, 10, 9), QStringLiteral("Brno"),
                        QStringLiteral("Praha")};
        t.purpose = QStringLiteral("O'Neil");
        t.type = 1;
        t.note = QStringLiteral("50%");
        t.driver = jan;
        t.customer = eva;
        apr = Fixture::AddTrip(a, t);
        Fixture::Trip c{at(2021, 4, 30, 23),     150, 200, at(2021, 5, 1, 1), QStringLiteral("Brno "),
                        QStringLiteral("Čáslav")};
        c.note = QStringLiteral("a_b");
        cross = Fixture::AddTrip(a, c);
        mar = Fixture::AddTrip(a, Fixture::Trip{at(2021, 3, 31, 23, 30), 50, 100, at(2021, 4, 1, 0, 30),
                                                QStringLiteral("Zbraslav")});
        Fixture::Trip n{at(2021, 12, 31, 22), 200, 260, at(2022, 1, 1, 1), QStringLiteral("Ostrava")};
        n.note = QStringLiteral("ab");
        newYear = Fixture::AddTrip(a, n);
        Fixture::Trip j{at(2022, 1, 5, 7),       260, 300, {}, QStringLiteral("Brno"), {},
                        QStringLiteral("u Brno")};
        j.driver = petr;
        janTrip = Fixture::AddTrip(a, j);
        tb = Fixture::AddTrip(b, Fixture::Trip{at(2021, 4, 12, 7), 10, 20, {}, QStringLiteral("Brno")});

        const auto document = [&](int number, int day) {
            Fixture::Document d{at(2021, 6, day, 8), day * 10, day * 10 + 5, number,
                                QStringLiteral("Jihlava")};
            return Fixture::AddDocument(a, d);
        };
        d12 = document(12, 1);
        d112 = document(112, 2);
        d1200 = document(1200, 3);
        d21 = document(21, 4);
    }
};

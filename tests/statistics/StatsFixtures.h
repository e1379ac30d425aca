#pragma once

// The statistics' own rows of the other subsystems' tables, written straight into the test's
// database, and look-ups into the built rows by their captions.

#include <QDate>
#include <QString>
#include <QTest>
#include <QVariant>

#include "../refuelling/RefuellingFixtures.h"
#include "core/Settings.h"
#include "statistics/StatRows.h"

namespace StatsFixture
{

inline void AddExpenditure(int vehicle, double amount, const QDate& date)
{
    InsertRow(QStringLiteral("vydaje"),
              {QStringLiteral("aid"), QStringLiteral("cena"), QStringLiteral("datum")},
              {vehicle, amount, date});
}

inline void AddIncome(int vehicle, double amount, const QDate& date)
{
    InsertRow(QStringLiteral("prijmy"),
              {QStringLiteral("aid"), QStringLiteral("cena"), QStringLiteral("datum")},
              {vehicle, amount, date});
}

inline void AddInspection(int vehicle, const QString& text, const QDate& due, int shown = 1)
{
    InsertRow(QStringLiteral("prohlidky"),
              {QStringLiteral("aid"), QStringLiteral("popis"), QStringLiteral("datum"),
               QStringLiteral("statistiky")},
              {vehicle, text, due, shown});
}

inline void AddTyreChange(int vehicle, const QDate& date, int odometer, int kind)
{
    InsertRow(QStringLiteral("pneu"),
              {QStringLiteral("aid"), QStringLiteral("datum"), QStringLiteral("tachometr"),
               QStringLiteral("typ_pneu")},
              {vehicle, date, odometer, kind});
}

// Empties every table the statistics read, so each case starts from its own rows (a table a case
// dropped on purpose stays away).
inline void ClearTables()
{
    for (const char* table : {"opravy", "vydaje", "prijmy", "prohlidky", "pneu", "body", "jizdy",
                              "vymena_tacho", "tankovani", "ridici", "auta"}) {
        try {
            Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        } catch (const DatabaseError&) {
        }
    }
}

// A widget of a window by its object name; the test stops without it.
template <typename T> T* Child(const QObject* window, const char* name)
{
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

// Waits until a statistics window that is showing has the figures of its start page: they are
// computed once the window is on the screen. False when they do not come.
template <typename Window> bool WaitForFigures(Window* window)
{
    return QTest::qWaitForWindowExposed(window) &&
           QTest::qWaitFor([window] { return !window->awaitingFigures(); });
}

// Waits until a change of a statistics window's dates has settled and its page has been computed
// for it. False when it does not settle.
template <typename Window> bool SettleDates(Window* window)
{
    return QTest::qWaitFor([window] { return !window->rangeSettling(); });
}

// Shows a statistics window as the program does and waits for its figures.
template <typename Window> bool ShowWithFigures(Window* window)
{
    window->show();
    return WaitForFigures(window);
}

template <typename Rows> bool HasLabel(const Rows& rows, const QString& label)
{
    for (const Statistics::StatRow& row : rows)
        if (row.label == label)
            return true;
    return false;
}

// The first row with this label, else the first whose label starts with it; nullptr without one.
template <typename Rows> const Statistics::StatRow* Find(const Rows& rows, const QString& label)
{
    for (const Statistics::StatRow& row : rows)
        if (row.label == label)
            return &row;
    for (const Statistics::StatRow& row : rows)
        if (row.label.startsWith(label))
            return &row;
    return nullptr;
}

template <typename Rows> QString ValueOf(const Rows& rows, const QString& label)
{
    const Statistics::StatRow* row = Find(rows, label);
    return row ? row->value : QStringLiteral("<absent>");
}

// One database for a whole test class, in the program's data folder: US number formats, litres,
// "CZK"; each case empties the tables first (ClearTables).
class World
{
public:
    // False when the database did not open.
    bool open()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_env = std::make_unique<TestEnvironment>();
        SetDisplayUnits(0);
        if (!Settings::Mena.write(QStringLiteral("CZK")))
            return false;
        InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
        return PripojDBExecute();
    }
    void close()
    {
        OdpojDBExecute();
        m_env.reset();
        QLocale::setDefault(QLocale::c());
    }
    TestEnvironment& env() { return *m_env; }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

} // namespace StatsFixture

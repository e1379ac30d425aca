#pragma once

// Office rows written directly for the tests of the office data, on a new database or on one of
// the first program generation upgraded to the current version (no foreign keys).

#include <memory>

#include <QtTest>

#include "../refuelling/VehicleFixtures.h"
#include "TestSupport.h"
#include "store/CodeLists.h"
#include "store/Database.h"

Q_DECLARE_METATYPE(Shape)
Q_DECLARE_METATYPE(CodeList)

// The three code lists of the office as a column "list" of a test's data.
inline void AddOfficeLists()
{
    QTest::addColumn<CodeList>("list");
    QTest::newRow("groups") << CodeList::LicenceGroups;
    QTest::newRow("positions") << CodeList::Positions;
    QTest::newRow("categories") << CodeList::CompanyCategories;
}

// Both shapes as the global data of a test class: every test runs on each.
inline void AddShapes()
{
    QTest::addColumn<Shape>("shape");
    QTest::newRow("new") << Shape::New;
    QTest::newRow("upgraded") << Shape::UpgradedVersion1;
}

// A database of the running global row's shape in the environment's data folder, open as the
// program's connection.
inline void OpenShapedDatabase(const TestEnvironment& env)
{
    QFETCH_GLOBAL(Shape, shape);
    OpenVehicleDatabase(shape, env.dataFolder() + QStringLiteral("office.fdb"));
}
// The same in a new test environment.
inline std::unique_ptr<TestEnvironment> OpenShapedDatabase()
{
    auto env = std::make_unique<TestEnvironment>();
    OpenShapedDatabase(*env);
    return env;
}

// Inserts one row with these columns and values (a null QVariant is NULL); returns its id.
inline int AddRow(const QString& table, const QStringList& columns, const QVariantList& values)
{
    return InsertRow(table, columns, values);
}

inline int RowCount(const QString& table, const QString& where = QStringLiteral("1 = 1"),
                    const QVariantList& values = {})
{
    return Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where),
                  values)
        .toInt();
}

// The driver's links as (link id, group id), in stored order.
inline QList<QPair<int, int>> DriverLinks(int driver)
{
    QList<QPair<int, int>> links;
    for (const QVariantMap& row :
         Rows(Database::main(),
              QStringLiteral("SELECT id, ridicak_id FROM ridici_ridicaky WHERE ridic_id = ?"), {driver}))
        links.append(
            {row.value(QStringLiteral("ID")).toInt(), row.value(QStringLiteral("RIDICAK_ID")).toInt()});
    return links;
}

// The ids of the driver's groups, in stored order.
inline QList<int> DriverGroupIds(int driver)
{
    QList<int> ids;
    for (const auto& link : DriverLinks(driver))
        ids << link.second;
    return ids;
}

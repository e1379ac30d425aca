#pragma once

// What the import benchmarks share: the yardstick (the rows through a bare prepared INSERT), the
// import's own steps without its backup, and their comparison over the sizes.

#include <cstdio>
#include <functional>
#include <optional>

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "BenchSupport.h"
#include "output/CsvImportModel.h"

namespace Bench
{

// An import benchmark's options: 10,000 and 100,000 rows (`smallestSize` rows with --smallest),
// the import at most twice the yardstick.
inline Options ImportOptions(const QStringList& args, int runs, int smallestSize)
{
    Options defaults;
    defaults.runs = runs;
    defaults.target = 2.0;
    defaults.fullSizes = {10000, 100000};
    Options options = ReadOptions(args, defaults);
    if (options.smallest)
        options.fullSizes = {smallestSize};
    return options;
}

// (a): `count` rows' values straight into `statement` in one transaction. False after saying why.
inline bool InsertRaw(Database& db, const QString& statement, int count,
                      const std::function<QVariantList(int row)>& values)
{
    try {
        Transaction tx(db);
        QSqlQuery query(db.handle());
        query.setForwardOnly(true);
        if (!query.prepare(statement))
            throw DatabaseError(query.lastError().text());
        for (int row = 0; row < count; ++row) {
            const QVariantList bound = values(row);
            for (int i = 0; i < bound.size(); ++i)
                query.bindValue(i, bound.at(i));
            if (!query.exec())
                throw DatabaseError(query.lastError().text());
        }
        tx.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the raw insert failed: %s\n", e.what());
        return false;
    }
    return true;
}

// (b): the import's time without its backup, in ms: the file read into the grid (its first line
// skipped), the rules' fields assigned to its columns in their order, every row checked, then all
// stored. None after saying why.
inline std::optional<double> TimeImport(Database& db, const QString& path, CsvImportRules& rules)
{
    QElapsedTimer timer;
    timer.start();
    CsvImportModel grid;
    grid.setFields(rules.fields());
    CsvReadOptions read;
    read.skipFirstRow = true;
    CsvImportResult result;
    try {
        grid.load(path, read);
        for (int column = 0; column < rules.fields().size(); ++column)
            grid.assign(column, rules.fields().at(column).id);
        QList<QVariantList> checked;
        result.problems = CheckAll(db, grid.table(), rules, {}, &checked);
        if (result.problems.isEmpty())
            result = StoreCheckedRows(db, rules.insertStatement(), checked, {}, &rules);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the import failed: %s\n", e.what());
        return std::nullopt;
    }
    const qint64 total = timer.nsecsElapsed();
    if (result.outcome != CsvImportResult::Outcome::Imported || result.imported != grid.table().rows.size()) {
        std::fprintf(
            stderr, "the import stored nothing: %s\n",
            qPrintable(result.problems.isEmpty() ? QString() : CsvProblemLine(result.problems.first())));
        return std::nullopt;
    }
    return total / 1e6;
}

// The import benchmarks: in each run, at each size, the file written anew (untimed), then the
// yardstick (the same rows through a bare prepared INSERT) and the import of the file, each in ms,
// the two taking turns at going first. The sizes take turns too (in order in even runs, backwards
// in odd ones), so that a change in the machine's load falls on every size alike; at full size an
// untimed run of the smallest size comes first, where the database is new and no cache warm.
// Prints the medians and the import's time per row, and reports (Bench::Report) the ratio at each
// size against options.target and, at full size, how many times as long a row takes at the
// largest size as at the smallest against perRowTarget. Returns the exit code: 2 when the file or
// the yardstick failed, 1 when the import failed or a target was missed, else 0.
struct ImportComparison {
    std::function<QByteArray(int size)> file;                         // also makes the rows
    std::function<bool()> yardstick;                                  // false after saying why
    std::function<std::optional<double>(const QString& path)> import; // none after saying why
};

inline int CompareImport(const char* benchmark, const Options& options, double perRowTarget,
                         const QString& path, const ImportComparison& comparison)
{
    const QList<int> sizes = options.sizes();
    QList<QList<double>> raw(sizes.size()), imported(sizes.size());
    for (int r = options.smallest ? 0 : -1; r < options.runCount(); ++r) {
        for (qsizetype k = 0; k < (r < 0 ? 1 : sizes.size()); ++k) {
            const qsizetype index = r % 2 == 1 ? sizes.size() - 1 - k : k;
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(comparison.file(sizes.at(index))) < 0) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 2;
            }
            file.close();
            QList<double> untimed;
            QList<double>& rawTimes = r < 0 ? untimed : raw[index];
            QList<double>& importTimes = r < 0 ? untimed : imported[index];
            const auto yardstick = [&] {
                QElapsedTimer timer;
                timer.start();
                if (!comparison.yardstick())
                    return false;
                rawTimes << timer.nsecsElapsed() / 1e6;
                return true;
            };
            const auto import = [&] {
                const std::optional<double> ms = comparison.import(path);
                if (ms)
                    importTimes << *ms;
                return ms.has_value();
            };
            // Even runs: the yardstick first; odd ones: the import.
            const int yardstickTurn = r % 2 == 1 ? 1 : 0;
            for (int turn = 0; turn < 2; ++turn) {
                if ((turn == yardstickTurn) ? !yardstick() : !import())
                    return turn == yardstickTurn ? 2 : 1;
            }
        }
    }

    bool missed = false;
    QList<double> perRow;
    std::printf("%10s %12s %12s %8s %12s\n", "rows", "raw ms", "import ms", "ratio", "us per row");
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const double a = Median(raw.at(i));
        const double b = Median(imported.at(i));
        perRow << b * 1000 / sizes.at(i);
        std::printf("%10d %12.2f %12.2f %8.2f %12.2f\n", sizes.at(i), a, b, b / a, perRow.last());
        if (!ReportAgainstFloor(benchmark, QStringLiteral("import"), sizes.at(i), b / a, options.target,
                                options.smallest))
            missed = true;
    }
    if (!options.smallest &&
        !Report(benchmark, QStringLiteral("time per row, largest / smallest size"), sizes.last(),
                perRow.last() / perRow.first(), perRowTarget, "x", options.smallest))
        missed = true;
    return missed ? 1 : 0;
}

} // namespace Bench

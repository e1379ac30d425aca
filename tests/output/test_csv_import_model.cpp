#include <memory>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestEnvironment.h"
#include "output/CsvImportModel.h"

namespace
{

enum Field { Date, Amount, Note };

QList<CsvField> fields()
{
    return {{Date, QStringLiteral("Date"), true},
            {Amount, QStringLiteral("Amount"), true},
            {Note, QStringLiteral("Note"), false}};
}

CsvReadOptions options(QChar separator, bool skipFirstRow = false, int maxRows = -1)
{
    CsvReadOptions o;
    o.separator = separator;
    o.skipFirstRow = skipFirstRow;
    o.maxRows = maxRows;
    return o;
}

QStringList row(const CsvImportModel& model, int r)
{
    QStringList cells;
    for (int c = 0; c < model.columnCount(); ++c)
        cells << model.index(r, c).data().toString();
    return cells;
}

} // namespace

class TestCsvImportModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_model = std::make_unique<CsvImportModel>();
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_model->setFields(fields());
    }
    void cleanup()
    {
        m_tester.reset();
        m_model.reset();
    }

    // The first data row sets the columns: a shorter row shows empty cells, a longer one's extra
    // cells are not shown. Row 0 holds the assignments.
    void gridFromFirstRow()
    {
        const QString path = write("Date;Amount;Note\n1.1.2022;10;a\n2.1.2022\n3.1.2022;30;c;;extra\n");
        m_model->load(path, options(QLatin1Char(';'), true));
        QCOMPARE(m_model->columnCount(), 3);
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(row(*m_model, 0), (QStringList{"", "", ""}));
        QCOMPARE(row(*m_model, 1), (QStringList{"1.1.2022", "10", "a"}));
        QCOMPARE(row(*m_model, 2), (QStringList{"2.1.2022", "", ""}));
        QCOMPARE(row(*m_model, 3), (QStringList{"3.1.2022", "30", "c"}));
        QCOMPARE(m_model->table().rows.at(2).cells.size(), 5); // kept for the shape check

        m_model->assign(1, Amount);
        QCOMPARE(row(*m_model, 0), (QStringList{"", "Amount", ""}));
        QCOMPARE(m_model->index(0, 1).data(CsvImportModel::FieldIdRole).toInt(), int(Amount));
        QCOMPARE(m_model->index(0, 0).data(CsvImportModel::FieldIdRole).toInt(), -1);
    }

    // A field stands above one column: assigning it elsewhere moves it; "Unused" clears.
    void assignments()
    {
        m_model->load(write("a;b;c\n"), options(QLatin1Char(';')));
        QVERIFY(!IsColumnAssigned(*m_model, Date));
        m_model->assign(0, Date);
        QVERIFY(IsColumnAssigned(*m_model, Date));
        m_model->assign(2, Date);
        QCOMPARE(m_model->assignment(0), -1);
        QCOMPARE(m_model->assignment(2), int(Date));
        m_model->assign(0, Note);
        m_model->assign(2, -1);
        QVERIFY(!IsColumnAssigned(*m_model, Date));
        QVERIFY(IsColumnAssigned(*m_model, Note));
        QCOMPARE(row(*m_model, 0), (QStringList{"Note", "", ""}));
    }

    // A wrong separator for a moment does not lose the assignments of the columns it hides; while
    // hidden they count as not assigned.
    void assignmentsSurviveReloads()
    {
        const QString path = write("1.1.2022;10;oil\n");
        m_model->load(path, options(QLatin1Char(';')));
        m_model->assign(0, Date);
        m_model->assign(2, Note);

        m_model->load(path, options(QLatin1Char(',')));
        QCOMPARE(m_model->columnCount(), 1);
        QVERIFY(IsColumnAssigned(*m_model, Date));
        QVERIFY(!IsColumnAssigned(*m_model, Note));
        QCOMPARE(m_model->table().assignedColumn(Note), -1);

        m_model->load(path, options(QLatin1Char(';'), false, 1));
        QCOMPARE(row(*m_model, 0), (QStringList{"Date", "", "Note"}));
        QCOMPARE(m_model->table().assignedColumn(Note), 2);
    }

    // A file without data rows shows one empty row; a new showing empties everything.
    void emptyAndCleared()
    {
        m_model->load(write("Date;Amount\n"), options(QLatin1Char(';'), true));
        QCOMPARE(m_model->rowCount(), 2);
        QCOMPARE(m_model->columnCount(), 1);
        QCOMPARE(row(*m_model, 1), QStringList{""});
        m_model->assign(0, Date);

        m_model->clear();
        QCOMPARE(m_model->rowCount(), 1);
        QCOMPARE(m_model->columnCount(), 1);
        QCOMPARE(m_model->index(0, 0).data().toString(), QString());
        QVERIFY(!IsColumnAssigned(*m_model, Date));
        QVERIFY(m_model->table().rows.isEmpty());
    }

    // A file that cannot be read leaves the grid as it was.
    void failedLoadKeepsGrid()
    {
        m_model->load(write("a;b\n"), options(QLatin1Char(';')));
        m_model->assign(1, Amount);
        QVERIFY_THROWS_EXCEPTION(CsvError, m_model->load(write("x;\"y\n"), options(QLatin1Char(';'))));
        QCOMPARE(row(*m_model, 1), (QStringList{"a", "b"}));
        QCOMPARE(m_model->assignment(1), int(Amount));
    }

    // Other fields (another language's captions, another import) keep the assignments of the ids
    // they still have and show their captions.
    void fieldsChange()
    {
        m_model->load(write("a;b\n"), options(QLatin1Char(';')));
        m_model->assign(0, Date);
        m_model->assign(1, Note);
        m_model->setFields({{Date, QStringLiteral("Datum"), true}, {Amount, QStringLiteral("Částka"), true}});
        QCOMPARE(row(*m_model, 0), (QStringList{"Datum", ""}));
        QVERIFY(!IsColumnAssigned(*m_model, Note));
    }

private:
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("f%1.csv").arg(++m_files));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    TestEnvironment m_env;
    QTemporaryDir m_dir;
    int m_files = 0;
    std::unique_ptr<CsvImportModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

QTEST_MAIN(TestCsvImportModel)
#include "test_csv_import_model.moc"

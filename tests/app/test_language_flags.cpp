// Every shipped language file has the flag picture that the language choice shows beside it.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

#include "TestSupport.h"

class TestLanguageFlags : public QObject
{
    Q_OBJECT

private slots:
    void everyLanguageHasAFlag()
    {
        const QString folder = sourceDir() + QStringLiteral("/resources/lang/");
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files);
        QVERIFY(files.size() >= 2); // english and czech at least
        for (const QString& file : files) {
            const QString flag = folder + QFileInfo(file).completeBaseName() + QStringLiteral(".png");
            const QImage image(flag);
            QVERIFY2(!image.isNull(), qPrintable(flag + QStringLiteral(" is missing or not a picture")));
        }
    }
};

QTEST_GUILESS_MAIN(TestLanguageFlags)
#include "test_language_flags.moc"

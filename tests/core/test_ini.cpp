/*
 * Checks the Ini class against raw file bytes. It covers how values are read as bool, integer and
 * float, how keys are matched regardless of case with the first match winning, and how each write
 * reaches the file at once. It also checks escaping of awkward keys and all-or-nothing batches
 * through SettingsBatch or beginBatch/commitBatch. Further tests cover failed saves, read-only and
 * private access, and the text encodings read. Each test writes the file with writeRaw, opens an
 * Ini on it, and compares readRaw with the exact expected bytes, and cleanup deletes the file
 * between rows.
 */
#include <cerrno>
#include <cstring>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "TestEnvironment.h"
#include "core/Ini.h"
#include "core/Settings.h"

class TestIni : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves every test of the object, and path() always names the same file
    // in it.
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("t.ini")); }
    void writeRaw(const QByteArray& bytes)
    {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readRaw()
    {
        QFile f(path());
        // A missing or unreadable file reads as empty bytes, not as a failure.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void cleanup()
    {
        QFile::remove(path());
        // writtenForms changes the default locale, which decides the decimal separator of written
        // floats.
        QLocale::setDefault(QLocale::c());
    }

    void valueForms_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<double>("asFloat");
        QTest::newRow("one") << "1" << true << 1 << 1.0;
        QTest::newRow("zero") << "0" << false << 0 << 0.0;
        QTest::newRow("any non-zero number is true") << "-7" << true << -7 << -7.0;
        // ReadBool reads only numbers, with any non-zero value true. A word gives false, and the
        // integer and float readers return their defaults, 42 and 99.
        QTest::newRow("word is not a number") << "true" << false << 42 << 99.0;
        // Floats accept both a comma and a point. Integers reject either, so 42 is returned.
        QTest::newRow("decimal comma") << "2,5" << false << 42 << 2.5;
        QTest::newRow("decimal point") << "2.5" << false << 42 << 2.5;
        // A "$" prefix marks hex for integers. 0xFF000005 does not fit in a positive int, so it
        // wraps negative. ReadFloat does not take the hex form.
        QTest::newRow("hex colour wraps negative") << "$FF000005" << true << int(0xFF000005) << 99.0;
        QTest::newRow("blanks around") << "  12  " << true << 12 << 12.0;
    }
    void valueForms()
    {
        QFETCH(QString, raw);
        writeRaw("[s]\nk=" + raw.toUtf8() + "\n");
        Ini ini(path());
        QFETCH(bool, asBool);
        QCOMPARE(ini.ReadBool("s", "k", false), asBool);
        QFETCH(int, asInt);
        QCOMPARE(ini.ReadInteger("s", "k", 42), asInt);
        QFETCH(double, asFloat);
        QCOMPARE(ini.ReadFloat("s", "k", 99.0), asFloat);
    }

    void writtenForms_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("expectedFloat");
        QTest::newRow("point locale") << "en_US" << QByteArray("k=1.25");
        QTest::newRow("comma locale") << "cs_CZ" << QByteArray("k=1,25");
    }
    void writtenForms()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        Ini ini(path());
        QVERIFY(ini.WriteFloat("f", "k", 1.25));
        QVERIFY(ini.WriteBool("b", "on", true));
        QVERIFY(ini.WriteBool("b", "off", false));
        // The colour is written as a signed decimal: 0xFF000005 as qint32 is -(0x100000000 -
        // 0xFF000005) = -16777211.
        QVERIFY(ini.WriteInteger("c", "clWindow", qint32(0xFF000005)));
        QVERIFY(ini.WriteInteger("c", "red", 0x000000FF));
        const QByteArray raw = readRaw();
        QFETCH(QByteArray, expectedFloat);
        QVERIFY2(raw.contains(expectedFloat), raw.constData());
        QVERIFY(raw.contains("on=1\noff=0\n"));
        QVERIFY(raw.contains("clWindow=-16777211\nred=255\n"));
        Ini again(path());
        QCOMPARE(again.ReadFloat("f", "k", 0), 1.25);
        QCOMPARE(again.ReadInteger("c", "clWindow", 0), qint32(0xFF000005));
    }

    void caseInsensitiveAndFirstWins()
    {
        // This file has duplicate keys in different case, blanks and quotes around a value, '='
        // inside a value, and a line without '='. It also has a second section whose name differs
        // only in case.
        writeRaw("[Dialogs]\ndlgSDBCaption=First\nDLGSDBCAPTION=Second\n  spaced = \"Ahoj\"  \n"
                 "comma=a,b=c\nno equals line\n[dialogs]\nother=x\n"
                 "[paths]\nC:\\dir=1\nends\\=2\n");
        Ini ini(path());
        // A backslash that escapes nothing is itself; a line whose only "=" follows a backslash
        // is read as it always was.
        QCOMPARE(ini.ReadSection("paths"), (QStringList{"C:\\dir", "ends\\"}));
        // In "ends\=2" the backslash escapes nothing, so the key is "ends\" and the value is "2".
        QCOMPARE(ini.ReadString("paths", "ends\\"), QString("2"));
        QCOMPARE(ini.ReadString("dialogs", "DLGSDBCAPTION"), QString("First"));
        QCOMPARE(ini.ReadString("DIALOGS", "spaced"), QString("Ahoj"));
        QCOMPARE(ini.ReadString("Dialogs", "comma"), QString("a,b=c"));
        QCOMPARE(ini.ReadSection("Dialogs"), QStringList({"dlgSDBCaption", "spaced", "comma"}));
        // The section's values in one read give what ReadString gives key by key.
        using Values = QList<std::pair<QString, QString>>;
        QCOMPARE(ini.ReadSectionValues("DIALOGS"),
                 (Values{{"dlgSDBCaption", "First"}, {"spaced", "Ahoj"}, {"comma", "a,b=c"}}));
        QVERIFY(ini.ReadSectionValues("missing").isEmpty());
        QVERIFY(!ini.ValueExists("Dialogs", "no equals line"));
        // The first section of a name is the one that is read and written.
        QCOMPARE(ini.ReadString("Dialogs", "other", "missing"), QString("missing"));
        // The write changes the first matching key in place, keeping the key's spelling from the
        // file.
        QVERIFY(ini.WriteString("DIALOGS", "dlgsdbcaption", "New"));
        QCOMPARE(Ini(path()).ReadString("Dialogs", "dlgSDBCaption"), QString("New"));
        QVERIFY(readRaw().contains("dlgSDBCaption=New\n"));
    }

    void fileOrderAndWriteThrough()
    {
        writeRaw("; comment kept\n[b]\nz=1\na=2\n\n[a]\nx=1\n");
        Ini ini(path());
        QVERIFY(ini.WriteString("b", "m", "3"));
        QVERIFY(ini.WriteString("c", "new", "4"));
        // Every write reached the file at once, in file order, comments kept.
        QCOMPARE(readRaw(), QByteArray("; comment kept\n[b]\nz=1\na=2\nm=3\n\n[a]\nx=1\n[c]\nnew=4\n"));
        QCOMPARE(ini.ReadSections(), QStringList({"b", "a", "c"}));
        QCOMPARE(ini.ReadSection("b"), QStringList({"z", "a", "m"}));
        QVERIFY(ini.DeleteKey("B", "A"));
        QVERIFY(ini.EraseSection("A"));
        // Deleting is case-insensitive. Erasing [a] removes its header and keys but keeps the
        // blank line before it.
        QCOMPARE(readRaw(), QByteArray("; comment kept\n[b]\nz=1\nm=3\n\n[c]\nnew=4\n"));
    }

    void unstorableNamesChangeNothing_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("empty key") << "s"
                                   << ""
                                   << "v";
        QTest::newRow("section with bracket") << "s]x"
                                              << "k"
                                              << "v";
        QTest::newRow("line break in value") << "s"
                                             << "k"
                                             << "one\ntwo";
    }
    void unstorableNamesChangeNothing()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeRaw("[s]\nk=old\n");
        Ini ini(path());
        // An empty key, a ']' in a section name or a line break in a value cannot be stored. The
        // write returns false and touches neither the file nor the loaded values.
        QVERIFY(!ini.WriteString(section, key, value));
        QCOMPARE(readRaw(), QByteArray("[s]\nk=old\n"));
        QCOMPARE(ini.ReadString("s", "k"), QString("old"));
    }

    // Any key text is stored so that it reads back as itself (escaped in the file where a plain
    // key would lose or change it), beside the keys already there, and can be deleted again; a
    // value written exactly keeps its blanks and quotes, one written plainly reads trimmed.
    void keysAndValuesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line"); // as the file holds it
        const auto row = [](const char* name, const QString& key, const QString& value,
                            const QByteArray& line) { QTest::newRow(name) << key << value << line; };
        row("trailing blank", "trail ", "trail ", "trail\\ =\"trail \"");
        row("leading blank", " lead", " lead", "\\ lead=\" lead\"");
        row("blank alone", " ", "x", "\\ =x");
        row("tab and blanks at both ends", "\t a b \t", "v", "\\\t\\ a b\\ \\\t=v");
        // The '=' inside the key is escaped so that the first unescaped '=' still splits key from
        // value. The value's own '=' stays plain.
        row("equals", "a=b", "a=b", "a\\=b=a=b");
        row("bracket at the start", "[e]", "[e]", "\\[e]=[e]");
        row("bracket inside", "a[e]", "a[e]", "a[e]=a[e]");
        row("semicolon at the start", ";c", ";c", "\\;c=;c");
        row("slashes", "6.5/8 a/b", "6.5/8 a/b", "6.5/8 a/b=6.5/8 a/b");
        // Backslashes are doubled only in the key. The value is written as it is.
        row("backslash", "C:\\dir\\", "C:\\dir\\", "C:\\\\dir\\\\=C:\\dir\\");
        row("escape-like text", "\\n\\=", "v", "\\\\n\\\\\\==v");
        row("line breaks", "one\ntwo\r\n", "v", "one\\ntwo\\r\\n=v");
        // The exact value gets an extra pair of quotes, because reading strips one pair.
        row("quoted", "\"q\"", "\"q\"", "\"q\"=\"\"q\"\"");
        row("everything", " [x]=;\\/ ", " [x]=;\\/ ", "\\ [x]\\=;\\\\/\\ =\" [x]=;\\/ \"");
    }
    void keysAndValuesReadBackAsWritten()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        writeRaw("[s]\nk=old\n");
        {
            Ini ini(path());
            QVERIFY(ini.WriteExactString("s", key, value));
            // Writing another key after the escaped one shows it is added in file order like any
            // other key.
            QVERIFY(ini.WriteString("s", "after", "1"));
        }
        QCOMPARE(readRaw(), "[s]\nk=old\n" + line + "\nafter=1\n");
        Ini ini(path());
        QCOMPARE(ini.ReadSection("s"), (QStringList{"k", key, "after"}));
        QCOMPARE(ini.ReadString("s", key), value);
        QVERIFY(ini.ValueExists("s", key));
        QCOMPARE(ini.ReadString("s", "k"), QStringLiteral("old"));
        // A plain write of " new " reads back trimmed, unlike the exact write above.
        QVERIFY(ini.WriteString("s", key, " new "));
        QCOMPARE(Ini(path()).ReadString("s", key), QStringLiteral("new"));
        QVERIFY(ini.DeleteKey("s", key));
        // Deleting the escaped key restores the file byte for byte.
        QCOMPARE(readRaw(), QByteArray("[s]\nk=old\nafter=1\n"));
    }

    void failedSaveKeepsTheValueAndReportsIt()
    {
        // A save that cannot be renamed into place (the name is now a non-empty folder) fails
        // as a whole: the writer says so and the loaded values stay as they were.
        writeRaw("[s]\nk=old\n");
        Ini ini(path());
        QVERIFY(QFile::remove(path()));
        // A non-empty folder now takes the file's name, so the save cannot be renamed into place.
        QVERIFY(QDir().mkpath(path() + "/child"));
        QVERIFY(!ini.WriteString("s", "k", "new"));
        QCOMPARE(ini.ReadString("s", "k"), QString("old"));
        QVERIFY(QDir(path()).removeRecursively());
    }

    // A batch reaches the file once, at its commit, and is all or nothing.
    void batchSavedOnceAtCommit()
    {
        writeRaw("[s]\nk=old\n");
        Ini ini(path());
        {
            SettingsBatch batch(ini);
            batch.set(SettingKey<QString>{"s", "k", {}}, QStringLiteral("new"))
                .set(SettingKey<int>{"t", "n", 0}, 7);
            // Erasing a section that does not exist still succeeds, and it adds nothing to the
            // saved file.
            QVERIFY(ini.EraseSection("u"));
            QCOMPARE(ini.ReadString("s", "k"), QString("new")); // readers see the batch
            QCOMPARE(readRaw(), QByteArray("[s]\nk=old\n"));    // the file does not, yet
            QVERIFY(batch.commit());
        }
        // The one save holds the changed key and the new section [t].
        QCOMPARE(readRaw(), QByteArray("[s]\nk=new\n[t]\nn=7\n"));
    }

    void batchFailureLeavesEverything_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a write refused") << "refused";
        QTest::newRow("the save fails") << "save";
        QTest::newRow("cancelled") << "cancel";
    }
    void batchFailureLeavesEverything()
    {
        QFETCH(QString, how);
        writeRaw("[s]\nk=old\n");
        Ini ini(path());
        {
            SettingsBatch batch(ini);
            batch.set(SettingKey<QString>{"s", "k", {}}, QStringLiteral("new"));
            batch.set(SettingKey<QString>{"s", "other", {}}, QStringLiteral("added"));
            // A direct write while a batch is open joins the batch. After the batch fails, k is
            // "old", not "again".
            QVERIFY(ini.WriteString("s", "k", "again"));
            if (how == "refused")
                QVERIFY(!ini.WriteString("s", "", "x"));
            if (how == "save") {
                QVERIFY(QFile::remove(path()));
                QVERIFY(QDir().mkpath(path() + "/child"));
            }
            // In the "cancel" row the batch is destroyed without a commit, which discards it like
            // a failure.
            if (how != "cancel")
                QVERIFY(!batch.commit());
        }
        QCOMPARE(ini.ReadString("s", "k"), QString("old"));
        QVERIFY(!ini.ValueExists("s", "other"));
        QVERIFY(!ini.inBatch());
        if (how == "save")
            QVERIFY(QDir(path()).removeRecursively());
        else
            QCOMPARE(readRaw(), QByteArray("[s]\nk=old\n"));
    }

    // Clear in a batch writes the file afresh in one save; a failed save keeps the old file whole
    // and tells why.
    void clearWritesAfresh()
    {
        writeRaw("; old comment\n[0]\na=1\n[1]\na=2\n[2]\na=3\n");
        Ini ini(path());
        // beginBatch and commitBatch are the same batch used directly on the Ini. Clear empties
        // the loaded sections at once, but not the file.
        ini.beginBatch();
        QVERIFY(ini.Clear());
        QVERIFY(ini.ReadSections().isEmpty());
        QVERIFY(ini.WriteString("0", "a", "new"));
        QCOMPARE(readRaw(), QByteArray("; old comment\n[0]\na=1\n[1]\na=2\n[2]\na=3\n"));
        QVERIFY(ini.commitBatch());
        // The file is written afresh, so the old comment and sections are gone.
        QCOMPARE(readRaw(), QByteArray("[0]\na=new\n"));
        QVERIFY(ini.lastError().isEmpty());

        // A disk with room for a few bytes only: the save fails part way, for every user, root
        // included.
        const QString longPath = dir.filePath(QString(250, QLatin1Char('n')));
        {
            QFile f(longPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[0]\na=new\n");
        }
        Ini full(longPath);
        full.beginBatch();
        QVERIFY(full.Clear());
        QVERIFY(full.WriteString("5", "a", "x"));
        {
            // The limit is held only for the commit and is lifted when this block ends.
            const FullDisk disk(4);
            QVERIFY(!full.commitBatch());
        }
        // The error text is the system's message for a full disk.
        QCOMPARE(full.lastError(), QString::fromLocal8Bit(std::strerror(ENOSPC)));
        // The loaded values go back to what the file holds.
        QCOMPARE(full.ReadSections(), QStringList{"0"});
        QFile f(longPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[0]\na=new\n"));
        // Exactly one file starts with the long name, and no hidden file is left, so the failed
        // save leaves no temporary behind.
        QCOMPARE(QDir(dir.path()).entryList({QFileInfo(longPath).fileName() + "*"}, QDir::Files).size(), 1);
        QCOMPARE(QDir(dir.path()).entryList({".*"}, QDir::Files | QDir::Hidden),
                 QStringList()); // no temporary
        f.close();
        QFile::remove(longPath);
    }

    void readOnlyRefusesWrites()
    {
        writeRaw("[s]\nk=old\n");
        Ini ini(path(), Ini::Access::ReadOnly);
        QCOMPARE(ini.ReadString("s", "k"), QString("old"));
        QVERIFY(!ini.WriteString("s", "k", "new"));
        QVERIFY(!ini.EraseSection("s"));
        QVERIFY(!ini.DeleteKey("s", "k"));
        QCOMPARE(ini.ReadString("s", "k"), QString("old"));
        QCOMPARE(readRaw(), QByteArray("[s]\nk=old\n"));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8") << QByteArray("[s]\nk=Výdaje Řidiči\n");
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF[s]\nk=Výdaje Řidiči\n");
        QTest::newRow("windows-1250") << QByteArray("[s]\nk=V\xFD"
                                                    "daje \xD8idi\xE8i\n");
        QTest::newRow("utf-16le with bom")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(u"[s]\nk=Výdaje Řidiči\n"), 40);
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        writeRaw(bytes);
        QCOMPARE(Ini(path()).ReadString("s", "k"), QString::fromUtf8("Výdaje Řidiči"));
    }

    void privateFileMode()
    {
        Ini ini(path(), Ini::Access::Private);
        QVERIFY(ini.WriteString("pripojeni", "RemDBPwd", "x"));
        struct stat st {
        };
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &st), 0);
        // Private access leaves the file readable and writable by its owner only.
        QCOMPARE(st.st_mode & 0777, 0600u);
    }
};

QTEST_GUILESS_MAIN(TestIni)
#include "test_ini.moc"

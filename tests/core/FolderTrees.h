#pragma once

// Folder trees on disk for the tests of the file walk and the finder windows.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtTest>

namespace FolderTrees
{

// A file of `size` bytes at root + relative path, its folders made as needed.
inline void makeFile(const QString& root, const QString& relative, qint64 size = 10)
{
    const QString path = QDir(root).filePath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(QByteArray(size, 'x')), size);
}

inline void makeLink(const QString& root, const QString& relative, const QString& target)
{
    const QString path = QDir(root).filePath(relative);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(QFile::link(target, path));
}

// `width` folders, each with `width` empty subfolders (width² + width folders in all) and one
// matching database in the root. Returns the number of folders made.
inline int makeWideTree(const QString& root, int width)
{
    // mkdir(2) itself: twenty thousand folders are made in a fraction of QDir's time.
    int made = 0;
    const QByteArray base = QFile::encodeName(root);
    if (::mkdir(base.constData(), 0755) != 0)
        return made;
    for (int i = 0; i < width; ++i) {
        const QByteArray top = base + "/d" + QByteArray::number(i);
        if (::mkdir(top.constData(), 0755) != 0)
            return made;
        ++made;
        for (int j = 0; j < width; ++j) {
            if (::mkdir((top + "/e" + QByteArray::number(j)).constData(), 0755) != 0)
                return made;
            ++made;
        }
    }
    makeFile(root, QStringLiteral("vozlog.fdb"));
    return made;
}

} // namespace FolderTrees

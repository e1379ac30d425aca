#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

// Reads PDF files back with poppler's tools (poppler-utils), as a user's viewer would.
namespace PdfTools
{

inline QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of one page (from 1), or of the whole file for page 0.
inline QString text(const QString& path, int page = 0)
{
    QStringList arguments{QStringLiteral("-layout")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

// One "Key: value" line of pdfinfo ("Pages", "Title", "Page size" ...); with -meta the XMP too.
inline QString info(const QString& path, const QString& key)
{
    const QString out = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(out).captured(1).trimmed();
}

inline QString metadata(const QString& path)
{
    return run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
}

// The text of one XMP entry by its qualified name ("dc:title", "dc:creator", "dc:description"),
// the items of a list or alternative joined by new lines; empty when the entry is missing.
inline QString xmp(const QString& path, const QString& name)
{
    QXmlStreamReader xml(metadata(path));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.qualifiedName() != name)
            continue;
        QStringList items;
        QString item; // the reader may hand one text over in pieces
        while (!xml.atEnd() && !(xml.isEndElement() && xml.qualifiedName() == name)) {
            xml.readNext();
            if (xml.isCharacters())
                item += xml.text();
            else if (xml.isEndElement() && !item.trimmed().isEmpty())
                items << item.trimmed();
            if (!xml.isCharacters())
                item.clear();
        }
        return items.join(QLatin1Char('\n'));
    }
    return QString();
}

inline QString fonts(const QString& path)
{
    return run(QStringLiteral("pdffonts"), {path});
}

} // namespace PdfTools

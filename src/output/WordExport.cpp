/*
 * Opens every Word export the same way. It sets the document's title, writes the creation moment
 * into the page header, and writes the program's name, version and home page into the footer, each
 * in the look set by setLook. It then moves the cursor back to the body, so the caller's later
 * writes land there.
 */
#include "output/WordExport.h"

#include "core/DateFormat.h"
#include "output/DocxWriter.h"
#include "output/TextExport.h"

void BeginWordExport(DocxDocument& document, const QString& heading, const QDateTime& createdOn,
                     const QString& homePage)
{
    document.setTitle(heading);
    const auto setLook = [&document] {
        document.setFont(QStringLiteral("Arial"));
        document.setSize(8);
        document.setBold(true);
        document.setAlignment(DocxDocument::Alignment::Right);
    };
    document.setPart(DocxDocument::Part::Header);
    setLook();
    document.typeText(DateFormat::FormatDateTime(createdOn));
    document.setPart(DocxDocument::Part::Footer);
    setLook();
    document.typeText(ProgramNameAndVersion());
    document.typeParagraph();
    // Only the home page line loses bold; the name-and-version paragraph above it keeps the look
    // setLook gave the footer.
    document.setBold(false);
    document.typeText(homePage);
    document.setPart(DocxDocument::Part::Body);
}

#pragma once

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>

// An answer for ScriptedDialogs to the print preview: the report printed into a PDF file at
// `path`, as the preview's Print would print it, and the preview accepted. Any other dialog is
// rejected.
inline int PrintPreviewToPdf(QDialog* dialog, const QString& path)
{
    auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
    if (!preview)
        return int(QDialog::Rejected);
    QPrinter* printer = preview->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    emit preview->paintRequested(printer);
    return int(QDialog::Accepted);
}

#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "output/ReportLayout.h"

namespace Bench
{

// The yardstick of the report benchmarks: a laid-out report's texts painted straight onto a
// QPdfWriter, one drawText per text at the place the report puts it. Returns milliseconds.
inline double PaintTextsAlone(const ReportDocument& document, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(path);
    writer.setPageLayout(document.definition->pageLayout());
    QPainter painter(&writer);
    const double perMm = writer.logicalDpiX() / 25.4;
    painter.setFont(QFont(QStringLiteral("Arial"), 10));
    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const ReportPrimitive& primitive : document.pages.at(p).primitives)
            if (primitive.kind == ReportPrimitive::Kind::Text) {
                const QRectF& r = primitive.rect;
                painter.drawText(QRectF(r.x() * perMm, r.y() * perMm, r.width() * perMm, r.height() * perMm),
                                 int(primitive.align | Qt::AlignVCenter | Qt::TextSingleLine),
                                 primitive.text);
            }
    }
    painter.end();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace Bench

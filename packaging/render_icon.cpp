// Renders the program's SVG icon to the PNG sizes of the icon theme, at build time:
// render_icon <icon.svg> <theme folder> <size>... writes <theme folder>/<size>x<size>/apps/<name>.png.

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Each size after the first two arguments makes one square PNG. The first bad size or failed write
// stops the run, and the sizes before it stay written. Exit code 2 means wrong arguments; 1 means
// an unreadable SVG or a folder that cannot be written.
int main(int argc, char* argv[])
{
    // A build machine may have no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: render_icon <icon.svg> <theme folder> <size>...\n");
        return 2;
    }
    QSvgRenderer renderer(args.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // completeBaseName drops only the last suffix, so "app.icon.svg" becomes "app.icon.png".
    const QString name = QFileInfo(args.at(1)).completeBaseName() + QStringLiteral(".png");
    for (qsizetype i = 3; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size <= 0) {
            std::fprintf(stderr, "render_icon: not a size: %s\n", qPrintable(args.at(i)));
            return 2;
        }
        // Premultiplied ARGB cleared to transparent keeps whatever the SVG does not paint
        // see-through in the PNG.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // The painter ends before the save, so every drawing step has reached the image.
        painter.end();
        // %2 appears twice, so both take the size: theme folder "icons" and size 48 give
        // "icons/48x48/apps".
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "render_icon: cannot write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}

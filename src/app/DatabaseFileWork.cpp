#include "app/DatabaseFileWork.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include "core/LongOperation.h"
#include "gui/MainWindowApi.h"

namespace
{

// The chunk of store's CopyFileInto.
constexpr qint64 kCopyChunk = 1 << 20;

} // namespace

std::function<void()> CopySteps(const QString& file, double from, double to)
{
    const qint64 chunks = std::max<qint64>(1, (QFileInfo(file).size() + kCopyChunk - 1) / kCopyChunk);
    auto copied = std::make_shared<qint64>(0);
    return [=] {
        *copied = std::min(*copied + 1, chunks);
        LongOperation::progress(from + (to - from) * double(*copied) / double(chunks));
        LongOperation::step();
    };
}

void ShowBriefMainNotice(const QString& text, int milliseconds)
{
    MainWindowApi* window = mainWindow();
    if (!window)
        return;
    window->ZobrazPanel(text);
    QObject* context =
        window->widget() ? static_cast<QObject*>(window->widget()) : QCoreApplication::instance();
    QTimer::singleShot(milliseconds, context, [] {
        if (MainWindowApi* current = mainWindow())
            current->SkryjPanel();
    });
}

// The log panel under a flooding device: streams log lines through the
// logger's logCreated into a real LogFrame in a shown window, paced like a
// device that floods the line, and prints
//   - the cost per line (appending it plus the frames drawn meanwhile) of the
//     first and of the last 10,000 lines, and their ratio;
//   - the longest frame while streaming: from the window's update request to
//     the frame swapped, and the longest gap between two frames;
//   - the memory the lines hold (the heap's growth) against the text's own
//     size (its UTF-8 bytes).
// Exits with 1 when a figure is missed: a ratio above 1.5, a frame or a gap
// between frames longer than 50 ms, memory above 3 times the text. Run by
// hand (the offscreen platform unless QT_QPA_PLATFORM says otherwise):
//
//   logframe_bench [LINES [LINES_PER_SECOND]]   (default 100000 at 2000)

#include "logger.h"
#include "startup.h"
#include "vyxmanager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int BlockLines = 10000;
constexpr double MaxCostRatio = 1.5;
constexpr double MaxFrameMs = 50;
constexpr double MaxMemoryFactor = 3;
constexpr int TickMs = 5;

// The window: only the panel, filling it. The harness lies in the resources'
// qml/ folder as far as imports go, so that it reaches the styled controls.
const char Harness[] = "import QtQuick\n"
                       "import \"types\" as T\n"
                       "T.ApplicationWindow {\n"
                       "    width: 700; height: 900; visible: true\n"
                       "    T.LogFrame { objectName: \"frame\"; anchors.fill: parent }\n"
                       "}\n";

const char Empty[] = "import QtQml\nQtObject {}\n";

// The bytes the heap hands out now.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// What a flooding VYX2 sends: received data of varied length, with now and
// then a beacon or a status answer.
QString deviceLine(int n)
{
    static const char hex[] = "0123456789ABCDEF";
    QString text;
    switch (n % 7) {
    case 3:
        text = QStringLiteral("+BC=");
        break;
    case 5:
        return QStringLiteral("+TX=0,%1").arg(n % 100);
    default:
        text = QStringLiteral("+RX=");
        break;
    }
    const int bytes = 4 + (n * 7) % 28;
    for (int i = 0; i < 2 * bytes; ++i)
        text += QLatin1Char(hex[(n + i * 3) % 16]);
    return text;
}

// Frame times of a window: from its update request to the frame swapped.
class FrameClock : public QObject
{
public:
    FrameClock(QQuickWindow *window, const QElapsedTimer &clock)
        : m_clock(clock)
    {
        window->installEventFilter(this);
        connect(window, &QQuickWindow::frameSwapped, this, &FrameClock::onFrameSwapped);
    }

    // Frames while measuring only.
    void setMeasuring(bool measuring) { m_measuring = measuring; }
    qint64 frameNs() const { return m_frameNs; } // all frames, summed
    qint64 worstFrameNs() const { return m_worstFrameNs; }
    qint64 worstGapNs() const { return m_worstGapNs; }
    int frames() const { return m_frames; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && m_requestedAt < 0)
            m_requestedAt = m_clock.nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    void onFrameSwapped()
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (m_measuring) {
            if (m_requestedAt >= 0) {
                const qint64 frame = now - m_requestedAt;
                m_frameNs += frame;
                m_worstFrameNs = std::max(m_worstFrameNs, frame);
            }
            if (m_lastSwap >= 0)
                m_worstGapNs = std::max(m_worstGapNs, now - m_lastSwap);
            ++m_frames;
        }
        m_lastSwap = now;
        m_requestedAt = -1;
    }

    const QElapsedTimer &m_clock;
    bool m_measuring = false;
    qint64 m_requestedAt = -1;
    qint64 m_lastSwap = -1;
    qint64 m_frameNs = 0;
    qint64 m_worstFrameNs = 0;
    qint64 m_worstGapNs = 0;
    int m_frames = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int total = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int rate = args.size() > 2 ? args.at(2).toInt() : 2000;
    if (total < 2 * BlockLines || rate <= 0) {
        std::fprintf(stderr, "usage: logframe_bench [LINES (at least %d) [LINES_PER_SECOND]]\n", 2 * BlockLines);
        return 2;
    }

    // The start-up of the program, with an empty main file; the panel's window
    // comes from the harness.
    QTemporaryDir dir;
    const QString emptyMain = dir.filePath(QStringLiteral("Empty.qml"));
    QFile file(emptyMain);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(Empty) < 0)
        return 2;
    file.close();
    QQmlApplicationEngine engine;
    Startup::Options options;
    options.mainQml = QUrl::fromLocalFile(emptyMain);
    if (!Startup::start(engine, options))
        return 2;
    QQmlComponent component(&engine);
    component.setData(Harness, QUrl(QStringLiteral("qrc:/qml/LogFrameBench.qml")));
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    const int managerType = qmlTypeId("com.ortane.qml", 1, 0, "VyxManager");
    auto *manager = engine.singletonInstance<VyxManager *>(managerType);
    if (!window || !manager) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 2;
    }
    QObject *frame = window->findChild<QObject *>(QStringLiteral("frame"));
    Logger *logger = manager->logger();

    QElapsedTimer clock;
    clock.start();
    FrameClock frames(window, clock);
    // The window up and drawn before the first line.
    frames.setMeasuring(true);
    while (frames.frames() == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    frames.setMeasuring(false);

    const qint64 heapBefore = heapInUse();
    qint64 textBytes = 0;
    qint64 appendNs = 0;
    int sent = 0;
    // The time spent so far, appending and drawing.
    const auto spent = [&] { return appendNs + frames.frameNs(); };
    // Where the first block ended and the last one began: lines and time.
    int firstLines = 0;
    qint64 firstNs = 0;
    int lastFrom = -1;
    qint64 lastFromNs = 0;
    const qint64 start = clock.nsecsElapsed();

    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(TickMs);
    QObject::connect(&pace, &QTimer::timeout, &app, [&] {
        // The lines due by now, however late the timer fires.
        const qint64 due = std::min<qint64>(total, (clock.nsecsElapsed() - start) * rate / 1000000000 + 1);
        const qint64 t0 = clock.nsecsElapsed();
        for (; sent < due; ++sent) {
            const QString line = deviceLine(sent);
            // The line as the panel gets it: "[hh:mm:ss:zzz] [VYX] " and the text.
            textBytes += 21 + line.toUtf8().size();
            logger->createLog(Logger::VYX, line);
        }
        appendNs += clock.nsecsElapsed() - t0;
        if (firstLines == 0 && sent >= BlockLines) {
            firstLines = sent;
            firstNs = spent();
        }
        if (lastFrom < 0 && sent >= total - BlockLines) {
            lastFrom = sent;
            lastFromNs = spent();
        }
        if (sent == total) {
            pace.stop();
            // The frames of the last lines.
            QTimer::singleShot(100, &app, &QCoreApplication::quit);
        }
    });
    frames.setMeasuring(true);
    pace.start();
    app.exec();
    frames.setMeasuring(false);

    // What the lines hold, not what the script engine has yet to collect.
    engine.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qint64 heapAfter = heapInUse();
    const double seconds = (clock.nsecsElapsed() - start) / 1e9;
    const double firstLineNs = double(firstNs) / firstLines;
    const double lastLineNs = double(spent() - lastFromNs) / (total - lastFrom);
    const double ratio = lastLineNs / firstLineNs;
    const double worstFrameMs = frames.worstFrameNs() / 1e6;
    const double worstGapMs = frames.worstGapNs() / 1e6;
    const double heldBytes = double(heapAfter - heapBefore);
    const double memoryFactor = heldBytes / double(textBytes);
    const int lineCount = frame->property("lineCount").toInt();

    std::printf("lines streamed: %d in %.1f s (%.0f lines/s asked, %.0f reached), %d in the panel\n", sent, seconds,
                double(rate), sent / seconds, lineCount);
    std::printf("frames drawn: %d, %.1f s appending, %.1f s drawing\n", frames.frames(), appendNs / 1e9,
                frames.frameNs() / 1e9);
    std::printf("cost per line, first %d: %.1f us\n", BlockLines, firstLineNs / 1000);
    std::printf("cost per line, last %d: %.1f us\n", BlockLines, lastLineNs / 1000);
    std::printf("last/first: %.2f (at most %.1f)\n", ratio, MaxCostRatio);
    std::printf("longest frame: %.1f ms, longest gap between frames: %.1f ms (at most %.0f)\n", worstFrameMs,
                worstGapMs, MaxFrameMs);
    std::printf("memory held: %.1f MiB for %.1f MiB of text: %.2f times (at most %.0f)\n", heldBytes / 1048576.0,
                textBytes / 1048576.0, memoryFactor, MaxMemoryFactor);

    const bool met = lineCount == total && ratio <= MaxCostRatio && worstFrameMs <= MaxFrameMs
            && worstGapMs <= MaxFrameMs && memoryFactor <= MaxMemoryFactor;
    std::printf("%s\n", met ? "figures met" : "FIGURES MISSED");
    delete window;
    return met ? 0 : 1;
}

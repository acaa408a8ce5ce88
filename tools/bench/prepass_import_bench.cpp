// Imports generated pass files of 10,000 and 100,000 passes and prints the time
// per pass of each step; the cost must grow linearly with the number of passes.
// Exits with 1 when 100,000 passes take more than 12 times as long as 10,000.

#include "prepassmodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {

const QDateTime Reference(QDate(2023, 3, 26), QTime(0, 0), Qt::UTC);
constexpr int Runs = 5;
constexpr double MaxGrowth = 12.0;

// Passes in random order over 30 days around the reference time, so that the
// import drops some and has to sort the rest.
bool writePassFile(const QString &path, int passCount)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out << "Satellite,Start date/time,Middle date/time,End date/time,Duration,Middle elevation,"
           "Start azimuth,Middle azimuth,End azimuth\n";
    QRandomGenerator random(42);
    for (int i = 0; i < passCount; ++i) {
        const QDateTime start = Reference.addSecs(random.bounded(-86400, 29 * 86400));
        const int duration = random.bounded(60, 900);
        out << "SAT" << (i % 8) << ',' << start.toString("MM-dd-yyyy hh:mm:ss") << ",x,x,"
            << QTime(0, 0).addSecs(duration).toString("hh:mm:ss") << ',' << random.bounded(5, 90) << ",1,2,3\n";
    }
    return out.status() == QTextStream::Ok;
}

// Best of several runs, in nanoseconds per pass.
double nsPerPass(int passCount, const std::function<void()> &prepare, const std::function<void()> &step)
{
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < Runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        step();
        best = std::min(best, double(timer.nsecsElapsed()) / passCount);
    }
    return best;
}

bool import(PrepassModel &model, const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) && model.importCsv(file, Reference);
}

struct Timings
{
    double import = 0;
    double reimport = 0;
    double drain = 0;
};

Timings measure(const QString &path, int passCount)
{
    PrepassModel model;
    Timings timings;
    timings.import = nsPerPass(passCount, [&] { model.clear(); }, [&] { import(model, path); });
    // Importing again replaces (and frees) every row, as a change of UTC time does.
    timings.reimport = nsPerPass(passCount, [&] { import(model, path); }, [&] { import(model, path); });
    // The transmission engine marks the first pass active and drops it when it is over.
    timings.drain = nsPerPass(passCount, [&] { import(model, path); }, [&] {
        while (model.rowCount() > 0) {
            model.setIsActive(0, true);
            model.remove(0);
        }
    });
    return timings;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QList<int> sizes { 10000, 100000 };
    QList<Timings> results;

    for (const int size : sizes) {
        const QString path = dir.filePath(QStringLiteral("passes_%1.csv").arg(size));
        if (!dir.isValid() || !writePassFile(path, size)) {
            std::fprintf(stderr, "Unable to write %s\n", qPrintable(path));
            return 2;
        }
        PrepassModel check;
        if (!import(check, path)) {
            std::fprintf(stderr, "Import of %s failed\n", qPrintable(path));
            return 2;
        }
        const Timings t = measure(path, size);
        std::printf("%7d passes (%d kept): import %.0f ns/pass, re-import %.0f ns/pass, drain %.0f ns/pass\n", size,
                    check.rowCount(), t.import, t.reimport, t.drain);
        results << t;
    }

    // Total time grows by size ratio times per-pass ratio.
    const double sizeRatio = double(sizes.at(1)) / sizes.at(0);
    bool linear = true;
    const auto report = [&](const char *step, double small, double large) {
        const double growth = sizeRatio * large / small;
        std::printf("%-9s 100000 passes take %.1fx the time of 10000 (limit %.0fx)\n", step, growth, MaxGrowth);
        linear = linear && growth <= MaxGrowth;
    };
    report("import", results.at(0).import, results.at(1).import);
    report("re-import", results.at(0).reimport, results.at(1).reimport);
    report("drain", results.at(0).drain, results.at(1).drain);
    std::printf("%s\n", linear ? "linear: OK" : "linear: FAILED");
    return linear ? 0 : 1;
}

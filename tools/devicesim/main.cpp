// Serves a scripted fake device on a pseudo-terminal, for trying the program by
// hand: prints the port path to open, then answers until interrupted.
//
//   vyx-devicesim [SCRIPT]
//
// SCRIPT holds one rule a line: the request, a tab, then the answers separated
// by tabs, e.g. "AT+PING=?<TAB>+OK". Lines starting with # are comments.

#include "fakedevice.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    FakeDevice device;
    if (!device.start()) {
        QTextStream(stderr) << "Unable to create a pseudo-terminal\n";
        return 1;
    }

    const QStringList args = app.arguments();
    if (args.size() > 1) {
        QFile script(args.at(1));
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream(stderr) << "Unable to read " << args.at(1) << "\n";
            return 1;
        }
        QTextStream in(&script);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            QStringList fields = line.split(QLatin1Char('\t'));
            const QString request = fields.takeFirst().trimmed();
            device.addReply(request, fields);
        }
    }

    QObject::connect(&device, &FakeDevice::requestReceived, [](const QString &request) {
        QTextStream(stdout) << "<< " << request << Qt::endl;
    });

    QTextStream(stdout) << device.portName() << Qt::endl;
    return app.exec();
}

// Serves a scripted fake device on a pseudo-terminal, for trying the program by
// hand: prints the port path to open, then answers until interrupted.
//
//   vyx-devicesim [--board VYX1|VYX2|MOX|ROAMLET] [SCRIPT]
//
// --board answers as that board type does (BoardScript). SCRIPT holds one rule
// a line: the request, a tab, then the answers separated by tabs, e.g.
// "AT+PING=?<TAB>+OK"; its rules come before the board's answers. Lines
// starting with # are comments.

#include "boardscript.h"
#include "fakedevice.h"
#include "utils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption boardOption(QStringLiteral("board"), QStringLiteral("Answer as this board type."),
                                         QStringLiteral("VYX1|VYX2|MOX|ROAMLET"));
    parser.addOption(boardOption);
    parser.addPositionalArgument(QStringLiteral("script"), QStringLiteral("Request and answers, tab-separated."),
                                 QStringLiteral("[SCRIPT]"));
    parser.process(app);

    std::unique_ptr<BoardScript> board; // outlives the device that asks it
    FakeDevice device;
    if (!device.start()) {
        QTextStream(stderr) << "Unable to create a pseudo-terminal\n";
        return 1;
    }

    if (parser.isSet(boardOption)) {
        const int module = Utils::stringToEnum<VyxBoard::Module>(parser.value(boardOption));
        if (module <= VyxBoard::NA) {
            QTextStream(stderr) << "Unknown board type " << parser.value(boardOption) << "\n";
            return 1;
        }
        board = std::make_unique<BoardScript>(static_cast<VyxBoard::Module>(module));
        device.setResponder(board->responder());
    }

    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty()) {
        QFile script(args.first());
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream(stderr) << "Unable to read " << args.first() << "\n";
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

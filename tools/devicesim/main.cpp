// Serves a simulated device on a pseudo-terminal, for trying the program by
// hand: prints the port path to open, then answers until interrupted.
//
//   vyx-devicesim [--board VYX1|VYX2|MOX|ROAMLET] [--idle MS] [--link PATH] [SCRIPT]
//
// --board answers as that board type does (a Roamlet starts asleep); without
// it, requests outside the SCRIPT's rules draw the unknown-command error. SCRIPT holds one rule a line: the request,
// a tab, then the answers separated by tabs, e.g. "AT+PING=?<TAB>+OK"; its
// rules come before the board's answers. Lines starting with # are comments.
// --idle puts a Roamlet to sleep after MS milliseconds without a request.
// --link makes PATH a symbolic link to the pseudo-terminal, the port path to
// open: each run gets a new terminal, the link keeps one path for them all.
// It replaces a symbolic link left at PATH, refuses anything else there, and
// goes when the simulator ends (also on Ctrl-C, a termination or a hang-up).
//
// Commands on standard input, one a line: "button" presses the Roamlet's
// button, "sleep" puts it to sleep, "hangup" closes the device side; any other
// text is sent to the program as a line of the device.

#include "boardscript.h"
#include "fakedevice.h"
#include "portlink.h"
#include "simulatedboard.h"
#include "utils.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

using Rules = QList<QPair<QString, QStringList>>;

// Written by the signal handler, read by the event loop.
int signalPipe[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// Ctrl-C, a termination or the terminal's hang-up end the event loop, so that
// the simulator ends as on any exit, its link removed.
void quitOnSignals(QCoreApplication *app)
{
    if (::pipe(signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : { SIGINT, SIGTERM, SIGHUP })
        ::sigaction(number, &action, nullptr);
}

bool readRules(const QString &path, Rules *rules)
{
    QFile script(path);
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&script);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = line.split(QLatin1Char('\t'));
        const QString request = fields.takeFirst().trimmed();
        rules->append({ request, fields });
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption boardOption(QStringLiteral("board"), QStringLiteral("Answer as this board type."),
                                         QStringLiteral("VYX1|VYX2|MOX|ROAMLET"));
    const QCommandLineOption idleOption(QStringLiteral("idle"),
                                        QStringLiteral("A Roamlet sleeps after this many idle milliseconds."),
                                        QStringLiteral("MS"));
    const QCommandLineOption linkOption(QStringLiteral("link"),
                                        QStringLiteral("Make PATH a symbolic link to the pseudo-terminal, replacing one left there."),
                                        QStringLiteral("PATH"));
    parser.addOption(boardOption);
    parser.addOption(idleOption);
    parser.addOption(linkOption);
    parser.addPositionalArgument(QStringLiteral("script"), QStringLiteral("Request and answers, tab-separated."),
                                 QStringLiteral("[SCRIPT]"));
    parser.process(app);

    Rules rules;
    const QStringList args = parser.positionalArguments();
    if (!args.isEmpty() && !readRules(args.first(), &rules)) {
        QTextStream(stderr) << "Unable to read " << args.first() << "\n";
        return 1;
    }

    int module = VyxBoard::NA;
    if (parser.isSet(boardOption)) {
        module = Utils::stringToEnum<VyxBoard::Module>(parser.value(boardOption));
        if (module <= VyxBoard::NA) {
            QTextStream(stderr) << "Unknown board type " << parser.value(boardOption) << "\n";
            return 1;
        }
    }

    SimulatedBoard board(static_cast<VyxBoard::Module>(module));
    if (!board.start()) {
        QTextStream(stderr) << "Unable to create a pseudo-terminal\n";
        return 1;
    }
    for (const auto &rule : std::as_const(rules))
        board.addReply(rule.first, rule.second);
    if (parser.isSet(idleOption))
        board.setIdleTimeout(parser.value(idleOption).toInt());
    // Before the link: a signal from now on still ends in its removal.
    quitOnSignals(&app);
    PortLink link;
    if (parser.isSet(linkOption) && !link.create(parser.value(linkOption), board.portName())) {
        QTextStream(stderr) << link.errorString() << "\n";
        return 1;
    }

    QObject::connect(&board, &SimulatedBoard::requestReceived, [](const QString &request) {
        QTextStream(stdout) << "<< " << request << Qt::endl;
    });

    QByteArray typed;
    QSocketNotifier stdinNotifier(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&stdinNotifier, &QSocketNotifier::activated, [&] {
        char buffer[1024];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            stdinNotifier.setEnabled(false); // end of input: go on answering
            return;
        }
        typed.append(buffer, count);
        qsizetype end;
        while ((end = typed.indexOf('\n')) >= 0) {
            const QString command = QString::fromUtf8(typed.left(end)).trimmed();
            typed.remove(0, end + 1);
            if (command == QLatin1String("button"))
                board.pressButton();
            else if (command == QLatin1String("sleep"))
                board.fallAsleep();
            else if (command == QLatin1String("hangup"))
                board.device().hangUp();
            else if (!command.isEmpty())
                board.device().sendLine(command);
        }
    });

    QTextStream(stdout) << (parser.isSet(linkOption) ? parser.value(linkOption) : board.portName()) << Qt::endl;
    return app.exec();
}

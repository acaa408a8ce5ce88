#include "uitestbench.h"

#include "logger.h"
#include "serialportmanager.h"
#include "startup.h"
#include "vyxmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QPointingDevice>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <optional>

UiTestBench *UiTestBench::s_current = nullptr;

namespace {

// Loader.Loading of QtQuick's Loader.status.
constexpr int LoaderLoading = 2;

// Messages of the test platform itself, not of the application: the offscreen
// platform cannot pass size hints on, no session bus or runtime directory is
// set up for the tests, and Qt's animation timer now and then reports
// stopping an animation driver that is not running, a slip of its own
// bookkeeping between windows (seen only under the sanitizers' timing).
const char *const PlatformNoise[] = {
    "This plugin does not support propagateSizeHints()",
    "XDG_RUNTIME_DIR not set",
    "QUnifiedTimer::stopAnimationDriver: driver is not running",
};

// Every category reports warnings and critical messages, whatever rules the
// start-up sets: the tests must see what the user is spared.
void warningsEnabled(QLoggingCategory *category)
{
    category->setEnabled(QtDebugMsg, false);
    category->setEnabled(QtInfoMsg, false);
    category->setEnabled(QtWarningMsg, true);
    category->setEnabled(QtCriticalMsg, true);
}

void collect(QObject *object, QList<QObject *> *found, QSet<QObject *> *seen)
{
    if (!object || seen->contains(object))
        return;
    seen->insert(object);
    found->append(object);
    for (QObject *child : object->children())
        collect(child, found, seen);
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        for (QQuickItem *child : item->childItems())
            collect(child, found, seen);
    }
}

// Every object of every Qt Quick window: items, popups and their items.
QList<QObject *> allObjects()
{
    QList<QObject *> found;
    QSet<QObject *> seen;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window)) {
            collect(quick, &found, &seen);
            collect(quick->contentItem()->parentItem() ? quick->contentItem()->parentItem() : quick->contentItem(),
                    &found, &seen);
        }
    }
    return found;
}

// The first shown item under `root` (itself included) that `matches`.
QQuickItem *findShown(QQuickItem *root, const std::function<bool(QQuickItem *)> &matches)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (matches(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findShown(child, matches))
            return found;
    }
    return nullptr;
}

// The popup item of the Qt Quick file dialog that shows, null when none does.
QQuickItem *shownFileDialogPopup()
{
    for (QObject *object : allObjects()) {
        auto *list = qobject_cast<QQuickItem *>(object);
        if (!list || list->objectName() != QLatin1String("fileDialogListView") || !UiTestBench::isShown(list))
            continue;
        QQuickItem *popup = list->parentItem();
        while (popup && !popup->inherits("QQuickPopupItem"))
            popup = popup->parentItem();
        return popup;
    }
    return nullptr;
}

// The item a press went to: the grabbing item itself, or the item a grabbing
// pointer handler belongs to.
QQuickItem *pressedItem(QObject *grabber)
{
    if (auto *item = qobject_cast<QQuickItem *>(grabber))
        return item;
    return grabber ? grabber->property("parentItem").value<QQuickItem *>() : nullptr;
}

// An object as a failed click names it: its objectName, else its type and text.
QString describe(QObject *object)
{
    if (!object)
        return QStringLiteral("a deleted object");
    if (!object->objectName().isEmpty())
        return QLatin1Char('"') + object->objectName() + QLatin1Char('"');
    const QString text = object->property("text").toString();
    return QString::fromLatin1(object->metaObject()->className())
            + (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
}

} // namespace

UiTestBench::UiTestBench()
{
    // A per-user settings store of the test's own, before anything reads it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_store.path()));
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_store.path());
    QDir(m_workingDir.path()).mkpath(QStringLiteral("rconf"));
    m_workingDir.writeConfig({ { QStringLiteral("rconf/dir"), QStringLiteral("rconf") } });

    s_current = this;
    m_previousHandler = qInstallMessageHandler(&UiTestBench::messageHandler);
    QLoggingCategory::installFilter(&warningsEnabled);
}

UiTestBench::~UiTestBench()
{
    if (QTest::currentTestFailed() && !m_recentLog.isEmpty()) {
        std::fprintf(stderr, "The traffic log up to the failure:\n%s\n",
                     qPrintable(m_recentLog.join(QLatin1Char('\n'))));
    }
    stop(false);
    m_board.reset();
    QLoggingCategory::installFilter(nullptr);
    qInstallMessageHandler(m_previousHandler);
    s_current = nullptr;
}

void UiTestBench::setPagesAwaited(bool awaited)
{
    m_pagesAwaited = awaited;
}

bool UiTestBench::start(const QUrl &mainQml, const QStringList &extraPorts)
{
    stop(false);
    m_engine = std::make_unique<QQmlApplicationEngine>();
    connect(m_engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors)
            m_warnings.append(error.toString());
    });
    // Printed once, through the message handler, as the engine's warnings
    // signal reports them already.
    m_engine->setOutputWarningsToStandardError(false);

    Startup::Options options;
    options.mainQml = mainQml;
    options.extraPorts = extraPorts;
    if (!Startup::start(*m_engine, options))
        return false;
    // The start-up switched the filter rules; the installed filter still wins.
    QLoggingCategory::installFilter(&warningsEnabled);

    // The traffic log's last lines, printed should the test fail.
    if (VyxManager *vyx = manager()) {
        connect(vyx->logger(), &Logger::logCreated, this, [this](const QString &line) {
            m_recentLog.append(line);
            if (m_recentLog.size() > RecentLogLines)
                m_recentLog.removeFirst();
        });
    }

    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    if (!m_window || !QTest::qWaitForWindowExposed(m_window.data()))
        return false;
    if (!m_pagesAwaited)
        return true;
    // The pages the window builds in the background: a test starts once they
    // stand, as a user would find them.
    const QList<QObject *> loaders = m_window->findChildren<QObject *>();
    // Seconds under the sanitizers.
    return QTest::qWaitFor(
            [&loaders] {
                return std::none_of(loaders.cbegin(), loaders.cend(), [](const QObject *object) {
                    return object->inherits("QQuickLoader") && object->property("status").toInt() == LoaderLoading;
                });
            },
            60000);
}

void UiTestBench::stop(bool closeWindow)
{
    if (!m_engine)
        return;
    if (closeWindow && m_window)
        m_window->close();
    m_engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QObject *UiTestBench::create(const QByteArray &qml)
{
    if (!m_engine)
        return nullptr;
    QQmlComponent component(m_engine.get());
    component.setData(qml, QUrl(QStringLiteral("qrc:/qml/TestHarness.qml")));
    QObject *created = component.create();
    if (!created) {
        m_warnings.append(component.errorString());
        return nullptr;
    }
    created->setParent(m_engine.get());
    QQmlEngine::setObjectOwnership(created, QQmlEngine::CppOwnership);
    if (auto *window = qobject_cast<QWindow *>(created))
        (void)QTest::qWaitForWindowExposed(window);
    return created;
}

QQmlApplicationEngine *UiTestBench::engine() const
{
    return m_engine.get();
}

QQuickWindow *UiTestBench::window() const
{
    return m_window.data();
}

VyxManager *UiTestBench::manager() const
{
    if (!m_engine)
        return nullptr;
    const int typeId = qmlTypeId("com.ortane.qml", 1, 0, "VyxManager");
    return m_engine->singletonInstance<VyxManager *>(typeId);
}

QVariant UiTestBench::setting(const QString &key) const
{
    QSettings settings(QStringLiteral("Ortane"), QStringLiteral("VyxGUI"));
    return settings.value(key);
}

void UiTestBench::setSetting(const QString &key, const QVariant &value) const
{
    QSettings settings(QStringLiteral("Ortane"), QStringLiteral("VyxGUI"));
    settings.setValue(key, value);
}

QObject *UiTestBench::object(const QString &objectName) const
{
    const QList<QObject *> objects = allObjects();
    for (QObject *object : objects) {
        if (object->objectName() == objectName)
            return object;
    }
    return nullptr;
}

QQuickItem *UiTestBench::item(const QString &objectName) const
{
    return qobject_cast<QQuickItem *>(object(objectName));
}

QObject *UiTestBench::shownObject(const QString &objectName) const
{
    QObject *found = nullptr;
    return QTest::qWaitFor([&] { return isShown(found = object(objectName)); }) ? found : nullptr;
}

QQuickItem *UiTestBench::itemWithText(QObject *root, const QString &text) const
{
    QList<QObject *> found;
    QSet<QObject *> seen;
    collect(root, &found, &seen);
    for (QObject *object : std::as_const(found)) {
        auto *item = qobject_cast<QQuickItem *>(object);
        if (item && item->isVisible() && item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

bool UiTestBench::isShown(QObject *object)
{
    if (!object)
        return false;
    if (auto *item = qobject_cast<QQuickItem *>(object))
        return item->window() && item->isVisible() && item->opacity() > 0;
    const QVariant opened = object->property("opened");
    return opened.isValid() ? opened.toBool() : object->property("visible").toBool();
}

bool UiTestBench::click(const QString &objectName)
{
    return click(item(objectName));
}

bool UiTestBench::click(QQuickItem *item)
{
    if (!item || !item->window() || !item->isVisible())
        return false;
    QQuickWindow *window = item->window();
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();

    // The press must go to the item, to one inside it, to one that holds it
    // (a label lets it through to its delegate, a spin box takes it for its
    // arrows, a pane for its disabled control), or to nothing at all. Any
    // other item or pointer handler that grabs the mouse for it covers the
    // item. Only this click's press counts, not those of the clicks that a
    // blocking request it starts may make meanwhile.
    const QString clicked = describe(item);
    QStringList elsewhere;
    std::optional<quint64> pressTime;
    const QPointingDevice *mouse = QPointingDevice::primaryPointingDevice();
    const QMetaObject::Connection grabs = connect(
            mouse, &QPointingDevice::grabChanged, this,
            [item, &elsewhere, &pressTime](QObject *grabber, QPointingDevice::GrabTransition transition,
                                           const QPointerEvent *event) {
                if (!event || event->type() != QEvent::MouseButtonPress)
                    return;
                if (!pressTime)
                    pressTime = event->timestamp();
                if (event->timestamp() != *pressTime
                    || (transition != QPointingDevice::GrabExclusive && transition != QPointingDevice::GrabPassive))
                    return;
                QQuickItem *taker = pressedItem(grabber);
                if (!taker || (taker != item && !item->isAncestorOf(taker) && !taker->isAncestorOf(item)))
                    elsewhere.append(describe(grabber));
            });
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    disconnect(grabs);
    if (elsewhere.isEmpty())
        return true;
    std::fprintf(stderr, "click(%s) at (%d, %d): the press went to %s\n", qPrintable(clicked), centre.x(), centre.y(),
                 qPrintable(elsewhere.join(QStringLiteral(", "))));
    return false;
}

bool UiTestBench::typeText(const QString &objectName, const QString &text)
{
    return typeText(item(objectName), text);
}

bool UiTestBench::typeText(QQuickItem *field, const QString &text)
{
    if (!click(field))
        return false;
    QTest::keyClick(field->window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text) {
        const char ascii = c.toLatin1();
        const Qt::Key key = c.unicode() < 0x80 && ascii ? Qt::Key(QTest::asciiToKey(ascii)) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, field->window(), key, QString(c), Qt::NoModifier);
    }
    return true;
}

bool UiTestBench::turnWheel(QQuickItem *item, const QPoint &angleDelta)
{
    if (!item || !item->window() || !item->isVisible())
        return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent wheel(centre, item->window()->mapToGlobal(centre), QPoint(), angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Later than the last click: a scroll area takes the time between them
    // for the speed it glides at.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    wheel.setTimestamp(ulong(QTest::lastMouseTimestamp));
    QGuiApplication::sendEvent(item->window(), &wheel);
    return true;
}

void UiTestBench::keyClick(int key)
{
    if (QWindow *focused = QGuiApplication::focusWindow())
        QTest::keyClick(focused, Qt::Key(key));
    else if (m_window)
        QTest::keyClick(m_window.data(), Qt::Key(key));
}

bool UiTestBench::chooseInCombo(const QString &objectName, const QString &text)
{
    QQuickItem *combo = item(objectName);
    if (!combo)
        return false;
    auto *popup = combo->property("popup").value<QObject *>();
    if (!popup)
        return false;

    // A busy machine may still be moving the popup when the click comes: the
    // entry is clicked once it stands still, and again if the popup stayed.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!popup->property("opened").toBool()
            && (!click(combo) || !QTest::qWaitFor([popup] { return popup->property("opened").toBool(); })))
            return false;

        // The entry into view first, as a user scrolls to it.
        int index = -1;
        QMetaObject::invokeMethod(combo, "find", Q_RETURN_ARG(int, index), Q_ARG(QString, text));
        if (auto *list = qobject_cast<QQuickItem *>(popup->property("contentItem").value<QObject *>()))
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 2 /* Contain */));

        QQuickItem *entry = nullptr;
        if (!QTest::qWaitFor([&] { return (entry = itemWithText(popup, text)) != nullptr; }))
            return false;
        const auto centre = [entry] { return entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)); };
        QPointF before = centre();
        for (int wait = 0; wait < 20; ++wait) {
            QTest::qWait(30);
            const QPointF now = centre();
            if (now == before)
                break;
            before = now;
        }
        click(entry);
        if (QTest::qWaitFor([popup] { return !popup->property("visible").toBool(); }, 2000))
            return combo->property("currentText").toString() == text;
    }
    return false;
}

bool UiTestBench::fillInFileDialog(const QString &dialogObjectName, const QString &file, FileEntry entry)
{
    QObject *dialog = object(dialogObjectName);
    if (!dialog || !QTest::qWaitFor([dialog] { return isShown(dialog); }))
        return false;
    // The dialog draws itself as a popup of its window; only one shows at a time.
    QQuickItem *popup = nullptr;
    if (!QTest::qWaitFor([&popup] { return (popup = shownFileDialogPopup()) != nullptr; }))
        return false;
    QQuickItem *nameField = findShown(popup, [](QQuickItem *item) {
        return item->objectName() == QLatin1String("fileNameTextField");
    });
    QQuickItem *folderBar = findShown(popup, [](QQuickItem *item) {
        return item->inherits("QQuickFolderBreadcrumbBar");
    });
    auto *pathField = folderBar ? folderBar->property("textField").value<QQuickItem *>() : nullptr;
    if (!pathField)
        return false;

    QWindow *window = popup->window();
    const QString folder = dialog->property("currentFolder").toUrl().toLocalFile();
    const QFileInfo target(QDir(folder), file);
    const auto typePath = [&](const QString &path) {
        QTest::keyClick(window, Qt::Key_L, Qt::ControlModifier);
        if (!QTest::qWaitFor([pathField] { return isShown(pathField) && pathField->hasActiveFocus(); })
            || !typeText(pathField, path))
            return false;
        QTest::keyClick(window, Qt::Key_Return);
        return true;
    };
    const auto closed = [dialog] { return QTest::qWaitFor([dialog] { return !isShown(dialog); }); };

    if (!nameField || entry == FileEntry::PathField)
        return typePath(target.absoluteFilePath()) && closed();

    if (QDir(target.absolutePath()) != QDir(folder)) {
        const QUrl targetFolder = QUrl::fromLocalFile(target.absolutePath());
        if (!typePath(target.absolutePath()) || !QTest::qWaitFor([dialog, &targetFolder] {
                return dialog->property("currentFolder").toUrl() == targetFolder;
            }))
            return false;
    }
    if (!typeText(nameField, target.fileName()))
        return false;
    QTest::keyClick(window, Qt::Key_Return);
    // The accept button reads Open in a save dialog too.
    QQuickItem *buttons = findShown(popup, [](QQuickItem *item) { return item->inherits("QQuickDialogButtonBox"); });
    return buttons && click(itemWithText(buttons, QStringLiteral("Open"))) && closed();
}

void UiTestBench::whileBlocked(const std::function<bool()> &condition, const std::function<void()> &action)
{
    auto *poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, poll, [poll, condition, action] {
        if (!condition())
            return;
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start();
}

SimulatedBoard *UiTestBench::startBoard(VyxBoard::Module module)
{
    m_board = std::make_unique<SimulatedBoard>(module);
    if (!m_board->start() || !manager())
        return nullptr;
    QStringListModel *ports = manager()->serialPort()->portListModel();
    ports->setStringList(ports->stringList() << m_board->portName());
    return m_board.get();
}

SimulatedBoard *UiTestBench::connectBoard(VyxBoard::Module module, WakeUp wakeUp)
{
    SimulatedBoard *board = startBoard(module);
    if (!board)
        return nullptr;
    QMetaObject::Connection waking;
    if (wakeUp == WakeUp::PressButton) {
        waking = connect(manager(), &VyxManager::userActionRequested, board,
                         [board] { QTimer::singleShot(20, board, &SimulatedBoard::pressButton); });
    }
    const bool clicked = pressConnect(board);
    disconnect(waking);
    QObject *topBar = object(QStringLiteral("topBar"));
    if (!clicked || !topBar
        || !QTest::qWaitFor([topBar] { return topBar->property("state").toString() == "dashboardPage"; }))
        return nullptr;
    return board;
}

bool UiTestBench::pressConnect(SimulatedBoard *board)
{
    // Right after a disconnection the page stack still slides the
    // connection page in: a click would miss its controls.
    QObject *stack = object(QStringLiteral("pageStack"));
    if (!stack || !QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }))
        return false;
    const QString key = QString::fromLatin1(QMetaEnum::fromType<VyxBoard::Module>().valueToKey(board->board()));
    return click(QStringLiteral("boardRadio") + key) && chooseInCombo(QStringLiteral("portCombo"), board->portName())
            && click(QStringLiteral("connectButton"));
}

SimulatedBoard *UiTestBench::board() const
{
    return m_board.get();
}

bool UiTestBench::disconnectByTheTopBar()
{
    VyxManager *vyx = manager();
    if (!vyx || !click(QStringLiteral("disconnectButton")))
        return false;
    QObject *dialog = shownObject(QStringLiteral("disconnectDialog"));
    return dialog && click(QStringLiteral("disconnectOkButton"))
            && QTest::qWaitFor([vyx, dialog] { return !vyx->board() && !dialog->property("visible").toBool(); });
}

void UiTestBench::hangUp()
{
    if (m_board)
        m_board->device().hangUp();
}

QStringList UiTestBench::warnings() const
{
    return m_warnings;
}

void UiTestBench::clearWarnings()
{
    m_warnings.clear();
}

bool UiTestBench::noWarnings() const
{
    for (const QString &warning : m_warnings)
        std::fprintf(stderr, "QML warning: %s\n", qPrintable(warning));
    return m_warnings.isEmpty();
}

void UiTestBench::onMessage(QtMsgType type, const QString &category, const QString &message)
{
    // Critical messages are the core's own reports (a port that failed, a line
    // dropped); the tests look at those through the log and the dialogs.
    if (type != QtWarningMsg)
        return;
    for (const char *noise : PlatformNoise) {
        if (message.contains(QLatin1String(noise)))
            return;
    }
    m_warnings.append(category + QStringLiteral(": ") + message);
}

void UiTestBench::messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_current) {
        s_current->onMessage(type, QString::fromLatin1(context.category ? context.category : "default"), message);
        if (s_current->m_previousHandler) {
            s_current->m_previousHandler(type, context, message);
            return;
        }
    }
    qt_message_output(type, context, message);
}

/*
 * Checks ModulationModel: the name and payload sizes of each modulation, the order of its signals,
 * and the radio configuration files it picks up from a directory. Signal cases run their calls
 * through record(), which turns the signals into a list of texts, so one comparison covers order
 * and number. Scan cases write their files first and build the model afterwards, then ask
 * radioConf() for the content kept. init() gives each case and data row a new temporary directory
 * whose config.ini names "rconf" as the place to look.
 */
#include "modulationmodel.h"
#include "radioconffile.h"
#include "tempworkingdir.h"

#include <QtTest>

#include <memory>

namespace {

// A file of the radio configuration directory made by a test.
struct RadioFile
{
    // Regular gets generated content of the given size, Directory is a folder bearing the file's
    // name, and Unreadable is a link to a file whose reads fail. The size counts for Regular
    // alone.
    enum Kind { Regular, Directory, Unreadable };
    QString name; // relative to the directory
    int size = 0; // bytes of a Regular file
    Kind kind = Regular;
};

// Distinct content per file, so that the test sees which file was kept.
QByteArray contentOf(int fileIndex, int size)
{
    QByteArray content(size, '\0');
    // The bytes rise by 7 within a file and start 31 higher for the next one, cut to a char: file
    // 0 begins 0, 7, 14 and file 1 begins 31, 38, 45.
    for (int i = 0; i < size; ++i)
        content[i] = char(i * 7 + fileIndex * 31);
    return content;
}

} // namespace

// Lets a list of RadioFile travel through a test data column, which stores its values as QVariant.
Q_DECLARE_METATYPE(RadioFile)

class TestModulationModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialState();
    void modulationTable_data();
    void modulationTable();
    void reset();
    void radioSettersAlwaysEmit();

    void scan_data();
    void scan();
    void scanDirectorySetting_data();
    void scanDirectorySetting();

private:
    // Every signal of the model, with its argument, in the order emitted.
    static QStringList record(ModulationModel &model, const std::function<void()> &action);

    std::unique_ptr<TempWorkingDir> m_workDir;
};

void TestModulationModel::init()
{
    m_workDir = std::make_unique<TempWorkingDir>();
    QVERIFY(m_workDir->isValid());
    m_workDir->writeConfig({ { "rconf/dir", "rconf" } });
}

void TestModulationModel::cleanup()
{
    m_workDir.reset();
}

QStringList TestModulationModel::record(ModulationModel &model, const std::function<void()> &action)
{
    QStringList signalLog;
    // The connections end with this object when the function returns. Without it the lambdas would
    // stay connected to the model and refer to a log that is gone.
    QObject context;
    // The frequency and power signals are logged by name alone; the modulation and size signals
    // carry their value in brackets.
    connect(&model, &ModulationModel::frequencyMinChanged, &context, [&] { signalLog << "frequencyMin"; });
    connect(&model, &ModulationModel::frequencyMaxChanged, &context, [&] { signalLog << "frequencyMax"; });
    connect(&model, &ModulationModel::powerChanged, &context, [&] { signalLog << "power"; });
    connect(&model, &ModulationModel::modulationChanged, &context,
            [&](ModulationModel::Modulation m) { signalLog << QStringLiteral("modulation(%1)").arg(int(m)); });
    connect(&model, &ModulationModel::allowedSizeChanged, &context, [&](const QList<uint> &sizes) {
        QStringList texts;
        for (const uint size : sizes)
            texts << QString::number(size);
        // Sizes are joined by blanks, so 4 and 8 give "allowedSize(4 8)" and an empty list gives
        // "allowedSize()".
        signalLog << QStringLiteral("allowedSize(%1)").arg(texts.join(' '));
    });
    action();
    return signalLog;
}

void TestModulationModel::initialState()
{
    const ModulationModel model;
    QCOMPARE(model.modulation(), QStringLiteral("UNKNOWN"));
    // The text says "N/A" although the list itself is empty, so the text is no measure of how many
    // sizes there are.
    QCOMPARE(model.allowedSizeListStr(), QStringLiteral("N/A"));
    QVERIFY(model.allowedSizeList().isEmpty());
    QCOMPARE(model.frequencyMin(), 0u);
    QCOMPARE(model.frequencyMax(), 0u);
    QCOMPARE(model.power(), 0u);
}

void TestModulationModel::modulationTable_data()
{
    QTest::addColumn<int>("modulation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<uint>>("sizes");
    QTest::addColumn<QString>("sizesText");
    // The log entry record() makes for these sizes, with blanks where the displayed text has
    // commas.
    QTest::addColumn<QString>("sizesSignal");

    QTest::newRow("LDA2") << int(ModulationModel::LDA2) << "LDA2" << QList<uint> { 4, 8, 12, 16, 20, 24 }
                          << "4, 8, 12, 16, 20, 24" << "allowedSize(4 8 12 16 20 24)";
    QTest::newRow("LDK") << int(ModulationModel::LDK) << "LDK" << QList<uint> { 19 } << "19" << "allowedSize(19)";
    QTest::newRow("VLDA4") << int(ModulationModel::VLDA4) << "VLDA4" << QList<uint> { 3 } << "3" << "allowedSize(3)";
    // The end marker has a name but no sizes, and its text is empty rather than the "N/A" of
    // UNKNOWN.
    QTest::newRow("end marker") << int(ModulationModel::MODULATION_LAST) << "MODULATION_LAST" << QList<uint>()
                                << "" << "allowedSize()";
    QTest::newRow("UNKNOWN") << int(ModulationModel::UNKNOWN) << "UNKNOWN" << QList<uint>() << "N/A"
                             << "allowedSize()";
    QTest::newRow("name the module reported is none of ours")
            << -1 << "" << QList<uint>() << "" << "allowedSize()";
}

// Set twice: the signals come each time, modulation first, so that a payload
// re-check always sees the new modulation.
void TestModulationModel::modulationTable()
{
    QFETCH(int, modulation);
    QFETCH(QString, name);
    QFETCH(QList<uint>, sizes);
    QFETCH(QString, sizesText);
    QFETCH(QString, sizesSignal);

    ModulationModel model;
    const auto m = static_cast<ModulationModel::Modulation>(modulation);
    const QStringList signalLog = record(model, [&] {
        model.setModulation(m);
        model.setModulation(m);
    });

    const QString modulationSignal = QStringLiteral("modulation(%1)").arg(modulation);
    // Two calls with the same value give the same pair of entries twice, four in all; a setter
    // that skipped equal values would leave two.
    QCOMPARE(signalLog, QStringList({ modulationSignal, sizesSignal, modulationSignal, sizesSignal }));
    QCOMPARE(model.modulation(), name);
    QCOMPARE(model.allowedSizeList(), sizes);
    QCOMPARE(model.allowedSizeListStr(), sizesText);
}

void TestModulationModel::reset()
{
    ModulationModel model;
    // Values other than the initial ones, so that a field reset() forgot would show below.
    model.setModulation(ModulationModel::LDA2);
    model.setFrequencyMin(399910000);
    model.setFrequencyMax(401580000);
    model.setPower(350);

    const QStringList signalLog = record(model, [&] { model.reset(); });

    // The whole list is compared, so the order counts: modulation and sizes first, then the upper
    // frequency before the lower one, then the power.
    QCOMPARE(signalLog,
             QStringList({ QStringLiteral("modulation(%1)").arg(int(ModulationModel::UNKNOWN)), "allowedSize()",
                           "frequencyMax", "frequencyMin", "power" }));
    QCOMPARE(model.modulation(), QStringLiteral("UNKNOWN"));
    QCOMPARE(model.frequencyMin(), 0u);
    QCOMPARE(model.frequencyMax(), 0u);
    QCOMPARE(model.power(), 0u);
}

void TestModulationModel::radioSettersAlwaysEmit()
{
    ModulationModel model;
    const QStringList signalLog = record(model, [&] {
        for (int i = 0; i < 2; ++i) {
            // Zero is already the initial value, so even the first round changes nothing, yet both
            // rounds must signal: six entries.
            model.setFrequencyMin(0);
            model.setFrequencyMax(0);
            model.setPower(0);
        }
    });
    QCOMPARE(signalLog, QStringList({ "frequencyMin", "frequencyMax", "power", "frequencyMin", "frequencyMax", "power" }));
}

void TestModulationModel::scan_data()
{
    QTest::addColumn<QList<RadioFile>>("files");
    // Per modulation (LDA2, LDK, VLDA4), the file whose content must be kept.
    QTest::addColumn<QStringList>("kept");

    // A file counts only at exactly this length; the rows below also try one byte less, one byte
    // more and none.
    const int size = int(RadioConfFile::Size);
    QTest::newRow("one per modulation")
            << QList<RadioFile> { { "radio_conf_1_0_2_LDA2.bin", size },
                                  { "radio_conf_12_34_56_LDK.bin", size },
                                  { "radio_conf_0_0_0_VLDA4.bin", size } }
            << QStringList { "radio_conf_1_0_2_LDA2.bin", "radio_conf_12_34_56_LDK.bin", "radio_conf_0_0_0_VLDA4.bin" };
    QTest::newRow("no files") << QList<RadioFile>() << QStringList { "", "", "" };
    QTest::newRow("modulation name in lower case")
            << QList<RadioFile> { { "radio_conf_1_2_3_vlda4.bin", size } } << QStringList { "", "", "" };
    // The numbers and the extension fit, so it is the modulation name that must rule these files
    // out, even where it is a name from the enum.
    QTest::newRow("not a real modulation")
            << QList<RadioFile> { { "radio_conf_1_2_3_UNKNOWN.bin", size },
                                  { "radio_conf_1_2_3_MODULATION_LAST.bin", size },
                                  { "radio_conf_1_2_3_LDA3.bin", size } }
            << QStringList { "", "", "" };
    // Each name breaks the pattern in its own way: a letter for a number, two numbers instead of
    // three, another extension, and extra text around a good name.
    QTest::newRow("name outside the filter")
            << QList<RadioFile> { { "radio_conf_x_2_3_LDK.bin", size },
                                  { "radio_conf_1_2_LDK.bin", size },
                                  { "radio_conf_1_2_3_LDK.txt", size },
                                  { "my_radio_conf_1_2_3_LDK.bin.old", size } }
            << QStringList { "", "", "" };
    QTest::newRow("extension in upper case")
            << QList<RadioFile> { { "radio_conf_1_2_3_LDK.BIN", size } } << QStringList { "", "", "" };
    QTest::newRow("hidden file") << QList<RadioFile> { { ".radio_conf_1_2_3_LDK.bin", size } }
                                 << QStringList { "", "", "" };
    // One good file lies a level too deep, and one folder has a name that would fit a file.
    QTest::newRow("subdirectories are not searched")
            << QList<RadioFile> { { "old/radio_conf_1_2_3_LDK.bin", size },
                                  { "radio_conf_1_2_4_LDK.bin", 0, RadioFile::Directory } }
            << QStringList { "", "", "" };
    QTest::newRow("empty file") << QList<RadioFile> { { "radio_conf_1_2_3_LDK.bin", 0 } }
                                << QStringList { "", "", "" };
    QTest::newRow("one byte short") << QList<RadioFile> { { "radio_conf_1_2_3_LDK.bin", size - 1 } }
                                    << QStringList { "", "", "" };
    QTest::newRow("one byte long") << QList<RadioFile> { { "radio_conf_1_2_3_LDK.bin", size + 1 } }
                                   << QStringList { "", "", "" };
    // The good file stands between bad ones in name order. That catches both a bad file that
    // replaces it later and an earlier one that blocks it.
    QTest::newRow("wrong sizes never replace a good file")
            << QList<RadioFile> { { "radio_conf_1_0_0_LDK.bin", 0 },
                                  { "radio_conf_2_0_0_LDK.bin", size },
                                  { "radio_conf_3_0_0_LDK.bin", size + 1 },
                                  { "radio_conf_4_0_0_LDK.bin", size - 1 } }
            << QStringList { "", "radio_conf_2_0_0_LDK.bin", "" };
    QTest::newRow("unreadable file never replaces a good one")
            << QList<RadioFile> { { "radio_conf_1_0_0_VLDA4.bin", 0, RadioFile::Unreadable },
                                  { "radio_conf_2_0_0_VLDA4.bin", size },
                                  { "radio_conf_3_0_0_VLDA4.bin", 0, RadioFile::Unreadable } }
            << QStringList { "", "", "radio_conf_2_0_0_VLDA4.bin" };
}

void TestModulationModel::scan()
{
    QFETCH(QList<RadioFile>, files);
    QFETCH(QStringList, kept);

    QMap<QString, QByteArray> contents;
    for (int i = 0; i < files.size(); ++i) {
        const RadioFile &file = files.at(i);
        const QString path = QStringLiteral("rconf/") + file.name;
        switch (file.kind) {
        case RadioFile::Regular:
            // The index goes into the content, so two files of one row differ even at the same
            // size. Storing it by name lets the expected content be looked up from the kept
            // column.
            contents.insert(file.name, contentOf(i, file.size));
            QVERIFY(m_workDir->writeFile(path, contents.value(file.name)));
            break;
        case RadioFile::Directory:
            QVERIFY(QDir().mkpath(m_workDir->filePath(path)));
            break;
        case RadioFile::Unreadable:
            // Opens, but every read fails with an I/O error.
            if (!QFile::exists(QStringLiteral("/proc/self/mem")))
                QSKIP("needs /proc/self/mem for a file that cannot be read");
            // A row may begin with an unreadable file, before anything has made the directory, and
            // creating a link does not make its parent folder.
            QVERIFY(QDir().mkpath(m_workDir->filePath(QStringLiteral("rconf"))));
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), m_workDir->filePath(path)));
            break;
        }
    }
    // Makes this row test an empty directory; a missing one is a case of scanDirectorySetting().
    if (files.isEmpty())
        QVERIFY(QDir().mkpath(m_workDir->filePath(QStringLiteral("rconf"))));

    const ModulationModel model;
    const ModulationModel::Modulation modulations[] = { ModulationModel::LDA2, ModulationModel::LDK,
                                                        ModulationModel::VLDA4 };
    for (int i = 0; i < 3; ++i) {
        // radioConf() gives the bytes as hexadecimal text, so the expected content is converted
        // and is twice as long as the file.
        const QByteArray expected = kept.at(i).isEmpty() ? QByteArray() : contents.value(kept.at(i)).toHex();
        QCOMPARE(model.radioConf(modulations[i]), expected);
        QVERIFY(expected.isEmpty() || RadioConfFile::isValidHex(expected));
    }
    // No file can belong to UNKNOWN, so the answer is empty whatever the directory holds.
    QCOMPARE(model.radioConf(ModulationModel::UNKNOWN), QByteArray());
}

void TestModulationModel::scanDirectorySetting_data()
{
    QTest::addColumn<bool>("writeConfig");
    QTest::addColumn<QString>("setting"); // "<abs>" stands for an absolute directory
    QTest::addColumn<QString>("filesDir"); // where the test puts the file, relative or "<abs>"
    QTest::addColumn<bool>("found");

    QTest::newRow("no config.ini: default directory") << false << "" << "res/rconf" << true;
    QTest::newRow("no key: default directory") << true << "" << "res/rconf" << true;
    QTest::newRow("relative directory") << true << "radio/files" << "radio/files" << true;
    QTest::newRow("relative directory with dot") << true << "./radio" << "radio" << true;
    QTest::newRow("absolute directory") << true << "<abs>" << "<abs>" << true;
    // The file lies in the default directory and must still not be found: a directory that is set
    // but missing does not fall back to the default.
    QTest::newRow("missing directory") << true << "nowhere" << "res/rconf" << false;
}

void TestModulationModel::scanDirectorySetting()
{
    QFETCH(bool, writeConfig);
    QFETCH(QString, setting);
    QFETCH(QString, filesDir);
    QFETCH(bool, found);

    // init() has already written a config.ini naming "rconf"; it has to go so that the row alone
    // decides the setting.
    QFile::remove(m_workDir->filePath(QStringLiteral("config.ini")));
    const QTemporaryDir absoluteDir;
    QVERIFY(absoluteDir.isValid());
    const auto resolve = [&](const QString &dir) { return dir == "<abs>" ? absoluteDir.path() : dir; };

    if (writeConfig) {
        QMap<QString, QString> values;
        // An empty setting leaves the key out altogether instead of writing an empty value.
        if (!setting.isEmpty())
            values.insert(QStringLiteral("rconf/dir"), resolve(setting));
        m_workDir->writeConfig(values);
    }
    const QByteArray content = contentOf(0, int(RadioConfFile::Size));
    const QString dir = resolve(filesDir);
    // QDir::filePath() returns an absolute path unchanged, so the same line serves relative
    // directories and the absolute one.
    const QString filePath = QDir(m_workDir->path()).filePath(dir + QStringLiteral("/radio_conf_1_0_0_LDA2.bin"));
    QVERIFY(QDir().mkpath(QFileInfo(filePath).path()));
    QFile file(filePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    // Closing flushes the buffered bytes, so the model built next sees the full length.
    file.close();

    const ModulationModel model;
    QCOMPARE(model.radioConf(ModulationModel::LDA2), found ? content.toHex() : QByteArray());
}

QTEST_GUILESS_MAIN(TestModulationModel)
#include "tst_modulationmodel.moc"

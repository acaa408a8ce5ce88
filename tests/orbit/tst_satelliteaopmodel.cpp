/*
 * Checks how satellite rows are built from two sources: single updates as the module sends them,
 * and whole JSON documents. Each case feeds the model, then flattens its rows into text lines so
 * that one list comparison covers names, statuses, orbit values and row order. The expected texts
 * rest on the fixed contents of the JSON builders, so a change there has to be carried into the
 * expected rows. The remaining cases cover display texts, lookups and the row limit.
 */
#include "satelliteaop.h"
#include "satelliteaopmodel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Dl = SatelliteAop::DownlinkStatus;
using Ul = SatelliteAop::UplinkStatus;

// One call of updateSatelliteAop; the orbit values all take `value`.
struct Update
{
    QChar ident;
    QString name;
    Dl downlink;
    Ul uplink;
    double value;
};

const QDateTime Epoch(QDate(2022, 3, 3), QTime(12, 0), Qt::UTC);

void apply(SatelliteAopModel &model, const Update &u)
{
    // The six orbit arguments get the same number, so these updates cannot reveal swapped fields;
    // the document rows and the HTML test use distinct values for that.
    model.updateSatelliteAop(u.ident, Epoch, u.value, u.value, u.value, u.value, u.value, u.value, u.name,
                             u.downlink, u.uplink);
}

// A row as ident|name|downlink text|uplink text|the AOP command's arguments after the ident.
QString describe(const SatelliteAop *s)
{
    // The first entry of aopDataList() is the ident, which already opens the line, so mid(1) drops
    // it.
    return QStringList { s->allcastIdent(), s->satelliteName(), SatelliteAopModel::downlinkStatusText(s),
                         SatelliteAopModel::uplinkStatusText(s), s->aopDataList().mid(1).join(QLatin1Char(',')) }
            .join(QLatin1Char('|'));
}

// The cast to quint8 loses nothing as long as the model keeps to its limit of 255 rows.
QStringList describeRows(const SatelliteAopModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << describe(model.at(quint8(row)));
    return rows;
}

// A document element; `aop` is the inside of the orbit block.
QByteArray element(const QByteArray &ident, const QByteArray &name, const QByteArray &downlink = "ARGOS-4 TX ON",
                   const QByteArray &aop = R"("date": "2022-03-03_12:00:00", "semiMajorAxis": 7195.6,
                       "semiMajorAxisDrift": 0.0000123, "inclination": 98.54, "ascendantNodeLongitude": 327.7,
                       "ascendantNodeDrift": -25.3, "orbitalPeriod": 100.9)")
{
    // The ident goes in unquoted so that a caller can also pass null; a text ident must bring its
    // own quotes. The operating status is fixed, which is why expected document rows show "ARGOS-4
    // " as their uplink text.
    return R"({"satellite": ")" + name + R"(", "broadcastedStatus": {"allcastIdent": )" + ident
            + R"(, "downlinkStatus": ")" + downlink + R"(", "operatingStatus": "ARGOS-4 payload"}, "aop": {)" + aop
            + "}}";
}

// Elements are joined unchecked, so a test can slip in something that is no object, such as 42.
QByteArray document(const QList<QByteArray> &elements)
{
    return R"({"creationDate": "2022-03-04_08:30:00", "satellitesInformation": [)" + elements.join(',') + "]}";
}

// What element()'s default orbit block looks like in describe(). The drift of the semi-major axis
// comes second in the JSON but last here, and is written without an exponent.
const QString DocumentValues = QStringLiteral("2022-03-03T12:00:00Z,7195.6,98.54,327.7,-25.3,100.9,0.0000123");

} // namespace

Q_DECLARE_METATYPE(Update)

class TestSatelliteAopModel : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void updateSatelliteAop_data();
    void updateSatelliteAop();
    void parseAopData_data();
    void parseAopData();
    void displayTexts_data();
    void displayTexts();
    void aopDataHtmlIsEscaped();
    void lookups();
    void rowsStayWithinAnEightBitIndex();

private:
    std::unique_ptr<SatelliteAopModel> m_model;
};

// QtTest calls this before each test function and again before each data row, so no satellite or
// creation date carries over from one case to the next.
void TestSatelliteAopModel::init()
{
    m_model = std::make_unique<SatelliteAopModel>();
}

void TestSatelliteAopModel::updateSatelliteAop_data()
{
    QTest::addColumn<QList<Update>>("updates");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("moduleIdents");

    // Each update has its own orbit value, 1 to 5, so the number in an expected row tells which
    // update wrote it last.
    const Update module1 { 'A', "NA", SatelliteAop::DNLK_NA, SatelliteAop::UPLK_NA, 1 };
    const Update document { 'A', "SAT-A", SatelliteAop::DNLK_ARGOS_4_ON, SatelliteAop::UPLK_OUT_OF_SERVICE, 2 };
    const Update module2 { 'A', "NA", SatelliteAop::DNLK_NA, SatelliteAop::UPLK_NA, 3 };
    const Update halfKnown { 'A', "SAT-A2", SatelliteAop::DNLK_ARGOS_3_ON, SatelliteAop::UPLK_NA, 4 };
    const Update other { 'B', "SAT-B", SatelliteAop::DNLK_OFF, SatelliteAop::UPLK_ARGOS_3_ON, 5 };
    // arg() replaces every %1 at once: values.arg(2) ends in "Z,2,2,2,2,2,2".
    const QString values = QStringLiteral("2022-03-03T12:00:00Z,%1,%1,%1,%1,%1,%1");

    QTest::newRow("module line creates an unnamed row") << QList<Update> { module1 }
                                                         << QStringList { "A|NA|||" + values.arg(1) } << "A";
    QTest::newRow("document then names it in place")
            << QList<Update> { module1, document } << QStringList { "A|SAT-A|ARGOS-4 |OFF|" + values.arg(2) } << "A";
    // The name "NA" and the two NA statuses count as unknown and must not overwrite what the
    // document gave; the orbit values still move on to 3.
    QTest::newRow("module again keeps name and statuses")
            << QList<Update> { module1, document, module2 } << QStringList { "A|SAT-A|ARGOS-4 |OFF|" + values.arg(3) }
            << "A";
    // The statuses are taken as a pair: with the uplink NA, the known ARGOS-3 downlink is dropped
    // as well, while the new name and the value 4 are stored. Such an update does not mark the
    // satellite as supported by the module either.
    QTest::newRow("one unknown status changes neither")
            << QList<Update> { document, halfKnown } << QStringList { "A|SAT-A2|ARGOS-4 |OFF|" + values.arg(4) } << "";
    // B stays ahead of A, so rows are not sorted by ident. Only A, which came without name and
    // statuses, is listed as a module ident.
    QTest::newRow("rows in order of arrival")
            << QList<Update> { other, module1 }
            << QStringList { "B|SAT-B|OFF|ARGOS-3 |" + values.arg(5), "A|NA|||" + values.arg(1) } << "A";
}

void TestSatelliteAopModel::updateSatelliteAop()
{
    QFETCH(QList<Update>, updates);
    QFETCH(QStringList, rows);
    QFETCH(QString, moduleIdents);

    // The spy has to exist before the first update, since it records only signals sent after its
    // creation.
    QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
    for (const Update &update : updates)
        apply(*m_model, update);

    QCOMPARE(describeRows(*m_model), rows);
    QCOMPARE(m_model->moduleIdents(), moduleIdents);
    // Every update announces its row with the four roles.
    QCOMPARE(changed.size(), updates.size());
    const QList<int> roles { SatelliteAopModel::SatelliteNameRole, SatelliteAopModel::DownlinkStatusRole,
                             SatelliteAopModel::UplinkStatusRole, SatelliteAopModel::AopDataRole };
    // Argument 2 of dataChanged is the role list. Only the last signal is examined, and the list
    // comparison makes the order of the roles matter too.
    QCOMPARE(changed.constLast().at(2).value<QList<int>>(), roles);
}

void TestSatelliteAopModel::parseAopData_data()
{
    // Here `messages` holds the critical messages a document must cause, and `ok` the return value
    // of parseAopData(). The two are independent: skipped satellites are reported although the
    // document is accepted.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QDateTime>("creationDate");
    QTest::addColumn<QStringList>("rows");

    // The model already holds satellite Z, with a creation date from an earlier document.
    const QString z = QStringLiteral("Z|OLD|ARGOS-3 |ARGOS-3 |2022-03-03T12:00:00Z,1,1,1,1,1,1");
    // Refused documents expect this date and row Z alone, because a failed parse must leave the
    // model as it was.
    const QDateTime before(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime created(QDate(2022, 3, 4), QTime(8, 30), Qt::UTC);
    const QString refused = QStringLiteral("AOP data error (no consistent object)");
    const QString skipped = QStringLiteral("AOP data error (satellite without allcastIdent skipped)");
    const QString a = "A|SAT-A|ARGOS-4 |ARGOS-4 |" + DocumentValues;

    // The lower-case ident "a" is stored as A.
    QTest::newRow("one satellite") << document({ element("\"a\"", "SAT-A") }) << true << QStringList() << created
                                   << QStringList { z, a };
    // An object without any known key is accepted: the rows stay, but the earlier creation date is
    // replaced by an invalid one.
    QTest::newRow("empty object") << QByteArray("{}") << true << QStringList() << QDateTime() << QStringList { z };
    // Only the first character of an ident counts, so "AB" is A again and overwrites FIRST instead
    // of adding a row.
    QTest::newRow("same ident twice keeps the second")
            << document({ element("\"A\"", "FIRST"), element("\"AB\"", "SAT-A") }) << true << QStringList() << created
            << QStringList { z, a };
    QTest::newRow("updates a known satellite in place")
            << document({ element("\"z\"", "NEW") }) << true << QStringList() << created
            << QStringList { "Z|NEW|ARGOS-4 |ARGOS-4 |" + DocumentValues };
    // Status texts are compared with regard to case; a text that matches none falls back to status
    // 0, shown as OFF.
    QTest::newRow("status text in other case gives the first status")
            << document({ element("\"A\"", "SAT-A", "argos-4 tx on") }) << true << QStringList() << created
            << QStringList { z, "A|SAT-A|OFF|ARGOS-4 |" + DocumentValues };
    // The quoted "100.9" is not converted and becomes 0, like the orbit values that are absent.
    // The empty date leaves nothing before the first comma of the values.
    QTest::newRow("numbers as text and unreadable date give defaults")
            << document({ element("\"A\"", "SAT-A", "ARGOS-4 TX ON", R"("date": "", "orbitalPeriod": "100.9")") })
            << true << QStringList() << created << QStringList { z, "A|SAT-A|ARGOS-4 |ARGOS-4 |,0,0,0,0,0,0" };
    // An empty ident, a null ident and an element that is no object each cost one message, and the
    // valid satellite after them is still stored.
    QTest::newRow("satellite without identifier skipped")
            << document({ element("\"\"", "EMPTY"), element("null", "MISSING"), "42", element("\"A\"", "SAT-A") })
            << true << QStringList { skipped, skipped, skipped } << created << QStringList { z, a };

    QTest::newRow("not JSON") << QByteArray("{\"satellitesInformation\": [") << false << QStringList { "Error:" }
                              << before << QStringList { z };
    QTest::newRow("empty body") << QByteArray() << false << QStringList { "Error:" } << before << QStringList { z };
    QTest::newRow("top-level array") << QByteArray("[" + element("\"A\"", "SAT-A") + "]") << false
                                     << QStringList { refused } << before << QStringList { z };
    // mid(1) cuts the opening brace of the built document so that "errors" can be put in front.
    // The key alone causes the refusal, even with an empty list and a usable satellite beside it.
    QTest::newRow("errors beside satellites")
            << QByteArray("{\"errors\": [], " + document({ element("\"A\"", "SAT-A") }).mid(1)) << false
            << QStringList { refused } << before << QStringList { z };
}

void TestSatelliteAopModel::parseAopData()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, ok);
    QFETCH(QStringList, messages);
    QFETCH(QDateTime, creationDate);
    QFETCH(QStringList, rows);

    // Has to produce exactly the row text `z` of the data function.
    m_model->updateSatelliteAop('Z', Epoch, 1, 1, 1, 1, 1, 1, "OLD", SatelliteAop::DNLK_ARGOS_3_ON,
                                SatelliteAop::UPLK_ARGOS_3_ON);
    // Sets the earlier creation date. The spy is created afterwards so that it counts only the
    // signal of the document under test.
    QVERIFY(m_model->parseAopData(R"({"creationDate": "2022-01-01_00:00:00"})"));
    QSignalSpy dateChanged(m_model.get(), &SatelliteAopModel::creationDateChanged);

    // Messages must be announced before the parse; QtTest fails the case if an announced one does
    // not arrive.
    for (const QString &message : messages) {
        // "Error:" stands for a message whose remaining text comes from the JSON parser. The
        // pattern only demands that some text follows the colon directly.
        if (message == QLatin1String("Error:"))
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Error:\\S"));
        else
            QTest::ignoreMessage(QtCriticalMsg, message.toUtf8());
    }
    QCOMPARE(m_model->parseAopData(json), ok);

    QCOMPARE(describeRows(*m_model), rows);
    // An accepted document signals once even if its date is invalid, a refused one not at all.
    QCOMPARE(dateChanged.size(), ok ? 1 : 0);
    // Without a valid date only the suffix " (UTC)" is left of the text.
    const QString dateText = creationDate.isValid() ? creationDate.toString(Qt::TextDate) : QString();
    QCOMPARE(m_model->creationDate(), dateText + " (UTC)");
    QCOMPARE(m_model->creationDateKnown(), creationDate.isValid());
    // The document never marks a satellite as supported by the module.
    QVERIFY(m_model->moduleIdents().isEmpty());
}

void TestSatelliteAopModel::displayTexts_data()
{
    // `statusList` is the ident followed by the numeric downlink and uplink statuses. The two
    // enums number differently: ARGOS-4 is 1 as a downlink but 2 as an uplink.
    QTest::addColumn<Dl>("downlink");
    QTest::addColumn<Ul>("uplink");
    QTest::addColumn<QString>("downlinkText");
    QTest::addColumn<QString>("uplinkText");
    QTest::addColumn<QString>("capability");
    QTest::addColumn<QStringList>("statusList");

    QTest::newRow("off") << Dl::DNLK_OFF << Ul::UPLK_ARGOS_3_ON << "OFF" << "ARGOS-3 " << "OFF"
                         << QStringList { "A", "0", "0" };
    QTest::newRow("argos-4") << Dl::DNLK_ARGOS_4_ON << Ul::UPLK_ARGOS_4_ON << "ARGOS-4 " << "ARGOS-4 " << "ON"
                             << QStringList { "A", "1", "2" };
    QTest::newRow("spare") << Dl::DNLK_SPARE_NA << Ul::UPLK_ARGOS_NEO_ANGELS_ON << "Spare, N/A" << "ARGOS-Angel "
                           << "ON" << QStringList { "A", "2", "1" };
    QTest::newRow("argos-3, out of service") << Dl::DNLK_ARGOS_3_ON << Ul::UPLK_OUT_OF_SERVICE << "ARGOS-3 " << "OFF"
                                             << "ON" << QStringList { "A", "3", "3" };
    // Only OFF takes the capability away; an unknown downlink still reads ON although its display
    // text is empty.
    QTest::newRow("not available") << Dl::DNLK_NA << Ul::UPLK_NA << "" << "" << "ON" << QStringList { "A", "4", "4" };
}

void TestSatelliteAopModel::displayTexts()
{
    QFETCH(Dl, downlink);
    QFETCH(Ul, uplink);
    QFETCH(QString, downlinkText);
    QFETCH(QString, uplinkText);
    QFETCH(QString, capability);
    QFETCH(QStringList, statusList);

    // The model is new for each row, so even the NA pair is stored here; on a known satellite it
    // would leave the statuses alone.
    m_model->updateSatelliteAop('A', Epoch, 1, 1, 1, 1, 1, 1, "SAT-A", downlink, uplink);
    const QModelIndex index = m_model->index(0);
    QCOMPARE(m_model->data(index, SatelliteAopModel::DownlinkStatusRole).toString(), downlinkText);
    QCOMPARE(m_model->data(index, SatelliteAopModel::UplinkStatusRole).toString(), uplinkText);
    QCOMPARE(m_model->getDownlinkCapability("SAT-A"), capability);
    QCOMPARE(m_model->at(0)->statusList(), statusList);
}

void TestSatelliteAopModel::aopDataHtmlIsEscaped()
{
    // Six different orbit values expose any mix-up of fields, and the ident and name contain
    // markup characters.
    m_model->updateSatelliteAop('<', QDateTime(), 7195.6, 98.54, 327.7, -25.3, 100.9, 0.0000123, "<i>X</i>",
                                SatelliteAop::DNLK_OFF, SatelliteAop::UPLK_ARGOS_3_ON);

    // The display text may use an exponent, 1.23e-05, where the command list below needs plain
    // digits, 0.0000123. The drift also follows the semi-major axis here but comes last in the
    // command.
    QCOMPARE(m_model->data(m_model->index(0), SatelliteAopModel::AopDataRole).toString(),
             QStringLiteral("<b>allcastIdent:</b> &lt;<br>"
                            "<b>date:</b> <br>"
                            "<b>semiMajorAxis:</b> 7195.6 km<br>"
                            "<b>semiMajorAxisDrift:</b> 1.23e-05 meter/day<br>"
                            "<b>inclination:</b> 98.54\u00B0<br>"
                            "<b>ascendantNodeLongitude:</b> 327.7 \u00B0<br>"
                            "<b>ascendantNodeDrift:</b> -25.3\u00B0<br>"
                            "<b>orbitalPeriod:</b> 100.9 min"));
    // What goes to the module has no exponent and no date for an invalid epoch.
    QCOMPARE(m_model->at(0)->aopDataList(),
             QStringList({ "<", "", "7195.6", "98.54", "327.7", "-25.3", "100.9", "0.0000123" }));
}

// Idents are found regardless of case, names only in exact case: 'b' finds SAT-B, "sat-b" finds
// nothing. "NA" is the answer for an unknown satellite, yet also the stored name of A, so asking
// for the capability of "NA" finds that row and gives ON.
void TestSatelliteAopModel::lookups()
{
    apply(*m_model, { 'A', "NA", SatelliteAop::DNLK_NA, SatelliteAop::UPLK_NA, 1 });
    apply(*m_model, { 'B', "SAT-B", SatelliteAop::DNLK_OFF, SatelliteAop::UPLK_ARGOS_3_ON, 1 });

    QCOMPARE(m_model->satelliteNameByIdent('b'), QStringLiteral("SAT-B"));
    QCOMPARE(m_model->satelliteNameByIdent('C'), QStringLiteral("NA"));
    QVERIFY(m_model->isIdentSupported('a'));
    QVERIFY(!m_model->isIdentSupported('B'));
    QCOMPARE(m_model->getDownlinkCapability("NA"), QStringLiteral("ON"));
    QCOMPARE(m_model->getDownlinkCapability("sat-b"), QStringLiteral("NA"));
    QCOMPARE(SatelliteAopModel().creationDate(), QStringLiteral(" (UTC)"));
    QVERIFY(!SatelliteAopModel().creationDateKnown());
}

void TestSatelliteAopModel::rowsStayWithinAnEightBitIndex()
{
    // Identifiers without letter case, so that all stay distinct.
    QList<QByteArray> elements;
    // Each ident is one character from U+4E00 to U+4EFE, encoded as UTF-8 for the JSON text.
    for (int i = 0; i < SatelliteAopModel::MaxSatellites; ++i)
        elements << element("\"" + QString(QChar(0x4E00 + i)).toUtf8() + "\"", "S" + QByteArray::number(i));
    QVERIFY(m_model->parseAopData(document(elements)));
    QCOMPARE(m_model->rowCount(), SatelliteAopModel::MaxSatellites);

    // A walk with an 8-bit row, as the module's sender does, reaches every row and ends.
    int visited = 0;
    // With 255 rows the index stops at 255. With 256 rows it would wrap from 255 to 0 and the loop
    // would never end, which is why the model has its limit.
    for (quint8 row = 0; row < m_model->rowCount(); ++row)
        QVERIFY(m_model->at(row)->satelliteName() == "S" + QString::number(visited++));
    QCOMPARE(visited, SatelliteAopModel::MaxSatellites);

    // One satellite more is refused, from either source; known ones still update.
    QTest::ignoreMessage(QtCriticalMsg, "AOP data error (more than 255 satellites)");
    // The document is refused as a whole: the new satellite A does not fit, so the known one is
    // not renamed either and row 0 remains S0.
    QVERIFY(!m_model->parseAopData(document({ element("\"A\"", "SAT-A"), element("\"\u4E00\"", "RENAMED") })));
    QCOMPARE(m_model->at(0)->satelliteName(), QStringLiteral("S0"));

    QTest::ignoreMessage(QtCriticalMsg, "Satellite A ignored: more than 255 satellites");
    // A single update has no document to reject, so it returns nothing and only its message and
    // the unchanged row count show the refusal.
    apply(*m_model, { 'A', "NA", SatelliteAop::DNLK_NA, SatelliteAop::UPLK_NA, 1 });
    QCOMPARE(m_model->rowCount(), SatelliteAopModel::MaxSatellites);
    QVERIFY(!m_model->isIdentSupported('A'));

    // The same known satellite on its own is accepted by the full model because it needs no new
    // row.
    QVERIFY(m_model->parseAopData(document({ element("\"\u4E00\"", "RENAMED") })));
    QCOMPARE(m_model->at(0)->satelliteName(), QStringLiteral("RENAMED"));
}

// No GUI is needed, so the test runs without a display. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSatelliteAopModel)
#include "tst_satelliteaopmodel.moc"

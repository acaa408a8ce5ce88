/*
 * Checks the values a new PeriodicProfile starts with, and that writing a property emits its
 * notify signal even when the value stays the same. The setter test finds the properties by name
 * through the meta-object, so one body serves its three data rows.
 */
#include "periodicprofile.h"

#include <QSignalSpy>
#include <QtTest>

class TestPeriodicProfile : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void settersAlwaysNotify_data();
    void settersAlwaysNotify();
};

void TestPeriodicProfile::defaults()
{
    const PeriodicProfile profile;
    QCOMPARE(profile.period(), uchar(5));
    QCOMPARE(profile.redundancy(), uchar(4));
    QCOMPARE(profile.delay(), uchar(60));
}

void TestPeriodicProfile::settersAlwaysNotify_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::newRow("period") << QByteArray("period");
    QTest::newRow("redundancy") << QByteArray("redundancy");
    QTest::newRow("delay") << QByteArray("delay");
}

void TestPeriodicProfile::settersAlwaysNotify()
{
    QFETCH(QByteArray, property);

    PeriodicProfile profile;
    const QMetaProperty meta = profile.metaObject()->property(profile.metaObject()->indexOfProperty(property));
    QSignalSpy changed(&profile, meta.notifySignal());
    const QVariant current = meta.read(&profile);
    QVERIFY(meta.write(&profile, current)); // the same value again
    QVERIFY(meta.write(&profile, QVariant::fromValue(uchar(200))));
    // One signal for the unchanged value and one for 200. A setter that skipped equal values would
    // give 1.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(meta.read(&profile).value<uchar>(), uchar(200));
}

QTEST_GUILESS_MAIN(TestPeriodicProfile)
#include "tst_periodicprofile.moc"

/*
 * Checks the conversion between QString and single-byte code page text. One test sends the byte
 * values 0 to 255 through toUnicode and back; the other encodes a table of texts, compares the
 * bytes, and requires representable to give the same text as encoding and decoding again.
 */
#include "codepage.h"

#include <QTest>

class TestCodepage : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void encodes_data();
    void encodes();
};

void TestCodepage::everyByteRoundTrips()
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    const QString text = codepage::toUnicode(all);
    // One UTF-16 unit per byte, the zero byte included: nothing is dropped or merged.
    QCOMPARE(text.size(), 256);
    QCOMPARE(codepage::fromUnicode(text), all);
}

void TestCodepage::encodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << QStringLiteral("Ab 1!") << QByteArray("Ab 1!");
    QTest::newRow("umlauts and sharp s")
        << QStringLiteral("äÖüß") << QByteArray("\xE4\xD6\xFC\xDF");
    QTest::newRow("euro and quotes from the 0x80 row")
        << QStringLiteral("€‚„") << QByteArray("\x80\x82\x84");
    QTest::newRow("unassigned byte keeps its control character")
        << QStringLiteral("\u0081") << QByteArray("\x81");
    QTest::newRow("cjk becomes question mark") << QStringLiteral("a中b") << QByteArray("a?b");
    // The emoji is a surrogate pair, so four UTF-16 units go in and three bytes come out.
    QTest::newRow("one question mark per emoji") << QStringLiteral("x😀y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    QTest::newRow("SUB character is kept, not confused with replacement")
        << QString(QChar(0x1A)) << QByteArray("\x1A");
    QTest::newRow("combining mark has no byte") << QStringLiteral("e\u0301") << QByteArray("e?");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCodepage::encodes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    const std::string encoded = codepage::fromUnicode(text);
    QCOMPARE(QByteArray(encoded.data(), qsizetype(encoded.size())), bytes);
    QCOMPARE(codepage::representable(text), codepage::toUnicode(encoded));
}

// No application object is created, as the tests only convert strings.
QTEST_APPLESS_MAIN(TestCodepage)
#include "tst_codepage.moc"

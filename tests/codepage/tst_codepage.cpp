#include "codepage.h"

#include <QTest>

class TestCodepage : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void encodes_data();
    void encodes();
    void findsFirstUnrepresentable_data();
    void findsFirstUnrepresentable();
    void writesUtf8_data();
    void writesUtf8();
};

void TestCodepage::everyByteRoundTrips()
{
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    const QString text = codepage::toUnicode(all);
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

void TestCodepage::findsFirstUnrepresentable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("index");

    QTest::newRow("all representable") << QStringLiteral("Tür €") << qsizetype(-1);
    QTest::newRow("empty") << QString() << qsizetype(-1);
    QTest::newRow("cjk in the middle") << QStringLiteral("ab中c") << qsizetype(2);
    QTest::newRow("emoji counts from its first half") << QStringLiteral("x😀") << qsizetype(1);
    QTest::newRow("first of several") << QStringLiteral("a\u0301中") << qsizetype(1);
    QTest::newRow("lone low surrogate") << QStringView(u"a\xDC00").toString() << qsizetype(1);
    QTest::newRow("high surrogate at the end")
        << QStringView(u"ab\xD800").toString() << qsizetype(2);
    QTest::newRow("unassigned byte's control character has its byte")
        << QStringLiteral("\u008D") << qsizetype(-1);
}

void TestCodepage::findsFirstUnrepresentable()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, index);

    QCOMPARE(codepage::firstUnrepresentable(text), index);
}

void TestCodepage::writesUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += char(byte);
    QTest::newRow("every byte") << all;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("ascii longer than a word") << QByteArray("<p><img src=\"fonts/acap.gif\">");
    QTest::newRow("umlaut after a whole word") << QByteArray("abcdefgh\xFCijklmnop\x80");
    QTest::newRow("short tail after a word") << QByteArray("abcdefghij");
}

void TestCodepage::writesUtf8()
{
    QFETCH(QByteArray, bytes);

    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    std::string out(view.size() * codepage::maxUtf8BytesPerByte, '\0');
    const char *end = codepage::toUtf8(view, out.data());
    QCOMPARE(QByteArray(out.data(), end - out.data()), codepage::toUnicode(view).toUtf8());
}

QTEST_APPLESS_MAIN(TestCodepage)
#include "tst_codepage.moc"

#include "expectations.h"
#include "formtest.h"

#include <stdexcept>

namespace {

QByteArray firstLineBytes()
{
    const std::string line = Form1->Memo3->Lines[0];
    return QByteArray(line.data(), qsizetype(line.size()));
}

// A paragraph far wider than the pane, so that it wraps into several lines.
const QString longParagraph =
    QStringLiteral("Ein Absatz, der viel breiter ist als das Feld. ").repeated(8);

} // namespace

class TestPane : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(formtest::createForm()); }
    void cleanup() { formtest::destroyForm(); }

    void writeRule_data();
    void writeRule();
    void firstLine_data();
    void firstLine();
    void firstLineEndsAtWrapPoint();
    void replacingFirstLineKeepsTheRest();
    void lineBeyondTheLastThrows();
    void instructions_data();
    void instructions();
    void notice();
    void ownContentSurvivesWrites_data();
    void ownContentSurvivesWrites();
};

void TestPane::writeRule_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QString>("after");

    QTest::newRow("hash clears a pane that holds text")
        << "Inhalt\nzwei" << QByteArrayList{"#"} << "";
    QTest::newRow("hash on an empty pane") << "" << QByteArrayList{"#"} << "";
    QTest::newRow("x then y on an empty pane gives yx") << "" << QByteArrayList{"x", "y"} << "yx";
    QTest::newRow("double hash does not clear") << "abc" << QByteArrayList{"##"} << "##abc";
    QTest::newRow("hash inside a text does not clear") << "abc" << QByteArrayList{"a#"} << "a#abc";
    QTest::newRow("empty text changes nothing") << "abc\ndef" << QByteArrayList{""} << "abc\ndef";
    QTest::newRow("text goes in front of every line") << "eins\nzwei\n"
                                                      << QByteArrayList{"x"} << "xeins\nzwei\n";
    QTest::newRow("text goes in front of a wrapped line")
        << longParagraph << QByteArrayList{"vorn "} << "vorn " + longParagraph;
    QTest::newRow("clear, then write") << "alt" << QByteArrayList{"#", "neu"} << "neu";
    QTest::newRow("code page bytes arrive as their characters")
        << "" << QByteArrayList{"T\xFCr \x80 \xDF"} << "Tür € ß";
    QTest::newRow("no break between pieces")
        << "" << QByteArrayList{"Ende.", "Anfang. "} << "Anfang. Ende.";
}

// Every write shows the pane, also when it was hidden.
void TestPane::writeRule()
{
    QFETCH(QString, before);
    QFETCH(QByteArrayList, writes);
    QFETCH(QString, after);

    Form1->Memo3->setPlainText(before);
    Form1->Memo3->hide();
    for (const QByteArray &text : writes)
        ausgeben(text.toStdString());
    QCOMPARE(Form1->Memo3->toPlainText(), after);
    QVERIFY(Form1->Memo3->isVisible());
}

void TestPane::firstLine_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("empty pane reads empty") << "" << QByteArray();
    QTest::newRow("ends at the line break") << "abc\ndef" << QByteArray("abc");
    QTest::newRow("empty first line") << "\ndef" << QByteArray();
    QTest::newRow("in code page 1252") << "Tür €\nx" << QByteArray("T\xFCr \x80");
    QTest::newRow("other characters read as question marks") << "a中😀b" << QByteArray("a??b");
}

void TestPane::firstLine()
{
    QFETCH(QString, content);
    QFETCH(QByteArray, line);

    Form1->Memo3->setPlainText(content);
    QCOMPARE(firstLineBytes(), line);
}

void TestPane::firstLineEndsAtWrapPoint()
{
    Form1->Memo3->setPlainText(longParagraph + "\nzweiter Absatz");
    const QString first = codepage::toUnicode(std::string(Form1->Memo3->Lines[0]));
    const QString second = codepage::toUnicode(std::string(Form1->Memo3->Lines[1]));

    QVERIFY(!first.isEmpty());
    QVERIFY2(first.size() < longParagraph.size(), qPrintable(first));
    // A wrapped line keeps the blank it ends at, and the next one goes on from there.
    QVERIFY(first.endsWith(' '));
    QVERIFY(longParagraph.startsWith(first + second));
}

void TestPane::replacingFirstLineKeepsTheRest()
{
    Form1->Memo3->setPlainText("abc\ndef\n");
    Form1->Memo3->Lines[0] = "neu";
    QCOMPARE(Form1->Memo3->toPlainText(), QStringLiteral("neu\ndef\n"));

    Form1->Memo3->clear();
    Form1->Memo3->Lines[0] = "ganz";
    QCOMPARE(Form1->Memo3->toPlainText(), QStringLiteral("ganz"));
}

void TestPane::lineBeyondTheLastThrows()
{
    Form1->Memo3->setPlainText("eins");
    std::string line;
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, line = Form1->Memo3->Lines[1]);
    QVERIFY(line.empty());
}

void TestPane::instructions_data()
{
    QTest::addColumn<QStringList>("before");

    QTest::newRow("after the initial text") << QStringList();
    QTest::newRow("after an HTML line") << QStringList{"BitBtn1"};
    QTest::newRow("pressed twice") << QStringList{"BitBtn2"};
    QTest::newRow("in automatic mode") << QStringList{"BitBtn4"};
}

void TestPane::instructions()
{
    QFETCH(QStringList, before);
    for (const QString &name : before)
        QTest::mouseClick(formtest::control(name), Qt::LeftButton);

    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    QCOMPARE(Form1->Memo3->toPlainText(), expected::instructions);
    QCOMPARE(codepage::fromUnicode(expected::instructions).size(), 412u);
    QVERIFY(Form1->Memo3->isVisible());
}

void TestPane::notice()
{
    hinweisen();
    QCOMPARE(Form1->Memo3->toPlainText(), expected::notice);
    QCOMPARE(expected::notice.size(), 77);
}

void TestPane::ownContentSurvivesWrites_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QString>("written");

    QTest::newRow("Chinese") << "中文输入" << QByteArrayList{"x"} << "x";
    QTest::newRow("emoji beyond the basic plane") << "😀 und 🎉" << QByteArrayList{"ab"} << "ab";
    QTest::newRow("Greek and Cyrillic") << "Ωμέγα Привет" << QByteArrayList{"1", "2"} << "21";
    QTest::newRow("combining mark") << "e\u0301" << QByteArrayList{"z"} << "z";
    QTest::newRow("question mark written before a character that reads as one")
        << "中" << QByteArrayList{"?"} << "?";
    QTest::newRow("text that ends like the line begins") << "ab中" << QByteArrayList{"ab"} << "ab";
    QTest::newRow("several lines with a wrapped one") << longParagraph + "中\n日本\n"
                                                      << QByteArrayList{"vorn"} << "vorn";
    QTest::newRow("HTML line in front")
        << "Ω" << QByteArrayList{"<p><img src=\"a.gif\">"} << "<p><img src=\"a.gif\">";
}

void TestPane::ownContentSurvivesWrites()
{
    QFETCH(QString, typed);
    QFETCH(QByteArrayList, writes);
    QFETCH(QString, written);

    TMemo *pane = Form1->Memo3;
    pane->clear();
    pane->setFocus(Qt::MouseFocusReason);
    formtest::commitText(pane, typed);
    QCOMPARE(pane->toPlainText(), typed);

    for (const QByteArray &text : writes)
        ausgeben(text.toStdString());
    QCOMPARE(pane->toPlainText(), written + typed);
}

RUVO_FORM_TEST_MAIN(TestPane)
#include "tst_pane.moc"

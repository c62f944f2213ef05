// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// What writing a line of the pane changes, without a widget: only the characters whose
// code page 1252 form differs, matched from the end first, a character outside the code
// page counted as one however many UTF-16 units it takes.

#include "toolkit/tmemolines.h"

#include <QTest>

class TestTMemoLines : public QObject
{
    Q_OBJECT

private slots:
    void change_data();
    void change();
};

void TestTMemoLines::change_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QByteArray>("text"); // in code page 1252
    QTest::addColumn<bool>("changes");
    // Both ends count UTF-16 units in the old line, while the inserted text is in code page bytes.
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("to");
    QTest::addColumn<QByteArray>("inserted");

    // The literal is split before "e" because a \x escape takes in every hex digit that follows
    // it.
    QTest::newRow("the same line changes nothing")
        << QStringLiteral("Größe")
        << QByteArray("Gr\xF6\xDF"
                      "e")
        << false << qsizetype(0) << qsizetype(0) << QByteArray();
    // The last two characters match the whole old line, so only the first "b" is left, to go in at
    // 0.
    QTest::newRow("a text put in front goes in front, though it ends as the line begins")
        << QStringLiteral("ab") << QByteArray("bab") << true << qsizetype(0) << qsizetype(0)
        << QByteArray("b");
    QTest::newRow("appended") << QStringLiteral("ab") << QByteArray("abc") << true << qsizetype(2)
                              << qsizetype(2) << QByteArray("c");
    QTest::newRow("a character replaced in the middle")
        << QStringLiteral("Haus") << QByteArray("Hans") << true << qsizetype(2) << qsizetype(3)
        << QByteArray("n");
    // The omega has no form in the code page and counts as "?", so it matches the "?" of the new
    // text and is kept; only "b" at [2, 3) gives way to "c".
    QTest::newRow("a character outside the code page stays where the line keeps its form")
        << QStringLiteral("a\u03A9b") << QByteArray("a?c") << true << qsizetype(2) << qsizetype(3)
        << QByteArray("c");
    // The pair fills units 1 and 2, so the range to replace is [1, 3).
    QTest::newRow("a surrogate pair is one character")
        << QStringLiteral("a\U0001F600b") << QByteArray("a!b") << true << qsizetype(1)
        << qsizetype(3) << QByteArray("!");
    // An empty insertion is still a change, unlike the empty optional of an equal line.
    QTest::newRow("emptied") << QStringLiteral("abc") << QByteArray() << true << qsizetype(0)
                             << qsizetype(3) << QByteArray();
}

void TestTMemoLines::change()
{
    QFETCH(QString, old);
    QFETCH(QByteArray, text);
    QFETCH(bool, changes);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);
    QFETCH(QByteArray, inserted);

    const std::optional<TMemoLines::Change> change =
        TMemoLines::change(old, std::string_view(text.constData(), text.size()));
    QCOMPARE(change.has_value(), changes);
    // Without a change there is no range to compare, and the row's remaining columns are
    // placeholders.
    if (!change)
        return;
    QCOMPARE(change->from, from);
    QCOMPARE(change->to, to);
    QCOMPARE(QByteArray(change->inserted.data(), qsizetype(change->inserted.size())), inserted);
}

QTEST_MAIN(TestTMemoLines)

#include "tst_tmemolines.moc"

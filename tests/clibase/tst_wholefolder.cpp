// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clibase/wholefolder.h"

#include <QProcess>
#include <QTest>

// Checks how a folder's path becomes the name of its archive and how a word is quoted for a
// command line. Both tests compare a function's answer with the row's expected text. The quoting
// test also hands the result to a real sh, so it needs one on the path.
class WholeFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void namesTheArchive_data();
    void namesTheArchive();
    void quotesWhatAShellWouldSplit_data();
    void quotesWhatAShellWouldSplit();
};

void WholeFolderTest::namesTheArchive_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("archive");

    QTest::newRow("a name") << "zeichen"
                            << "zeichen.zip";
    QTest::newRow("a path, its slashes at the end dropped") << "seite/zeichen//"
                                                            << "seite/zeichen.zip";
    QTest::newRow("the current folder") << ""
                                        << "zeichen.zip";
    QTest::newRow("the current folder by name") << "."
                                                << "zeichen.zip";
    // The root's only slash stays, unlike the slashes at the end of a longer path.
    QTest::newRow("the root") << "/"
                              << "/.zip";
}

void WholeFolderTest::namesTheArchive()
{
    QFETCH(QString, ordner);
    QFETCH(QString, archive);
    QCOMPARE(archiveOf(ordner), archive);
}

void WholeFolderTest::quotesWhatAShellWouldSplit_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("plain") << "zeichen.zip"
                           << "zeichen.zip";
    QTest::newRow("letters beyond ASCII, a drive") << "E:/Schrift_Übung-2.zip"
                                                   << "E:/Schrift_Übung-2.zip";
    QTest::newRow("a blank") << "Zeichen Satz.zip"
                             << "\"Zeichen Satz.zip\"";
    QTest::newRow("backslashes") << "C:\\Web\\zeichen.zip"
                                 << "\"C:\\Web\\zeichen.zip\"";
    // Within double quotes sh would still put in the value of HOME, so this word needs single
    // quotes.
    QTest::newRow("a dollar") << "$HOME.zip"
                              << "'$HOME.zip'";
    // Nothing can be escaped inside single quotes, so they are closed after it, followed by \' and
    // opened again.
    QTest::newRow("a single quote and a double one") << "it's \"x\".zip"
                                                     << "'it'\\''s \"x\".zip'";
}

void WholeFolderTest::quotesWhatAShellWouldSplit()
{
    QFETCH(QString, word);
    QFETCH(QString, quoted);
    QCOMPARE(shellWord(word), quoted);
    // A POSIX shell gives the word back as it was.
    QProcess shell;
    // The quoted word becomes part of the script, so sh itself has to take the quotes off; printf
    // %s adds no newline and leaves backslashes in the word alone.
    shell.start(QStringLiteral("sh"), {"-c", "printf %s " + quoted});
    // False also when sh could not be started.
    QVERIFY(shell.waitForFinished());
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), word);
}

QTEST_APPLESS_MAIN(WholeFolderTest)
#include "tst_wholefolder.moc"

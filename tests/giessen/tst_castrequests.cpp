// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// What ruvo-giessen does for a call, in-process: which characters it casts, keeps or
// leaves out, the report it gives on standard error, the status it ends with, and the
// casts it refuses to mix into a folder.

#include "clibase/failure.h"
#include "giessen/commandline.h"
#include "giessen/requests.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Cast
{
    ExitStatus status;
    QString report; // standard error, and the message of a refusal after it
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The summary that ends every cast's report.
QString summary(int cast, const QString &folder, int kept, int leftOut, int warned)
{
    return QStringLiteral("ruvo-giessen: %1 %2 in „%3“ gegossen, %4 behalten, %5 ausgelassen, "
                          "%6 mit Warnung.\n")
        .arg(cast)
        .arg(cast == 1 ? QStringLiteral("Bild") : QStringLiteral("Bilder"), folder)
        .arg(kept)
        .arg(leftOut)
        .arg(warned);
}

} // namespace

class TestCastRequests : public QObject
{
    Q_OBJECT

private slots:
    // A fresh folder for each case.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }
    void reportsEachCharacter_data();
    void reportsEachCharacter();
    void keepsWhatACastMade_data();
    void keepsWhatACastMade();
    void refusesToMixCasts_data();
    void refusesToMixCasts();

private:
    // Casts from DejaVu Sans at a small size into the folder, as main would call it: with
    // standard error in a file, and a refusal's message after what the cast reported.
    Cast cast(const QStringList &options);
    QString folder() const { return m_dir->filePath(QStringLiteral("zeichen")); }

    std::optional<QTemporaryDir> m_dir;
};

Cast TestCastRequests::cast(const QStringList &options)
{
    const QString errorPath = m_dir->filePath(QStringLiteral("report"));
    const int error =
        ::open(QFile::encodeName(errorPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int savedError = ::dup(STDERR_FILENO);
    ::dup2(error, STDERR_FILENO);
    Cast result{exitDone, {}};
    QString refusal;
    try {
        result.status = run(parseCommandLine(QStringList{"ruvo-giessen", "--schrift", "DejaVu Sans",
                                                         "--groesse", "16", "--ordner", folder()} +
                                             options));
    } catch (const Failure &failure) {
        result.status = failure.status;
        refusal = failure.message;
    }
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    ::close(error);
    result.report = QString::fromUtf8(contents(errorPath)) + refusal;
    return result;
}

void TestCastRequests::reportsEachCharacter_data()
{
    QTest::addColumn<QString>("zeichen");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");      // of the one character that the report singles out
    QTest::addColumn<QList<int>>("counts"); // cast, kept, left out, with a warning

    QTest::newRow("letters") << QStringLiteral("Ab") << int(exitDone) << QString()
                             << QList<int>{2, 0, 0, 0};
    QTest::newRow("a character no file name holds, left out")
        << QStringLiteral("A/") << int(exitPicturesMissing)
        << QStringLiteral("„/“ (U+002F) ausgelassen: kein Dateiname kann „/“ enthalten.")
        << QList<int>{1, 0, 1, 0};
    QTest::newRow("# asked for by name, for encoded lines only")
        << QStringLiteral("#") << int(exitDone)
        << QStringLiteral("„#“ (U+0023) gegossen als „%1/#.gif“, aber: nur Zeilen von "
                          "„ruvo-setzen --kodieren“ zeigen es.")
        << QList<int>{1, 0, 0, 1};
    QTest::newRow("% that strict servers refuse")
        << QStringLiteral("%") << int(exitDone)
        << QStringLiteral("„%“ (U+0025) gegossen als „%1/%.gif“, aber: strenge Webserver "
                          "lehnen ein „%“ ohne zwei Hexziffern ab.")
        << QList<int>{1, 0, 0, 1};
    QTest::newRow("nothing castable")
        << QStringLiteral("/") << int(exitPicturesMissing)
        << QStringLiteral("Kein Bild gegossen: jedes Zeichen wurde ausgelassen.")
        << QList<int>{0, 0, 1, 0};
}

void TestCastRequests::reportsEachCharacter()
{
    QFETCH(QString, zeichen);
    QFETCH(int, status);
    QFETCH(QString, line);
    QFETCH(QList<int>, counts);

    const Cast result = cast({"--zeichen", zeichen});
    QCOMPARE(int(result.status), status);
    QVERIFY2(result.report.endsWith(summary(counts[0], folder(), counts[1], counts[2], counts[3])),
             qPrintable(result.report));
    if (!line.isEmpty()) {
        const QString expected =
            QStringLiteral("ruvo-giessen: ") + line.replace(QStringLiteral("%1"), folder()) + u'\n';
        QVERIFY2(result.report.contains(expected), qPrintable(result.report));
    }
    // The metrics describe what was cast; where nothing was, there are none.
    QCOMPARE(QFile::exists(folder() + QStringLiteral("/satzdaten.txt")), counts[0] > 0);
}

void TestCastRequests::keepsWhatACastMade_data()
{
    QTest::addColumn<bool>("metricsLost");
    QTest::addColumn<QStringList>("again");
    QTest::addColumn<QList<int>>("counts"); // cast, kept

    QTest::newRow("recorded as this cast's")
        << false << QStringList{"--zeichen", "abc"} << QList<int>{1, 2};
    // Without a record the pictures are compared with what this cast makes of them.
    QTest::newRow("the very pictures, without a record")
        << true << QStringList{"--zeichen", "c"} << QList<int>{1, 2};
    QTest::newRow("replaced on request")
        << false << QStringList{"--zeichen", "abc", "--ueberschreiben"} << QList<int>{3, 0};
}

void TestCastRequests::keepsWhatACastMade()
{
    QFETCH(bool, metricsLost);
    QFETCH(QStringList, again);
    QFETCH(QList<int>, counts);

    QCOMPARE(cast({"--zeichen", "ab"}).status, exitDone);
    const QByteArray picture = contents(folder() + QStringLiteral("/a.gif"));
    if (metricsLost)
        QVERIFY(QFile::remove(folder() + QStringLiteral("/satzdaten.txt")));
    const Cast result = cast(again);
    QCOMPARE(result.status, exitDone);
    QVERIFY2(result.report.endsWith(summary(counts[0], folder(), counts[1], 0, 0)),
             qPrintable(result.report));
    QCOMPARE(contents(folder() + QStringLiteral("/a.gif")), picture);
    QVERIFY(QFile::exists(folder() + QStringLiteral("/c.gif")));
}

void TestCastRequests::refusesToMixCasts_data()
{
    QTest::addColumn<bool>("strangePicture"); // a picture in the folder no record names
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("another size")
        << false << QStringList{"--zeichen", "c", "--groesse", "17"}
        << QStringLiteral("ruvo-giessen: Die Bilder in „%1“ sind gegossen mit Größe „16“; "
                          "dieser Guss wäre mit Größe „17“.");
    QTest::newRow("a picture of no recorded cast")
        << true << QStringList{"--zeichen", "c"}
        << QStringLiteral("ruvo-giessen: 1 Bild in „%1“ („%1/e.gif“) stammt nicht aus diesem "
                          "Guss, und die Satzdaten sagen nicht, woraus:");
}

void TestCastRequests::refusesToMixCasts()
{
    QFETCH(bool, strangePicture);
    QFETCH(QStringList, options);
    QFETCH(QString, refusal);

    QCOMPARE(cast({"--zeichen", "ab"}).status, exitDone);
    if (strangePicture) {
        QVERIFY(QFile::remove(folder() + QStringLiteral("/satzdaten.txt")));
        QVERIFY(write(folder() + QStringLiteral("/e.gif"), "GIF89a"));
    }
    const QByteArray metrics = contents(folder() + QStringLiteral("/satzdaten.txt"));
    const Cast refused = cast(options);
    QCOMPARE(refused.status, exitBadCall);
    QVERIFY2(refused.report.startsWith(refusal.arg(folder())), qPrintable(refused.report));
    // Nothing of the refused cast is written.
    QVERIFY(!QFile::exists(folder() + QStringLiteral("/c.gif")));
    QCOMPARE(contents(folder() + QStringLiteral("/satzdaten.txt")), metrics);

    const Cast anew = cast(options + QStringList{"--ueberschreiben"});
    QCOMPARE(anew.status, exitDone);
    QVERIFY(QFile::exists(folder() + QStringLiteral("/c.gif")));
}

QTEST_MAIN(TestCastRequests)
#include "tst_castrequests.moc"

// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// What ruvo-setzen does for a call, in-process: the lines it writes, the status it ends
// with and what it says on standard error, for calls the option parser lets through.

#include "cli/requests.h"
#include "composer/setzen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Carries what a call leaves behind: its status and the bytes it wrote to standard output and
// standard error. Each test builds Settings, hands them to run() with both streams sent to files
// in a temporary directory, and compares the three parts. The streams are caught at the level of
// descriptors, so the error stream of the whole process is diverted for the length of a call and
// restored before the files are read.
struct Answered
{
    ExitStatus status;
    QByteArray output;
    QByteArray error;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, the same as one nothing was written to.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the call with standard output and standard error in files of `dir`.
Answered answered(const Settings &settings, const QTemporaryDir &dir)
{
    // The names are fixed and the files are truncated on opening, so a second call in the same
    // directory starts afresh.
    const QString outPath = dir.filePath(QStringLiteral("out"));
    const QString errPath = dir.filePath(QStringLiteral("err"));
    const int out =
        ::open(QFile::encodeName(outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err =
        ::open(QFile::encodeName(errPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Kept so that standard error can be put back after the call; otherwise QTest's own messages
    // to it would go on landing in the file.
    const int savedError = ::dup(STDERR_FILENO);
    ::dup2(err, STDERR_FILENO);
    ExitStatus status = exitDone;
    {
        // The Output ends with this block, while its descriptor is still open; the descriptor is
        // closed further down.
        Output output(out, Output::Encoding::Utf8);
        status = run(settings, output);
    }
    ::dup2(savedError, STDERR_FILENO);
    ::close(savedError);
    ::close(err);
    ::close(out);
    // Read by path once the descriptors are closed, so the reading starts at the beginning
    // whatever the offset of the writing was.
    return {status, contents(outPath), contents(errPath)};
}

Settings call(Settings::Request request, const QString &ordner, const QStringList &texts)
{
    // Settings not named here keep their defaults; a test that needs another one sets it on the
    // result.
    Settings settings;
    settings.request = request;
    settings.ordner = ordner;
    settings.texts = texts;
    return settings;
}

} // namespace

class TestRequests : public QObject
{
    Q_OBJECT

private slots:
    void lineAsTheComposerSetsIt()
    {
        const QTemporaryDir dir;
        // Two texts in one call have to give two lines, in the order of the texts. The expected
        // bytes come from setzen() itself, so this test pins that the call passes the composer's
        // line on unchanged, not what the markup looks like.
        const Answered result = answered(call(Settings::Request::Compose, QStringLiteral("zeichen"),
                                              {QStringLiteral("Ab"), QStringLiteral("c")}),
                                         dir);
        QCOMPARE(result.status, exitDone);
        // The composer's line is its own buffer, taken before it sets the next.
        std::string expected = setzen("zeichen", "", "Ab") + '\n';
        expected += setzen("zeichen", "", "c") + '\n';
        QCOMPARE(result.output, QByteArray::fromStdString(expected));
        QCOMPARE(result.error, QByteArray());
    }

    void missingPicturesOfALocalFolder()
    {
        const QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("leer"));
        QVERIFY(QDir().mkdir(folder));
        // The temporary QFile creates a.gif and closes it at once. It stays empty: the check of a
        // local folder asks whether a picture exists, not what it holds.
        QVERIFY(QFile(folder + QStringLiteral("/a.gif")).open(QIODevice::WriteOnly));
        const Answered result =
            answered(call(Settings::Request::Check, folder, {QStringLiteral("aBa")}), dir);
        QCOMPARE(result.status, exitPicturesMissing);
        // Only "B" lacks its picture, and a capital's file is named bcap.gif. The "a" at both ends
        // is found and adds no line.
        QCOMPARE(result.output, folder.toUtf8() + "/bcap.gif\n");
    }

    // A script reads the path of a missing picture: a folder deep enough to take more than a
    // line's worth of characters is named whole.
    void missingPictureOfADeepFolderNamedWhole()
    {
        const QTemporaryDir dir;
        // Four names of 60 characters and three slashes make 243 characters below the temporary
        // directory. The length is spread over levels because common file systems limit a single
        // name to 255 bytes, and so mkpath is needed rather than mkdir.
        const QString folder = dir.filePath(QStringList(4, QString(60, u'o')).join(u'/'));
        QVERIFY(QDir().mkpath(folder));
        const Answered result =
            answered(call(Settings::Request::Check, folder, {QStringLiteral("b")}), dir);
        QCOMPARE(result.status, exitPicturesMissing);
        QCOMPARE(result.output, folder.toUtf8() + "/b.gif\n");
    }

    void refused_data()
    {
        // The request travels as an int, which QTest knows without a metatype declaration, and is
        // cast back in the test.
        QTest::addColumn<int>("request");
        QTest::addColumn<bool>("satz");
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<QString>("message");

        QTest::newRow("a check of a scheme no browser loads pictures by")
            << int(Settings::Request::Check) << false << QStringLiteral("ftp://x")
            << QStringLiteral("ruvo-setzen: --pruefen prüft Ordner auf diesem Rechner und "
                              "Webordner mit http:// oder https://; „ftp://x“ ist keins von "
                              "beiden.\n");
        // Both rows with satz expect this one message: composing and checking refuse a web folder
        // alike when the metrics would have to come from it.
        const QString satzOnTheWeb =
            QStringLiteral("ruvo-setzen: --satz braucht die Satzdaten des Ordners, und "
                           "„http://x“ ist eine Webadresse: --satzdaten ORDNER nennt eine Kopie "
                           "auf diesem Rechner.\n");
        QTest::newRow("lines set as type from a web folder")
            << int(Settings::Request::Compose) << true << QStringLiteral("http://x")
            << satzOnTheWeb;
        QTest::newRow("a check set as type of a web folder")
            << int(Settings::Request::Check) << true << QStringLiteral("http://x") << satzOnTheWeb;
    }

    void refused()
    {
        QFETCH(int, request);
        QFETCH(bool, satz);
        QFETCH(QString, ordner);
        QFETCH(QString, message);

        Settings settings = call(Settings::Request(request), ordner, {QStringLiteral("a")});
        settings.satz = satz;
        const QTemporaryDir dir;
        const Answered result = answered(settings, dir);
        QCOMPARE(result.status, exitBadCall);
        // A refused call leaves standard output empty, so a script reading it never mistakes a
        // message for a line.
        QCOMPARE(result.output, QByteArray());
        QCOMPARE(QString::fromUtf8(result.error), message);
    }
};

// Sets up a core application without a GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestRequests)
#include "tst_requests.moc"

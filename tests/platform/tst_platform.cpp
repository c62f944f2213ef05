// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <map>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using Reading = platform::FileReading::Outcome;
using Listed = platform::ListedKind;

// One entry of each kind in `folder`, by name: what a user or an attacker can leave there.
void makeEntries(const QString &folder)
{
    // A failed check in this lambda leaves only the lambda, so the entries after it are still
    // tried. The QFile closes when the lambda ends, which puts the bytes on disk before a test
    // reads them.
    const auto put = [&](const char *name, const QByteArray &bytes) {
        QFile file(folder + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    };
    // The eight bytes are what the limits in boundedRead_data are chosen around: 8 just fits, 7 is
    // one too few.
    put("datei", "12345678");
    put("leer", "");
    QVERIFY(QDir(folder).mkdir(QStringLiteral("ordner")));
#ifdef Q_OS_UNIX
    // Windows has no named pipe in a folder, and only an administrator makes links.
    const QByteArray pipe = QFile::encodeName(folder + QStringLiteral("/pipe"));
    // Creating the pipe does not open it, and nothing here opens its writing end. A reader that
    // opened it in the ordinary blocking way would therefore wait without end.
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    QVERIFY(QFile::link(folder + QStringLiteral("/datei"), folder + QStringLiteral("/zur-datei")));
    // The target is never created under the name "fehlt". The rows for missing files and folders
    // rely on that as well, so no entry of this name may be added here.
    QVERIFY(QFile::link(folder + QStringLiteral("/fehlt"), folder + QStringLiteral("/ins-leere")));
    QVERIFY(
        QFile::link(folder + QStringLiteral("/ordner"), folder + QStringLiteral("/zum-ordner")));
    QVERIFY(QFile::link(folder + QStringLiteral("/pipe"), folder + QStringLiteral("/zur-pipe")));
    // The null device is neither file, folder nor pipe, which leaves linkToOther as the kind that
    // listing_data expects.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder + QStringLiteral("/zum-geraet")));
#endif
}

// Whether the fixture has pipes and links, which the rows that need them say.
constexpr bool withPipesAndLinks =
#ifdef Q_OS_UNIX
    true;
#else
    // The _data functions then return before adding the rows for pipes and links, and folderLock
    // skips its last two checks, so the rest of the tests run unchanged.
    false;
#endif

// Takes ASCII names only, as the fixture's are. Names with other letters go through QString and
// toStdString in namesAsTyped, which gives UTF-8.
std::string pathIn(const QTemporaryDir &folder, const char *name)
{
    return folder.filePath(QLatin1String(name)).toStdString();
}

} // namespace

// Tests the platform functions against real entries on disk. QtTest calls init before each test
// function and again before each data row, so a test may write, replace or remove entries without
// changing what the next row finds.
class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void boundedRead_data();
    void boundedRead();
    void listing_data();
    void listing();
    void writeThroughTemporary_data();
    void writeThroughTemporary();
    void folderLock();
    void namesAsTyped_data();
    void namesAsTyped();

private:
    // Held by pointer so that init can put a new folder in place of the old one. Destroying a
    // QTemporaryDir deletes its folder with its contents.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void PlatformTest::init()
{
    // The new folder is made before the assignment destroys the old one, so for a moment both
    // exist.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    makeEntries(m_folder->path());
}

void PlatformTest::boundedRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("bytes");

    QTest::addRow("a file") << "datei" << 100 << int(Reading::read) << QByteArray("12345678");
    // The limit is inclusive: eight bytes at a limit of 8 are read whole. At 7 the outcome is
    // tooLarge and no bytes come back, not the first seven.
    QTest::addRow("a file of the limit")
        << "datei" << 8 << int(Reading::read) << QByteArray("12345678");
    QTest::addRow("a file beyond the limit")
        << "datei" << 7 << int(Reading::tooLarge) << QByteArray();
    // An empty file fits even a limit of 0. Its bytes look the same as those of a missing file, so
    // only the outcome tells the two apart.
    QTest::addRow("an empty file") << "leer" << 0 << int(Reading::read) << QByteArray();
    QTest::addRow("nothing") << "fehlt" << 100 << int(Reading::missing) << QByteArray();
    QTest::addRow("a folder") << "ordner" << 100 << int(Reading::folder) << QByteArray();
    if (!withPipesAndLinks)
        return;
    // The link itself is refused, although its target is a readable file. listing_data expects the
    // same entry to be listed as a plain file.
    QTest::addRow("a link to a file") << "zur-datei" << 100 << int(Reading::link) << QByteArray();
    QTest::addRow("a link to nothing") << "ins-leere" << 100 << int(Reading::link) << QByteArray();
    // Never waiting for a writer that does not come.
    QTest::addRow("a pipe") << "pipe" << 100 << int(Reading::notRegular) << QByteArray();
}

void PlatformTest::boundedRead()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(int, outcome);
    QFETCH(QByteArray, bytes);

    const platform::FileReading reading = platform::readRegularFile(
        pathIn(*m_folder, name.toLatin1().constData()), std::size_t(limit));
    QCOMPARE(int(reading.outcome), outcome);
    QCOMPARE(QByteArray::fromStdString(reading.bytes), bytes);
    const std::string head =
        platform::readRegularFileHead(pathIn(*m_folder, name.toLatin1().constData()), 4);
    // The head does not depend on the row's limit, so the file refused at a limit of 7 still gives
    // "1234". The empty file gives nothing, and so do missing files, folders, links and pipes.
    QCOMPARE(QByteArray::fromStdString(head),
             outcome == int(Reading::read) || outcome == int(Reading::tooLarge)
                 ? QByteArray("12345678").left(name == "leer" ? 0 : 4)
                 : QByteArray());
}

void PlatformTest::listing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");

    QTest::addRow("a file") << "datei" << int(Listed::file);
    QTest::addRow("a folder") << "ordner" << int(Listed::folder);
    if (!withPipesAndLinks)
        return;
    QTest::addRow("a pipe") << "pipe" << int(Listed::pipe);
    // A link to a file counts as a file here, while links to folders, pipes and devices have kinds
    // of their own.
    QTest::addRow("a link to a file") << "zur-datei" << int(Listed::file);
    QTest::addRow("a link to nothing") << "ins-leere" << int(Listed::linkToNothing);
    QTest::addRow("a link to a folder") << "zum-ordner" << int(Listed::linkToFolder);
    QTest::addRow("a link to a pipe") << "zur-pipe" << int(Listed::linkToPipe);
    QTest::addRow("a link to a device") << "zum-geraet" << int(Listed::linkToOther);
}

void PlatformTest::listing()
{
    QFETCH(QString, name);
    QFETCH(int, kind);

    // The names are copied into strings, since a string_view handed to the callback need not stay
    // valid after it returns.
    std::map<std::string, Listed> kinds;
    QCOMPARE(platform::listFolder(
                 m_folder->path().toStdString(),
                 [&](std::string_view entry, Listed listed) { kinds.emplace(entry, listed); }),
             0);
    // Checked before the lookup below, because map::at throws when the name was not listed.
    QVERIFY(kinds.count(name.toStdString()) == 1);
    QCOMPARE(int(kinds.at(name.toStdString())), kind);
    QCOMPARE(platform::listFolder(pathIn(*m_folder, "fehlt"), [](std::string_view, Listed) {}),
             ENOENT);
}

void PlatformTest::writeThroughTemporary_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("after");

    using Writing = platform::FileWriting::Outcome;
    QTest::addRow("a new file") << "neu" << false << int(Writing::written) << QByteArray("neu");
    QTest::addRow("replacing a file")
        << "datei" << true << int(Writing::written) << QByteArray("neu");
    QTest::addRow("keeping a file")
        << "datei" << false << int(Writing::kept) << QByteArray("12345678");
    QTest::addRow("in no folder") << "fehlt/neu" << true << int(Writing::failed) << QByteArray();
}

void PlatformTest::writeThroughTemporary()
{
    QFETCH(QString, target);
    QFETCH(bool, replace);
    QFETCH(int, outcome);
    QFETCH(QByteArray, after);

    // Hidden entries are included so that a leftover temporary file shows up even if its name
    // starts with a dot.
    const QStringList before = QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden);
    const std::string path = m_folder->filePath(target).toStdString();
    // The temporary name starts with the target's own path, so a leftover would lie beside the
    // target, where the listings before and after would show it.
    const platform::FileWriting writing =
        platform::writeThroughTemporary(path, path + ".tmp-XXXXXX", "neu", replace);
    QCOMPARE(int(writing.outcome), outcome);
    // The error is an errno value only when writing failed. A file that was kept counts as an
    // outcome, not as an error, and gives 0.
    QCOMPARE(writing.error, outcome == int(platform::FileWriting::Outcome::failed) ? ENOENT : 0);
    QFile written(m_folder->filePath(target));
    // An empty expectation marks the row whose folder does not exist, where there is no file to
    // open.
    if (!after.isEmpty()) {
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), after);
    }
    // No temporary file stays behind, whatever the outcome.
    QStringList now = QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden);
    // The target is taken out of both lists, since "neu" appears only afterwards while "datei" is
    // there both times. "fehlt/neu" is in neither list, and removing it changes nothing.
    now.removeAll(target);
    QStringList expected = before;
    expected.removeAll(target);
    QCOMPARE(now, expected);
}

void PlatformTest::folderLock()
{
    const std::string folder = m_folder->path().toStdString();
    // Lives until the end of the function, so the lock is still held when the second one is tried
    // and when files are removed below.
    const platform::FolderLock first(folder);
    QCOMPARE(first.outcome(), platform::FolderLock::Outcome::held);
    {
        // The second lock is tried from the same process, so the lock must keep two holders apart
        // even there.
        const platform::FolderLock second(folder);
        QCOMPARE(second.outcome(), platform::FolderLock::Outcome::busy);
        // The predicate agrees to every name, yet nothing may go: a lock that is not held removes
        // no files.
        QCOMPARE(second.removeFiles([](std::string_view) { return true; }), 0);
    }
    QCOMPARE(platform::FolderLock(pathIn(*m_folder, "fehlt")).outcome(),
             platform::FolderLock::Outcome::unreadable);

    // Only regular files are removed, never what a link names, and only those chosen.
    const int removed = first.removeFiles([](std::string_view name) {
        return name == "datei" || name == "zur-datei" || name == "pipe" || name == "ordner";
    });
    // Four names are chosen, but only "datei" is a regular file. The link, the pipe and the folder
    // stay, and so does "leer", which is regular but not chosen.
    QCOMPARE(removed, 1);
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("datei"))));
    QVERIFY(QFileInfo::exists(m_folder->filePath(QStringLiteral("leer"))));
    QVERIFY(QFileInfo(m_folder->filePath(QStringLiteral("ordner"))).isDir());
    if (withPipesAndLinks) {
        // Asks about the link itself. An existence check would follow it to "datei", which has
        // just been removed, and report false.
        QVERIFY(QFileInfo(m_folder->filePath(QStringLiteral("zur-datei"))).isSymLink());
        QVERIFY(QFileInfo::exists(m_folder->filePath(QStringLiteral("pipe"))));
    }
}

void PlatformTest::namesAsTyped_data()
{
    QTest::addColumn<QString>("folders");
    QTest::addColumn<QString>("file");

    QTest::addRow("plain") << "a/b"
                           << "datei.txt";
    QTest::addRow("umlauts") << "Grüße/Köln"
                             << "Äpfel & Öl.gif";
    // Letters no ANSI code page of Western Europe has.
    QTest::addRow("beyond the code page") << "Ωmega/łódź"
                                          << "中€.gif";
}

// The names reach the file system as typed, in the system's own form of a path (on
// Windows with a drive letter and backslashes), and come back from a listing the same.
void PlatformTest::namesAsTyped()
{
    QFETCH(QString, folders);
    QFETCH(QString, file);

    const QString folder = QDir::toNativeSeparators(m_folder->filePath(folders));
    // Both levels are made in one call, as neither "a" nor "a/b" exists beforehand.
    QCOMPARE(platform::makeFolders(folder.toStdString()), 0);
    QVERIFY(QFileInfo(m_folder->filePath(folders)).isDir());
    QCOMPARE(platform::entryKind(folder.toStdString()), platform::EntryKind::folder);

    const std::string path = QDir::toNativeSeparators(folder + u'/' + file).toStdString();
    QCOMPARE(int(platform::writeThroughTemporary(path, path + ".XXXXXX", "neu", false).outcome),
             int(platform::FileWriting::Outcome::written));
    // Opened through Qt with the QString name, so the check does not depend on the platform
    // functions reading names the way they wrote them.
    QFile written(m_folder->filePath(folders + u'/' + file));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("neu"));
    // Windows removes no file that is open.
    written.close();
    QCOMPARE(QByteArray::fromStdString(platform::readRegularFile(path, 10).bytes),
             QByteArray("neu"));

    QStringList listed;
    QCOMPARE(platform::listFolder(folder.toStdString(),
                                  [&](std::string_view name, Listed kind) {
                                      if (kind == Listed::file)
                                          listed += QString::fromUtf8(name.data(),
                                                                      qsizetype(name.size()));
                                  }),
             0);
    // The list must hold exactly this one name, so the comparison also shows that no temporary
    // file was left beside it.
    QCOMPARE(listed, QStringList{file});
    const platform::FolderLock lock(folder.toStdString());
    QCOMPARE(lock.outcome(), platform::FolderLock::Outcome::held);
    // Names are compared as UTF-8 bytes, the form in which the listing above gives them too.
    QCOMPARE(lock.removeFiles([&](std::string_view name) { return name == file.toStdString(); }),
             1);
    QVERIFY(!written.exists());
}

// The tests use files and strings only, so no application object is created.
QTEST_APPLESS_MAIN(PlatformTest)

#include "tst_platform.moc"

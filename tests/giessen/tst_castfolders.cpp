// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The cast into folders whose file system ignores case or forbids names, in-process: the
// test says what each folder's file system does, on a file system that holds every name,
// and looks at what the cast wrote there.

#include "giessen/commandline.h"
#include "giessen/picturefolder.h"
#include "giessen/requests.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

Q_DECLARE_METATYPE(NameRules)

namespace {

constexpr NameRules caseBlind{true, false};
constexpr NameRules windowsNames{false, true};
constexpr NameRules caseBlindAndWindowsNames{true, true};

// The files under `folder`, by their paths inside it.
QSet<QString> filesIn(const QString &folder)
{
    QSet<QString> files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        files.insert(QDir(folder).relativeFilePath(entries.next()));
    return files;
}

QStringList unheldLinesOf(const QString &metricsFile)
{
    QFile file(metricsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("ausgelassen ")))
            lines += line;
    }
    return lines;
}

// A cast as ruvo-giessen's defaults have it, into `folder`.
Settings castInto(const QString &folder)
{
    Settings settings;
    settings.schrift = QStringLiteral("DejaVu Sans");
    settings.ordner = folder;
    settings.farbe = Qt::black;
    settings.seitenfarbe = Qt::white;
    return settings;
}

// What the run writes on standard error, caught in a file for the while.
class CaughtError
{
public:
    CaughtError()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~CaughtError() { release(); }
    QString text()
    {
        release();
        m_file.seek(0);
        return QString::fromUtf8(m_file.readAll());
    }

private:
    void release()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
        }
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class CastFoldersTest : public QObject
{
    Q_OBJECT

private slots:
    void leavesOutWhatTheFolderCannotHold_data();
    void leavesOutWhatTheFolderCannotHold();
    void recastsWhatTheFolderCanHoldNow();
    void castsIntoThisMachinesFolder();

private:
    QTemporaryDir m_work;
};

void CastFoldersTest::leavesOutWhatTheFolderCannotHold_data()
{
    QTest::addColumn<NameRules>("rules");
    QTest::addColumn<QString>("zeichen");
    QTest::addColumn<QList<int>>("dichten");
    QTest::addColumn<QString>("castBefore");  // by the same cast, into a folder that held all
    QTest::addColumn<QStringList>("removed"); // of those pictures, before this cast
    QTest::addColumn<QSet<QString>>("pictures");
    QTest::addColumn<QStringList>("unheld"); // the metrics' record, in every folder
    QTest::addColumn<QStringList>("told");   // what the report says of them, in its words
    QTest::addColumn<int>("status");

    QTest::newRow("a folder that holds every name")
        << NameRules{} << QStringLiteral("Àà*b") << QList<int>{1} << QString() << QStringList{}
        << QSet<QString>{"À.gif", "à.gif", "*.gif", "b.gif"} << QStringList{} << QStringList{} << 0;
    QTest::newRow("case-blind: the small letters go first")
        << caseBlind << QStringLiteral("ÀàŠšb") << QList<int>{1} << QString() << QStringList{}
        << QSet<QString>{"à.gif", "š.gif", "b.gif"}
        << QStringList{"ausgelassen Š grossklein", "ausgelassen À grossklein"}
        << QStringList{"unterscheidet Groß- und Kleinschreibung nicht: 2 Zeichen",
                       "„À“ (U+00C0): „À.gif“ wäre dort „à.gif“",
                       "„Š“ (U+0160): „Š.gif“ wäre dort „š.gif“"}
        << 3;
    QTest::newRow("case-blind: a picture there keeps its place, in every folder")
        << caseBlind << QStringLiteral("àb") << QList<int>{1, 2} << QStringLiteral("À")
        << QStringList{} << QSet<QString>{"À.gif", "b.gif", "2x/À.gif", "2x/b.gif"}
        << QStringList{"ausgelassen à grossklein"}
        << QStringList{"„à“ (U+00E0): „à.gif“ wäre dort „À.gif“"} << 3;
    QTest::newRow("case-blind: one denser folder leaves it out of all")
        << caseBlind << QStringLiteral("àb") << QList<int>{1, 2} << QStringLiteral("À")
        << QStringList{"À.gif"} << QSet<QString>{"b.gif", "2x/À.gif", "2x/b.gif"}
        << QStringList{"ausgelassen à grossklein"} << QStringList{"„à.gif“ wäre dort „À.gif“"} << 3;
    QTest::newRow("forbidden names, and no stream")
        << windowsNames << QStringLiteral("a*:<>Àà") << QList<int>{1} << QString() << QStringList{}
        << QSet<QString>{"a.gif", "À.gif", "à.gif"}
        << QStringList{"ausgelassen * verboten", "ausgelassen : verboten", "ausgelassen < verboten",
                       "ausgelassen > verboten"}
        << QStringList{"verbietet die Namen der Bilder von 4 Zeichen", "„:“ (U+003A): „:.gif“"}
        << 3;
}

void CastFoldersTest::leavesOutWhatTheFolderCannotHold()
{
    QFETCH(NameRules, rules);
    QFETCH(QString, zeichen);
    QFETCH(QList<int>, dichten);
    QFETCH(QString, castBefore);
    QFETCH(QStringList, removed);
    QFETCH(QSet<QString>, pictures);
    QFETCH(QStringList, unheld);
    QFETCH(QStringList, told);
    QFETCH(int, status);

    const QString folder = m_work.filePath(QString::fromUtf8(QTest::currentDataTag()));
    Settings settings = castInto(folder);
    settings.dichten = dichten;
    QMap<QString, QByteArray> there;
    if (!castBefore.isEmpty()) {
        settings.zeichen = castBefore;
        CaughtError caught;
        QCOMPARE(int(run(settings, [](const PictureFolder &) { return NameRules{}; })), 0);
        for (const QString &path : removed)
            QVERIFY(QFile::remove(folder + u'/' + path));
        for (const QString &path : filesIn(folder)) {
            QFile file(folder + u'/' + path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            if (path.endsWith(QStringLiteral(".gif")))
                there.insert(path, file.readAll());
        }
    }
    settings.zeichen = zeichen;
    CaughtError caught;
    const ExitStatus exit = run(settings, [rules](const PictureFolder &) { return rules; });
    const QString report = caught.text();

    QCOMPARE(int(exit), status);
    QSet<QString> expected = pictures;
    for (const int density : dichten)
        expected.insert(density == 1 ? QStringLiteral("satzdaten.txt")
                                     : QStringLiteral("%1x/satzdaten.txt").arg(density));
    QCOMPARE(filesIn(folder), expected);
    // Nothing was written over what was there.
    for (auto picture = there.cbegin(); picture != there.cend(); ++picture) {
        QFile file(folder + u'/' + picture.key());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), picture.value());
    }
    for (const int density : dichten) {
        const QString metrics = density == 1
                                    ? folder + QStringLiteral("/satzdaten.txt")
                                    : folder + QStringLiteral("/%1x/satzdaten.txt").arg(density);
        QCOMPARE(unheldLinesOf(metrics), unheld);
    }
    for (const QString &words : told)
        QVERIFY2(report.contains(words), qPrintable(report));
    // Said once, with the way to a whole folder.
    QCOMPARE(report.count(QStringLiteral("--zip")), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(report.contains(QStringLiteral("„--zip \"%1.zip\"“").arg(folder)),
                 qPrintable(report));
}

void CastFoldersTest::recastsWhatTheFolderCanHoldNow()
{
    // The capital left out once is cast when its place is free: moved to a case-sensitive
    // disk, say. Its record goes.
    const QString folder = m_work.filePath(QStringLiteral("moved"));
    Settings settings = castInto(folder);
    settings.zeichen = QStringLiteral("Àà");
    {
        CaughtError caught;
        QCOMPARE(int(run(settings, [](const PictureFolder &) { return caseBlind; })), 3);
    }
    QCOMPARE(unheldLinesOf(folder + QStringLiteral("/satzdaten.txt")),
             QStringList{"ausgelassen À grossklein"});
    CaughtError caught;
    QCOMPARE(int(run(settings, [](const PictureFolder &) { return NameRules{}; })), 0);
    QCOMPARE(unheldLinesOf(folder + QStringLiteral("/satzdaten.txt")), QStringList{});
    QCOMPARE(filesIn(folder), (QSet<QString>{"À.gif", "à.gif", "satzdaten.txt"}));
}

void CastFoldersTest::castsIntoThisMachinesFolder()
{
    // Probed for real: the file systems of Linux keep every name; those of Windows, and
    // Wine's file layer over any, ignore case and forbid names (Wine would let ":.gif"
    // through, where Windows makes it a stream of a file named nothing).
    const bool windows = QSysInfo::kernelType() == QStringLiteral("winnt");
    const QString folder = m_work.filePath(QStringLiteral("probed"));
    QVERIFY(QDir().mkpath(folder));
    {
        const PictureFolder probed(folder);
        const NameRules expected = windows ? caseBlindAndWindowsNames : NameRules{};
        QCOMPARE(probed.probeNameRules(), expected);
    }
    QCOMPARE(filesIn(folder), QSet<QString>{});

    Settings settings = castInto(folder);
    settings.zeichen = QStringLiteral("Àà:*a");
    CaughtError caught;
    const ExitStatus exit = run(settings);
    const QString report = caught.text();
    QCOMPARE(int(exit), windows ? 3 : 0);
    const QSet<QString> cast =
        windows ? QSet<QString>{"à.gif", "a.gif", "satzdaten.txt"}
                : QSet<QString>{"À.gif", "à.gif", ":.gif", "*.gif", "a.gif", "satzdaten.txt"};
    QCOMPARE(filesIn(folder), cast);
    QCOMPARE(report.contains(QStringLiteral("--zip")), windows);
}

QTEST_MAIN(CastFoldersTest)
#include "tst_castfolders.moc"

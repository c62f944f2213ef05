// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The cast into folders whose file system ignores case or forbids names, in-process: the
// test says what each folder's file system does, on a file system that holds every name,
// and looks at what the cast wrote there.

#include "clibase/failure.h"
#include "codepage/codepage.h"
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

// A cast as ruvo-giessen's defaults have it, into `folder`; from the font's file, which
// Wine reaches on the drive of this machine's root, where it lists no family of it.
Settings castInto(const QString &folder)
{
    Settings settings;
    settings.schrift = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    settings.ordner = folder;
    settings.farbe = Qt::black;
    settings.seitenfarbe = Qt::white;
    return settings;
}

// What this machine's folders do with names: those of Linux keep every name; those of
// Windows, and Wine's file layer over any, ignore case and forbid names.
NameRules thisMachinesRules()
{
    const bool windows = QSysInfo::kernelType() == QStringLiteral("winnt");
    return {windows, windows};
}

// Whether a folder said to follow `rules` would be given a name here that this machine's
// folders cannot hold beside the others: then the cast would lose pictures for real.
bool laxerThanThisMachine(const NameRules &rules, const QString &characters)
{
    const std::string bytes = codepage::fromUnicode(characters);
    return unheldPictures(bytes, {}, thisMachinesRules()).size() >
           unheldPictures(bytes, {}, rules).size();
}

// The cast's status; a refusal, which none of these casts is to meet, is its message.
int cast(const Settings &settings, const NameProbe &probe)
{
    try {
        return run(settings, probe);
    } catch (const Failure &failure) {
        qWarning().noquote() << failure.message;
        return -1;
    }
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
    // No address loads it, whatever the folder: left out as everywhere, with no advice
    // that an archive would hold it.
    QTest::newRow("forbidden names: a slash is left out as on every file system")
        << windowsNames << QStringLiteral("a/") << QList<int>{1} << QString() << QStringList{}
        << QSet<QString>{"a.gif"} << QStringList{} << QStringList{} << 3;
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
    if (laxerThanThisMachine(rules, zeichen))
        QSKIP("This machine's folders cannot hold what the row says its folder holds.");

    // Named by the row, in what every file system takes for a name.
    QString name = QString::fromUtf8(QTest::currentDataTag());
    for (QChar &c : name) {
        if (!c.isLetterOrNumber())
            c = u'-';
    }
    const QString folder = m_work.filePath(name);
    Settings settings = castInto(folder);
    settings.dichten = dichten;
    QMap<QString, QByteArray> there;
    if (!castBefore.isEmpty()) {
        settings.zeichen = castBefore;
        CaughtError caught;
        QCOMPARE(cast(settings, [](const PictureFolder &) { return NameRules{}; }), 0);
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
    const int exit = cast(settings, [rules](const PictureFolder &) { return rules; });
    const QString report = caught.text();

    QCOMPARE(exit, status);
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
        QVERIFY2(report.contains(QStringLiteral("„--zip %1.zip“").arg(folder)), qPrintable(report));
}

void CastFoldersTest::recastsWhatTheFolderCanHoldNow()
{
    // The capital left out once is cast when its place is free: moved to a case-sensitive
    // disk, say. Its record goes.
    if (laxerThanThisMachine(NameRules{}, QStringLiteral("Àà")))
        QSKIP("This machine's folders ignore case.");
    const QString folder = m_work.filePath(QStringLiteral("moved"));
    Settings settings = castInto(folder);
    settings.zeichen = QStringLiteral("Àà");
    {
        CaughtError caught;
        QCOMPARE(cast(settings, [](const PictureFolder &) { return caseBlind; }), 3);
    }
    QCOMPARE(unheldLinesOf(folder + QStringLiteral("/satzdaten.txt")),
             QStringList{"ausgelassen À grossklein"});
    CaughtError caught;
    QCOMPARE(cast(settings, [](const PictureFolder &) { return NameRules{}; }), 0);
    QCOMPARE(unheldLinesOf(folder + QStringLiteral("/satzdaten.txt")), QStringList{});
    QCOMPARE(filesIn(folder), (QSet<QString>{"À.gif", "à.gif", "satzdaten.txt"}));
}

void CastFoldersTest::castsIntoThisMachinesFolder()
{
    // Probed for real (Wine would let ":.gif" through, where Windows makes it a stream of
    // a file named nothing).
    const bool windows = thisMachinesRules().ignoresCase;
    const QString folder = m_work.filePath(QStringLiteral("probed"));
    QVERIFY(QDir().mkpath(folder));
    {
        const PictureFolder probed(folder);
        QCOMPARE(probed.probeNameRules(), thisMachinesRules());
    }
    QCOMPARE(filesIn(folder), QSet<QString>{});

    Settings settings = castInto(folder);
    settings.zeichen = QStringLiteral("Àà:*a");
    CaughtError caught;
    const int exit =
        cast(settings, [](const PictureFolder &folder) { return folder.probeNameRules(); });
    const QString report = caught.text();
    QCOMPARE(exit, windows ? 3 : 0);
    const QSet<QString> cast =
        windows ? QSet<QString>{"à.gif", "a.gif", "satzdaten.txt"}
                : QSet<QString>{"À.gif", "à.gif", ":.gif", "*.gif", "a.gif", "satzdaten.txt"};
    QCOMPARE(filesIn(folder), cast);
    QCOMPARE(report.contains(QStringLiteral("--zip")), windows);
}

QTEST_MAIN(CastFoldersTest)
#include "tst_castfolders.moc"

// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "typemetrics/characterfolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets the data tables carry std::string in their QVariant columns.
Q_DECLARE_METATYPE(std::string)

namespace {

// A metrics file of one cast ("guss" lines) for the characters given.
std::string metricsText(std::string_view characters, std::string_view cast = "Ruvo Sans",
                        int density = 1)
{
    // All measures grow with the density, as a denser folder shows the same characters with more
    // pixels. The origin names the cast and the density: a denser folder may differ from its base
    // in the density, but another cast is a problem of its own.
    FolderMetrics metrics;
    metrics.pixelSize = 20 * density;
    metrics.baseline = 16 * density;
    metrics.height = 24 * density;
    metrics.origin = {{"schrift", std::string(cast)}, {"dichte", std::to_string(density)}};
    for (const char character : characters)
        metrics.setPicture(character, {10.0 * density, 0, 0});
    return metrics.text();
}

// The folder must exist already. The file is opened without text mode, so the bytes land on disk
// as given. A failed check marks the test as failed but ends only this function, not its caller.
void writeFile(const QString &path, const std::string &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text.data(), qint64(text.size())), qint64(text.size()));
}

// Lists each character held once, in byte order, whatever order they were set in. The counter is
// an int because a char could not reach 256 and the loop would never end.
std::string characters(const FolderMetrics *metrics)
{
    std::string held;
    for (int byte = 0; byte < 256; ++byte) {
        if (metrics->has(char(byte)))
            held += char(byte);
    }
    return held;
}

} // namespace

class CharacterFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void layoutPaths_data();
    void layoutPaths();
    void castPlaces_data();
    void castPlaces();
    void askedFolders_data();
    void askedFolders();
    void wholeFolderMetrics_data();
    void wholeFolderMetrics();
};

// The folder is the path on disk and ordner is the name the lines use for it. Both get the same
// inside part, "v" with the step and then the density with "x", each left out at step 0 or density
// 1.
void CharacterFolderTest::layoutPaths_data()
{
    QTest::addColumn<std::string>("folder");
    QTest::addColumn<std::string>("ordner");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("density");
    QTest::addColumn<std::string>("inside");
    QTest::addColumn<std::string>("local");
    QTest::addColumn<std::string>("named");

    QTest::addRow("the folder itself")
        << std::string("zeichen") << std::string("zeichen") << 0 << 1 << std::string()
        << std::string("zeichen") << std::string("zeichen");
    QTest::addRow("denser") << std::string("zeichen") << std::string("zeichen") << 0 << 2
                            << std::string("2x") << std::string("zeichen/2x")
                            << std::string("zeichen/2x");
    // The two paths treat a closing slash differently: on disk it is not doubled, while the name
    // in the lines gets its separator regardless, hence the two slashes before "3x".
    QTest::addRow("densest, folders ending in a slash")
        << std::string("zeichen/") << std::string("http://www.ruvo.example/sig/") << 0 << 3
        << std::string("3x") << std::string("zeichen/3x")
        << std::string("http://www.ruvo.example/sig//3x");
    QTest::addRow("an offset") << std::string("/srv/a b") << std::string("a b") << 1 << 1
                               << std::string("v1") << std::string("/srv/a b/v1")
                               << std::string("a b/v1");
    QTest::addRow("an offset's denser folder")
        << std::string("zeichen") << std::string("zeichen") << 3 << 2 << std::string("v3/2x")
        << std::string("zeichen/v3/2x") << std::string("zeichen/v3/2x");
    // The line's pictures then lie beside the page, and so do the folders inside.
    QTest::addRow("no folder named in the lines")
        << std::string(".") << std::string() << 2 << 3 << std::string("v2/3x")
        << std::string("./v2/3x") << std::string("v2/3x");
    // The lines put their separator after any folder they name, as before each picture.
    QTest::addRow("a Windows folder in the lines")
        << std::string("zeichen") << std::string("C:\\Bilder\\") << 1 << 2 << std::string("v1/2x")
        << std::string("zeichen/v1/2x") << std::string("C:\\Bilder\\/v1/2x");
}

void CharacterFolderTest::layoutPaths()
{
    QFETCH(std::string, folder);
    QFETCH(std::string, ordner);
    QFETCH(int, step);
    QFETCH(int, density);
    QFETCH(std::string, inside);
    QFETCH(std::string, local);
    QFETCH(std::string, named);

    const FolderPlace place{step, density};
    QCOMPARE(place.inside(), inside);
    QCOMPARE(localPath(folder, place), local);
    // The expected path gets a slash only where the local one does not end in one, so a folder
    // given with its slash would not get a second.
    QCOMPARE(metricsPath(folder, place),
             local + (local.ends_with('/') ? "" : "/") + std::string(metricsFileName));
    QCOMPARE(namedPath(ordner, place), named);
    QCOMPARE(place.isFolderItself(), step == 0 && density == 1);
}

// The offsets column counts the steps including step 0, so 1 means no offset folders, and
// offsetSteps reaches "v3".
void CharacterFolderTest::castPlaces_data()
{
    QTest::addColumn<std::vector<int>>("densities");
    QTest::addColumn<int>("offsets");
    QTest::addColumn<QStringList>("insides");

    QTest::addRow("one density") << std::vector<int>{1} << 1 << QStringList{""};
    // The densities are given out of order to show that the places come sorted, with the folder
    // itself first.
    QTest::addRow("three densities, the folder itself first")
        << std::vector<int>{3, 1, 2} << 1 << QStringList{"", "2x", "3x"};
    QTest::addRow("offsets") << std::vector<int>{1} << offsetSteps
                             << QStringList{"", "v1", "v2", "v3"};
    // The places go offset by offset, each with its densities together, not density by density.
    QTest::addRow("offsets and densities")
        << std::vector<int>{1, 2} << offsetSteps
        << QStringList{"", "2x", "v1", "v1/2x", "v2", "v2/2x", "v3", "v3/2x"};
}

void CharacterFolderTest::castPlaces()
{
    QFETCH(std::vector<int>, densities);
    QFETCH(int, offsets);
    QFETCH(QStringList, insides);

    QStringList found;
    // The leading :: is needed because the test slot of the same name would otherwise hide the
    // free function.
    for (const FolderPlace &place : ::castPlaces(densities, offsets))
        found += QString::fromStdString(place.inside());
    QCOMPARE(found, insides);
}

void CharacterFolderTest::askedFolders_data()
{
    QTest::addColumn<bool>("offsets");
    QTest::addColumn<QStringList>("expected"); // "inside: characters asked"

    // Repeated characters stay in what is asked: "Hallo" keeps both its "l", although the folder
    // holds that picture once. The 3x folder has only "H" and "o", so only these are asked there.
    QTest::addRow("denser folders hold only some pictures")
        << false << QStringList{": Hallo", "2x: Hallo", "3x: Ho"};
    // "v3/3x" holds only "x" while "l" is wanted, so nothing is asked there, yet the folder keeps
    // its entry.
    QTest::addRow("offsets, each with its denser folder")
        << true << QStringList{": Ho",     "2x: Ho", "3x: Ho", "v1: a",
                               "v1/2x: a", "v2: l",  "v3: l",  "v3/3x: "};
}

void CharacterFolderTest::askedFolders()
{
    QFETCH(bool, offsets);
    QFETCH(QStringList, expected);

    // Only which characters are present matters here, so the pictures are left at their defaults.
    const auto folderOf = [](std::string_view characters) {
        FolderMetrics metrics;
        for (const char character : characters)
            metrics.setPicture(character, {});
        return metrics;
    };
    // The fields are the base folder, its denser folders by density, and the offsets. The first
    // offset entry is step 1, as step 0 is the base itself.
    TypeMetrics metrics{folderOf("Halo"), {{2, folderOf("Halo")}, {3, folderOf("Ho")}}, {}};
    std::vector<std::string> byOffset{"Hallo"};
    if (offsets) {
        metrics.offsets = {{folderOf("a"), {{2, folderOf("a")}}, {}},
                           {folderOf("l"), {}, {}},
                           {folderOf("l"), {{3, folderOf("x")}}, {}}};
        // One entry for each step, starting with step 0, so this list is one longer than the
        // offsets.
        byOffset = {"Ho", "a", "l", "l"};
    }

    const std::vector<AskedFolder> folders = foldersToAsk(metrics);
    const std::vector<std::string> asked = askedIn(folders, byOffset);
    QStringList found;
    // The asked characters match the folders by index, so both lists must have the same length and
    // order.
    for (std::size_t i = 0; i < folders.size(); ++i)
        found += QString::fromStdString(folders[i].place.inside() + ": " + asked[i]);
    QCOMPARE(found, expected);
}

// The where column is relative to the top folder, and empty for the top folder itself. It is not
// compared in rows without a problem.
void CharacterFolderTest::wholeFolderMetrics_data()
{
    QTest::addColumn<QStringList>("files"); // "inside=characters[=cast]"
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("where"); // the folder, file or other folder the problem names
    QTest::addColumn<QString>("denser");
    QTest::addColumn<int>("offsetCount");

    using Problem = TypeMetricsReading::Problem;
    QTest::addRow("the folder alone")
        << QStringList{"=ab"} << int(Problem::none) << QString() << QString() << 0;
    QTest::addRow("denser folders where they are")
        << QStringList{"=ab", "3x=a"} << int(Problem::none) << QString() << QString("3:a") << 0;
    // With "v3" absent, the reading succeeds but drops "v1" and "v2" as well, so the count is 0.
    QTest::addRow("offsets only when all are there")
        << QStringList{"=ab", "v1=ab", "v2=ab"} << int(Problem::none) << QString() << QString()
        << 0;
    QTest::addRow("every offset") << QStringList{"=ab", "v1=ab", "v2=ab", "v3=ab"}
                                  << int(Problem::none) << QString() << QString() << 3;
    // A denser folder cannot stand in for the base: without metrics in the top folder the reading
    // fails.
    QTest::addRow("no metrics") << QStringList{"2x=ab"} << int(Problem::missing) << QString("")
                                << QString() << 0;
    QTest::addRow("a denser folder of another cast")
        << QStringList{"=ab", "2x=ab=Ruvo Serif"} << int(Problem::otherCast) << QString("2x")
        << QString() << 0;
    QTest::addRow("an offset's denser folder of another cast")
        << QStringList{"=ab", "v1=ab", "v1/2x=ab=Ruvo Serif", "v2=ab", "v3=ab"}
        << int(Problem::otherCast) << QString("v1/2x") << QString() << 0;
    // An absent offset folder merely leaves the offsets out, but a damaged one fails the whole
    // reading and is named by its file.
    QTest::addRow("a damaged offset folder")
        << QStringList{"=ab", "v1=", "v2=ab", "v3=ab"} << int(Problem::refused)
        << QString("v1/satzdaten.txt") << QString() << 0;
}

void CharacterFolderTest::wholeFolderMetrics()
{
    QFETCH(QStringList, files);
    QFETCH(int, problem);
    QFETCH(QString, where);
    QFETCH(QString, denser);
    QFETCH(int, offsetCount);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &file : files) {
        // Empty parts are kept: "=ab" gives an empty folder name for the top folder, and "v1="
        // gives an empty list of characters. A third part names the cast.
        const QStringList parts = file.split(u'=');
        const QString inside = parts[0];
        const QString path = inside.isEmpty() ? folder.path() : folder.filePath(inside);
        // Creates parent folders as well and also succeeds where the folder exists, so "v1/2x"
        // does not depend on "v1" coming first.
        QVERIFY(QDir().mkpath(path));
        // Takes the one digit before a closing "x": "v1/2x" gives 2, while "v1" and the top folder
        // give 1.
        const int density = inside.endsWith(u'x') ? inside.right(2).left(1).toInt() : 1;
        // An empty list of characters stands for a damaged file.
        writeFile(path + u'/' + QString::fromLatin1(metricsFileName),
                  parts[1].isEmpty()
                      ? std::string("kaputt\n")
                      : metricsText(parts[1].toStdString(),
                                    parts.size() > 2 ? parts[2].toStdString() : "Ruvo Sans",
                                    density));
    }

    // The reader takes paths as bytes, so the name is put into the encoding Qt uses for file
    // names.
    const std::string top = QFile::encodeName(folder.path()).toStdString();
    const TypeMetricsReading reading = readFolderMetrics(top);
    QCOMPARE(int(reading.problem), problem);
    // Metrics are there exactly when no problem is reported, so a failed reading must not hand out
    // a partial result.
    QCOMPARE(reading.metrics.has_value(), problem == int(TypeMetricsReading::Problem::none));
    if (reading.metrics) {
        QStringList found;
        for (const auto &[density, metrics] : reading.metrics->denser)
            found += QString::number(density) + u':' + QString::fromStdString(characters(&metrics));
        QCOMPARE(found.join(u' '), denser);
        QCOMPARE(int(reading.metrics->offsets.size()), offsetCount);
        QCOMPARE(QString::fromStdString(characters(&reading.metrics->base)), QString("ab"));
        return;
    }
    // Each problem names its place in a field of its own: the folder when metrics are missing, the
    // other folder for a different cast, and the file when it is refused.
    const std::string named = problem == int(TypeMetricsReading::Problem::missing) ? reading.folder
                              : problem == int(TypeMetricsReading::Problem::otherCast)
                                  ? reading.other
                                  : reading.file;
    const std::string expected =
        where.isEmpty() ? top : top + '/' + QFile::encodeName(where).toStdString();
    QCOMPARE(named, expected);
}

QTEST_APPLESS_MAIN(CharacterFolderTest)

#include "tst_characterfolder.moc"

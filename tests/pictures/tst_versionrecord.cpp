// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resourcefile.h"
#include "ruvoversion.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

const QString windres = QStringLiteral("x86_64-w64-mingw32-windres");
// windres calls the mingw-w64 C compiler to preprocess unless told otherwise; the
// resource script needs nothing beyond the plain C preprocessor.
const QString preprocessor = QStringLiteral("cpp");

// Type numbers as the .res headers carry them. An icon takes two resources: a group directory (14)
// and, for the image it lists, a separate one (3) found by its number.
constexpr quint16 rtIcon = 3;
constexpr quint16 rtGroupIcon = 14;
constexpr quint16 rtVersion = 16;
constexpr quint16 german = 0x0407; // 1031
constexpr quint16 textValue = 1;
constexpr quint32 fixedInfoSignature = 0xFEEF04BD;

// Rounds an offset up to the next multiple of four: 5 becomes 8, and 8 stays 8. Offsets count from
// the start of the array, so a nested block has to be read within its record's whole array, not
// from a cut-out piece.
int aligned(int at)
{
    return (at + 3) & ~3;
}

// A NUL-terminated UTF-16 string at `at`; `at` ends up after the NUL.
QString utf16(const QByteArray &bytes, int &at)
{
    QString text;
    // Ends at the NUL or where fewer than two bytes are left. In the second case `at` still moves
    // on by two and lies past the end.
    while (at + 2 <= bytes.size() && word(bytes, at) != 0) {
        text += QChar(word(bytes, at));
        at += 2;
    }
    at += 2;
    return text;
}

// A resource type or name: a number, or a string such as "MAINICON".
struct ResourceId
{
    // Stays 0 for a resource with a string name, so a search for one of the type numbers above
    // passes it by.
    quint16 number = 0;
    QString name;
};

// A first word of 0xFFFF says that the next word is the number, four bytes in all; anything else
// is already the first character of a string. `at` is left unaligned, because the name follows the
// type directly and only the two together are padded.
ResourceId resourceId(const QByteArray &bytes, int &at)
{
    ResourceId id;
    if (word(bytes, at) == 0xFFFF) {
        id.number = word(bytes, at + 2);
        at += 4;
    } else {
        id.name = utf16(bytes, at);
    }
    return id;
}

struct Resource
{
    ResourceId type;
    ResourceId name;
    quint16 language = 0;
    QByteArray data;
};

// A .res file is a row of entries: a header with the sizes, type, name and language, then
// the data, each aligned to four bytes. The first entry is an empty marker.
QList<Resource> readResources(const QByteArray &file)
{
    QList<Resource> resources;
    int at = 0;
    while (at + 8 <= file.size()) {
        const int dataSize = int(dword(file, at));
        const int headerSize = int(dword(file, at + 4));
        int field = at + 8;
        Resource resource;
        resource.type = resourceId(file, field);
        resource.name = resourceId(file, field);
        // With two numeric ids the field goes from 8 to 16 and the language is at 22. With the
        // name "MAINICON", 18 bytes with its NUL, it goes from 8 over 12 to 30, is aligned to 32,
        // and the language is at 38.
        field = aligned(field);
        resource.language = word(file, field + 6);
        // The header size counts from the start of the entry, so the header fields after the
        // language need no reading.
        resource.data = file.mid(at + headerSize, dataSize);
        // Leaves out the empty marker at the start, so the list holds only entries with data.
        if (dataSize > 0)
            resources.append(resource);
        // The data size does not count the padding: 5 bytes of data after a 32-byte header at
        // offset 32 end at 69, and the next entry starts at 72.
        at = aligned(at + headerSize + dataSize);
    }
    return resources;
}

// One node of the version record: a key, a value, and children, in the record's nesting.
struct Block
{
    QString key;
    quint16 type = 0;
    QByteArray value;
    QList<Block> children;

    // Reads the value as UTF-16, two bytes to a unit, and drops the NULs at its end, so that a
    // stored terminator does not count in comparisons.
    QString text() const
    {
        QString s = QString::fromUtf16(reinterpret_cast<const char16_t *>(value.constData()),
                                       value.size() / 2);
        while (s.endsWith(QChar(0)))
            s.chop(1);
        return s;
    }
    // Looks among the direct children only and returns the first with that key, or null. The
    // pointer leads into `children` and holds only as long as that list is unchanged.
    const Block *child(const QString &name) const
    {
        for (const Block &c : children) {
            if (c.key == name)
                return &c;
        }
        return nullptr;
    }
};

// Reads the node at `at` and, by calling itself, everything nested in it. Three words come first:
// length, value length and type; then the key, the value and the children, each from an aligned
// offset. For the root, the key "VS_VERSION_INFO" takes 32 bytes from offset 6 and ends at 38, so
// its value starts at 40.
Block readBlock(const QByteArray &data, int at)
{
    Block block;
    const int length = word(data, at);
    const int valueLength = word(data, at + 2);
    block.type = word(data, at + 4);
    int field = at + 6;
    block.key = utf16(data, field);
    field = aligned(field);
    // A text's length is counted in UTF-16 units, any other value's in bytes: 5 means 10 bytes for
    // a text, while the fixed part's 52 means 52.
    const int valueBytes = block.type == textValue ? 2 * valueLength : valueLength;
    block.value = data.mid(field, valueBytes);
    field = aligned(field + valueBytes);
    // Whatever is left of the node's own length after its value is children.
    while (field < at + length) {
        const int childLength = word(data, field);
        // A length of zero would leave `field` where it is, and the loop would not end.
        if (childLength == 0)
            break;
        block.children.append(readBlock(data, field));
        // A child's length leaves out the padding behind it, so the next one starts at the aligned
        // offset.
        field = aligned(field + childLength);
    }
    return block;
}

} // namespace

// Qt Test runs initTestCase() first and skips the other tests if it fails, so they can rely on
// `resources` and `record` being filled.
class TestVersionRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyResourceIsGerman();
    void fixedPart_data();
    void fixedPart();
    void stringTableKeysInOrder();
    void strings_data();
    void strings();
    void translation();
    void mainIcon();
    void toolRecords_data();
    void toolRecords();

private:
    const Resource *find(quint16 type) const;
    // The version record of a compiled resource script; fails the test where it has none.
    bool compile(const QString &script, QList<Resource> &into, Block &recordInto);

    // Takes the compiled .res files and is removed together with the test object.
    QTemporaryDir work;
    QList<Resource> resources;
    Block record;
};

// Returns the first resource of the type, or null. The pointer leads into `resources`, which must
// not change while it is in use.
const Resource *TestVersionRecord::find(quint16 type) const
{
    for (const Resource &r : resources) {
        if (r.type.number == type)
            return &r;
    }
    return nullptr;
}

// Looks for both programs before compiling, so that a missing one is reported with the package to
// install and not as a failed compilation.
void TestVersionRecord::initTestCase()
{
    const QString compiler = QStandardPaths::findExecutable(windres);
    QVERIFY2(!compiler.isEmpty(),
             "x86_64-w64-mingw32-windres is missing: install the Debian package "
             "binutils-mingw-w64-x86-64 (tools/install-packages.sh does)");
    QVERIFY2(!QStandardPaths::findExecutable(preprocessor).isEmpty(),
             "cpp, the C preprocessor, is missing: install the Debian package cpp");
    QVERIFY(work.isValid());
    QVERIFY(compile(QStringLiteral(RUVO_RESOURCE_SCRIPT), resources, record));
}

bool TestVersionRecord::compile(const QString &script, QList<Resource> &into, Block &recordInto)
{
    // Compiled from another folder, as a build would: the script finds its icon beside it.
    QProcess process;
    // A relative `script` would be sought in this temporary folder too.
    process.setWorkingDirectory(work.path());
    const QString output = work.filePath(QFileInfo(script).completeBaseName() + ".res");
    process.start(QStandardPaths::findExecutable(windres),
                  {QStringLiteral("--preprocessor=") + preprocessor,
                   QStringLiteral("--input-format=rc"), QStringLiteral("--output-format=res"),
                   QStringLiteral("-i"), script, QStringLiteral("-o"), output});
    // QVERIFY and QCOMPARE leave the function with a plain return, which one that returns bool
    // does not allow. The lambda takes that return, and the outcome is asked of Qt Test
    // afterwards.
    [&] {
        QVERIFY2(process.waitForFinished(60000), "windres did not finish");
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAllStandardError().constData());
        QFile res(output);
        QVERIFY(res.open(QIODevice::ReadOnly));
        into = readResources(res.readAll());
        const Resource *version = nullptr;
        for (const Resource &r : into) {
            if (r.type.number == rtVersion)
                version = &r;
        }
        QVERIFY2(version, qPrintable(script + " has no version record"));
        recordInto = readBlock(version->data, 0);
        QCOMPARE(recordInto.key, QStringLiteral("VS_VERSION_INFO"));
    }();
    return !QTest::currentTestFailed();
}

void TestVersionRecord::everyResourceIsGerman()
{
    QVERIFY(!resources.isEmpty());
    for (const Resource &r : resources)
        QCOMPARE(r.language, german);
}

void TestVersionRecord::fixedPart_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<quint32>("value");

    // Offsets into VS_FIXEDFILEINFO.
    QTest::newRow("signature") << 0 << fixedInfoSignature;
    // The version's four parts, two in each double word, the higher part first.
    const quint32 high = ruvo::versionParts[0] << 16 | ruvo::versionParts[1];
    // Parts 1, 2, 3, 4 would give 0x00010002 for `high` and 0x00030004 here.
    const quint32 low = ruvo::versionParts[2] << 16 | ruvo::versionParts[3];
    QTest::newRow("file version, high parts") << 8 << high;
    QTest::newRow("file version, low parts") << 12 << low;
    QTest::newRow("product version, high parts") << 16 << high;
    QTest::newRow("product version, low parts") << 20 << low;
    QTest::newRow("file flags mask") << 24 << 0x3Fu;
    QTest::newRow("file flags") << 28 << 0u;
    QTest::newRow("operating system: 32-bit Windows") << 32 << 4u;
    QTest::newRow("file type: application") << 36 << 1u;
    QTest::newRow("no file subtype") << 40 << 0u;
}

void TestVersionRecord::fixedPart()
{
    QFETCH(int, offset);
    QFETCH(quint32, value);
    // Checked first, so that the offsets of the rows, 40 at most, lie within the value.
    QCOMPARE(record.value.size(), 52); // sizeof(VS_FIXEDFILEINFO)
    QCOMPARE(dword(record.value, offset), value);
}

void TestVersionRecord::stringTableKeysInOrder()
{
    const Block *info = record.child(QStringLiteral("StringFileInfo"));
    QVERIFY(info);
    QCOMPARE(info->children.size(), 1);
    const Block &table = info->children.first();
    QCOMPARE(table.key, QStringLiteral("040704E4")); // German, code page 1252
    QStringList keys;
    for (const Block &entry : table.children)
        keys.append(entry.key);
    // Comparing whole lists also fails on a missing, additional or repeated key.
    QCOMPARE(keys, QStringList({"CompanyName", "FileDescription", "FileVersion", "InternalName",
                                "LegalCopyright", "LegalTrademarks", "OriginalFilename",
                                "ProductName", "ProductVersion", "Comments"}));
}

void TestVersionRecord::strings_data()
{
    QTest::addColumn<QString>("value");

    QTest::newRow("CompanyName") << QString::fromUtf8(ruvo::maker);
    QTest::newRow("FileDescription") << QString();
    QTest::newRow("FileVersion") << QString::fromUtf8(ruvo::fileVersion);
    QTest::newRow("InternalName") << QStringLiteral("ruvo");
    QTest::newRow("LegalCopyright") << QString::fromUtf8(ruvo::copyright);
    QTest::newRow("LegalTrademarks") << QString();
    QTest::newRow("OriginalFilename") << QString();
    QTest::newRow("ProductName") << QString::fromUtf8(ruvo::productName);
    QTest::newRow("ProductVersion") << QString::fromUtf8(ruvo::productVersion);
    QTest::newRow("Comments") << QString();
}

void TestVersionRecord::strings()
{
    QFETCH(QString, value);
    const Block *info = record.child(QStringLiteral("StringFileInfo"));
    QVERIFY(info && !info->children.isEmpty());
    // The row's tag is the key to look up, so a row's name in strings_data() must be spelt exactly
    // as in the record.
    const Block *entry = info->children.first().child(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(entry);
    QCOMPARE(entry->type, textValue);
    QCOMPARE(entry->text(), value);
}

// The language and code page here are the same pair that the string table's key spells in
// hexadecimal, "040704E4".
void TestVersionRecord::translation()
{
    const Block *vars = record.child(QStringLiteral("VarFileInfo"));
    QVERIFY(vars);
    const Block *translation = vars->child(QStringLiteral("Translation"));
    QVERIFY(translation);
    QCOMPARE(translation->value.size(), 4);
    QCOMPARE(word(translation->value, 0), german);
    QCOMPARE(word(translation->value, 2), quint16(0x04E4)); // code page 1252
}

void TestVersionRecord::mainIcon()
{
    const Resource *group = find(rtGroupIcon);
    QVERIFY(group);
    QCOMPARE(group->name.name, QStringLiteral("MAINICON"));
    // The group directory: one image of 32 x 32 pixels in 16 colours, 4 bits per pixel.
    const QByteArray &dir = group->data;
    // With a single image, the offsets below all belong to the one entry, which starts at 6 behind
    // the directory's header.
    QCOMPARE(word(dir, 4), quint16(1));
    QCOMPARE(uchar(dir[6]), uchar(32));
    QCOMPARE(uchar(dir[7]), uchar(32));
    QCOMPARE(uchar(dir[8]), uchar(16));
    QCOMPARE(word(dir, 12), quint16(4));
    // The last field of the entry: the number under which the image is stored as a resource of its
    // own.
    const quint16 imageId = word(dir, 18);

    const Resource *image = nullptr;
    for (const Resource &r : resources) {
        if (r.type.number == rtIcon && r.name.number == imageId)
            image = &r;
    }
    QVERIFY(image);
    // The image is the one of the icon file, byte for byte.
    const QByteArray file = readResource(QStringLiteral("ruvo.ico"));
    // In the icon file the entry has, at the same place, the image's offset in the file instead of
    // a number. The image is taken from there to the end of the file, which fits because it is the
    // only one.
    QCOMPARE(image->data, file.mid(int(dword(file, 18))));
}

// Each command-line tool's record is the window's but for the names of the program and
// what it does: its fixed part, its language, its other strings and its icon are the same.
void TestVersionRecord::toolRecords_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("tool");
    QTest::newRow("ruvo-setzen") << QStringLiteral(RUVO_SETZEN_RESOURCE_SCRIPT)
                                 << QStringLiteral("ruvo-setzen");
    QTest::newRow("ruvo-giessen") << QStringLiteral(RUVO_GIESSEN_RESOURCE_SCRIPT)
                                  << QStringLiteral("ruvo-giessen");
}

void TestVersionRecord::toolRecords()
{
    QFETCH(QString, script);
    QFETCH(QString, tool);
    QList<Resource> toolResources;
    Block toolRecord;
    QVERIFY(compile(script, toolResources, toolRecord));

    QCOMPARE(toolRecord.value, record.value);
    // Equal counts come first, since the loop uses one index for both lists and so expects the
    // same order in both.
    QCOMPARE(toolResources.size(), resources.size());
    for (int i = 0; i < resources.size(); ++i) {
        QCOMPARE(toolResources[i].language, german);
        // The version resource is left out because its strings differ; they are compared one by
        // one below.
        if (resources[i].type.number != rtVersion)
            QCOMPARE(toolResources[i].data, resources[i].data);
    }
    const Block *windowTable = record.child(QStringLiteral("StringFileInfo"));
    const Block *toolTable = toolRecord.child(QStringLiteral("StringFileInfo"));
    QVERIFY(windowTable && toolTable && !toolTable->children.isEmpty());
    const QList<Block> &windowStrings = windowTable->children.first().children;
    const QList<Block> &toolStrings = toolTable->children.first().children;
    QCOMPARE(toolStrings.size(), windowStrings.size());
    for (int i = 0; i < toolStrings.size(); ++i) {
        const QString &key = toolStrings[i].key;
        // With the keys equal at each position, the branches below compare strings of the same
        // name.
        QCOMPARE(key, windowStrings[i].key);
        if (key == QLatin1String("InternalName"))
            QCOMPARE(toolStrings[i].text(), tool);
        else if (key == QLatin1String("OriginalFilename"))
            QCOMPARE(toolStrings[i].text(), tool + QLatin1String(".exe"));
        else if (key == QLatin1String("FileDescription"))
            QVERIFY2(toolStrings[i].text().at(0).isUpper(), qPrintable(toolStrings[i].text()));
        else
            QCOMPARE(toolStrings[i].text(), windowStrings[i].text());
    }
    // translation() checks the window's value, so being equal to it is enough here.
    QCOMPARE(toolRecord.child(QStringLiteral("VarFileInfo"))->children.first().value,
             record.child(QStringLiteral("VarFileInfo"))->children.first().value);
}

QTEST_GUILESS_MAIN(TestVersionRecord)
#include "tst_versionrecord.moc"

// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

// The version records and the icon of the three built programs, as Windows itself reads
// them from the files (GetFileVersionInfo, VerQueryValue, FindResource): what Explorer's
// properties and the task bar show.
#include "resourcefile.h"
#include "ruvoversion.h"

#include <QTest>
#include <QtEndian>

#include <windows.h>

#include <vector>

namespace {

// Each path comes from a macro that must expand to a string literal, because QStringLiteral builds
// its data at compile time.
const QString ruvoProgram = QStringLiteral(RUVO_PROGRAM);
const QString setzenProgram = QStringLiteral(RUVO_SETZEN);
const QString giessenProgram = QStringLiteral(RUVO_GIESSEN);

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

// Asks for the record's size first, then has Windows fill a buffer of that size. An empty vector
// stands for failure of either call, so callers test for that before they query the record.
std::vector<char> versionRecord(const QString &program)
{
    const std::wstring path = wide(program);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<char> record(size);
    // The buffer already has its full size here, so a failed read has to clear it; otherwise its
    // zero bytes would pass for a record.
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, record.data()))
        record.clear();
    return record;
}

// The record's text under \StringFileInfo\040704E4\KEY, or a null string where it has none.
QString recordText(const std::vector<char> &record, const QString &key)
{
    // VerQueryValueW points this into the record's own buffer and copies nothing. The QString made
    // from it below is a copy and may outlive the record.
    void *value = nullptr;
    UINT length = 0;
    const std::wstring path = wide(QStringLiteral("\\StringFileInfo\\040704E4\\") + key);
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length))
        return QString();
    // For strings the length counts characters, normally with the closing null: "ruvo" gives 5,
    // and wcsnlen cuts that to 4. The length also bounds the search should no null be there.
    return length == 0
               ? QStringLiteral("")
               : QString::fromWCharArray(static_cast<const wchar_t *>(value),
                                         int(wcsnlen(static_cast<const wchar_t *>(value), length)));
}

// Where the window's own and the tools' records differ: the tools name themselves and say
// what they do, in the line their manual pages give them, begun with a capital.
QString toolDescription(const char *summary)
{
    QString text = QString::fromUtf8(summary);
    // The summary must hold at least one character, since the first is replaced in place.
    text[0] = text[0].toUpper();
    return text;
}

} // namespace

// Qt Test runs strings and fixedPart once for each row of the _data slot of the same name. Every
// run reads its program's file anew, so the tests share no state and may run singly or in any
// order.
class TestProgramRecords : public QObject
{
    Q_OBJECT

private slots:
    void strings_data();
    void strings();
    void fixedPart_data();
    void fixedPart();
    void mainIcon();
};

void TestProgramRecords::strings_data()
{
    // Each row below must stream its values in this order: program, key, value. Qt Test turns
    // plain literals such as "CompanyName" into QString, so they fit these columns.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString maker = QString::fromUtf8(ruvo::maker);
    const QString version = QString::fromUtf8(ruvo::fileVersion);
    const QString copyright = QString::fromUtf8(ruvo::copyright);
    const QString product = QString::fromUtf8(ruvo::productName);
    const QString productVersion = QString::fromUtf8(ruvo::productVersion);
    QTest::newRow("ruvo CompanyName") << ruvoProgram << "CompanyName" << maker;
    QTest::newRow("ruvo FileDescription") << ruvoProgram << "FileDescription"
                                          << "";
    QTest::newRow("ruvo FileVersion") << ruvoProgram << "FileVersion" << version;
    QTest::newRow("ruvo InternalName") << ruvoProgram << "InternalName"
                                       << "ruvo";
    QTest::newRow("ruvo LegalCopyright") << ruvoProgram << "LegalCopyright" << copyright;
    QTest::newRow("ruvo ProductName") << ruvoProgram << "ProductName" << product;
    QTest::newRow("ruvo ProductVersion") << ruvoProgram << "ProductVersion" << productVersion;

    // Both tools get the same eight rows from the loop; only path, name and description differ.
    const struct
    {
        QString program;
        QString name;
        QString description;
    } tools[] = {
        {setzenProgram, QStringLiteral("ruvo-setzen"), toolDescription(RUVO_SETZEN_SUMMARY)},
        {giessenProgram, QStringLiteral("ruvo-giessen"), toolDescription(RUVO_GIESSEN_SUMMARY)},
    };
    for (const auto &tool : tools) {
        // addRow formats its title as printf does and needs char data, so this array has to live
        // until the last addRow of the pass.
        const QByteArray name = tool.name.toUtf8();
        QTest::addRow("%s CompanyName", name.constData()) << tool.program << "CompanyName" << maker;
        QTest::addRow("%s FileDescription", name.constData())
            << tool.program << "FileDescription" << tool.description;
        QTest::addRow("%s FileVersion", name.constData())
            << tool.program << "FileVersion" << version;
        QTest::addRow("%s InternalName", name.constData())
            << tool.program << "InternalName" << tool.name;
        QTest::addRow("%s OriginalFilename", name.constData())
            << tool.program << "OriginalFilename" << tool.name + QStringLiteral(".exe");
        QTest::addRow("%s LegalCopyright", name.constData())
            << tool.program << "LegalCopyright" << copyright;
        QTest::addRow("%s ProductName", name.constData())
            << tool.program << "ProductName" << product;
        QTest::addRow("%s ProductVersion", name.constData())
            << tool.program << "ProductVersion" << productVersion;
    }
}

void TestProgramRecords::strings()
{
    QFETCH(QString, program);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const std::vector<char> record = versionRecord(program);
    // A failed check leaves the function at once, so recordText never gets an empty record.
    QVERIFY2(!record.empty(), qPrintable(program + QStringLiteral(" has no version record")));
    QCOMPARE(recordText(record, key), value);
}

void TestProgramRecords::fixedPart_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("ruvo") << ruvoProgram;
    QTest::newRow("ruvo-setzen") << setzenProgram;
    QTest::newRow("ruvo-giessen") << giessenProgram;
}

// The numbers Explorer shows as the file and product version, the record's language and
// code page: German, 1252.
void TestProgramRecords::fixedPart()
{
    QFETCH(QString, program);
    const std::vector<char> record = versionRecord(program);
    QVERIFY(!record.empty());
    void *value = nullptr;
    UINT length = 0;
    // The path of a single backslash selects the record's root block, the fixed numbers. The
    // length is compared before the cast's result is read.
    QVERIFY(VerQueryValueW(record.data(), L"\\", &value, &length));
    QCOMPARE(length, UINT(sizeof(VS_FIXEDFILEINFO)));
    const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
    QCOMPARE(fixed->dwSignature, DWORD(0xFEEF04BD));
    const DWORD high = ruvo::versionParts[0] << 16 | ruvo::versionParts[1];
    const DWORD low = ruvo::versionParts[2] << 16 | ruvo::versionParts[3];
    QCOMPARE(fixed->dwFileVersionMS, high);
    QCOMPARE(fixed->dwFileVersionLS, low);
    QCOMPARE(fixed->dwProductVersionMS, high);
    QCOMPARE(fixed->dwProductVersionLS, low);
    QCOMPARE(fixed->dwFileType, DWORD(VFT_APP));

    QVERIFY(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", &value, &length));
    // Four bytes are exactly one pair of language and code page; a second translation would make
    // it eight. The pair also forms the key in recordText: 0x0407 and 1252, which is 0x04E4, give
    // 040704E4.
    QCOMPARE(length, UINT(4));
    const auto *translation = static_cast<const WORD *>(value);
    QCOMPARE(translation[0], WORD(0x0407));
    QCOMPARE(translation[1], WORD(1252));
}

// ruvo.exe's MAINICON, the icon of its window, task bar button and Start-menu entry: the
// image of resources/ruvo.ico, byte for byte.
void TestProgramRecords::mainIcon()
{
    const std::wstring path = wide(ruvoProgram);
    // Loaded as a data file, the program is mapped for its resources only and none of its code
    // runs.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(module);
    // Yields an empty array if any step fails. The bytes are copied out of the module, so they
    // stay valid after FreeLibrary.
    const auto resourceBytes = [module](const wchar_t *name, const wchar_t *type) {
        HRSRC found = FindResourceW(module, name, type);
        HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const char *data = loaded ? static_cast<const char *>(LockResource(loaded)) : nullptr;
        return data ? QByteArray(data, int(SizeofResource(module, found))) : QByteArray();
    };
    const QByteArray group = resourceBytes(L"MAINICON", RT_GROUP_ICON);
    // The group directory (GRPICONDIR): one image, then its entry, whose last word is the
    // image's resource number.
    QVERIFY(group.size() >= 20);
    QCOMPARE(qFromLittleEndian<quint16>(group.constData() + 4), quint16(1));
    // The header takes 6 bytes and the entry 14, hence the 20 checked above; the entry's last word
    // starts at 6 + 12 = 18.
    const quint16 imageId = qFromLittleEndian<quint16>(group.constData() + 18);
    const QByteArray image = resourceBytes(MAKEINTRESOURCEW(imageId), RT_ICON);
    FreeLibrary(module);

    const QByteArray file = readResource(QStringLiteral("ruvo.ico"));
    // In the .ico file the entry is 16 bytes long and ends in a 32-bit offset to the image, also
    // at 6 + 12 = 18. Everything from that offset to the file's end is compared, so the image must
    // come last in the file.
    QCOMPARE(image, file.mid(qFromLittleEndian<qint32>(file.constData() + 18)));
}

// No GUI application is created: the tests only read files and need no display.
QTEST_GUILESS_MAIN(TestProgramRecords)
#include "tst_programrecords.moc"

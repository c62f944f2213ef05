// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/webcheck.h"

#include "cli/picturetrouble.h"
#include "cli/webreport.h"
#include "cli/webtransport.h"
#include "codepage/codepage.h"
#include "composer/setzen.h"
#include "composer/webpicture.h"

#include <memory>
#include <vector>

namespace {

// Checks a character folder on a web server and writes down what is wrong with it. addText()
// gathers the distinct characters of the texts; run() then tests the folder's address, asks for
// the pictures and builds the report. Calls of addText() therefore belong before run(), which also
// fills the tally and the missing flag that the accessors return. Characters, questions and paths
// are tied together by index, so the report keeps the order in which the texts first used the
// characters.
struct UrlDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// The address a browser asks for, from the line's: the path as UTF-8, percent-encoded
// where the URL standard encodes a path, "\" read as "/"; "%" and escapes stay as they are.
std::string browserAddress(const QString &linePath)
{
    // Each UTF-8 byte is judged on its own and can grow to three characters, hence the reserve:
    // "ä" is C3 A4 and becomes "%C3%A4".
    const QByteArray bytes = linePath.toUtf8();
    std::string url;
    url.reserve(std::size_t(bytes.size()) * 3);
    constexpr char hex[] = "0123456789ABCDEF";
    constexpr std::string_view encodedInPath = " \"<>`{}";
    for (const char byte : bytes) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 on, which would break
        // both the range test and the index into hex.
        const auto value = static_cast<unsigned char>(byte);
        if (value <= 0x20 || value >= 0x7F || encodedInPath.find(byte) != std::string_view::npos) {
            url += '%';
            url += hex[value >> 4];
            url += hex[value & 0xF];
        } else {
            url += byte == '\\' ? '/' : byte;
        }
    }
    return url;
}

} // namespace

bool isHttpAddress(QStringView folder)
{
    // Only the start is compared, in either case; run() finds out whether a usable host and port
    // follow.
    return folder.startsWith(u"http://", Qt::CaseInsensitive) ||
           folder.startsWith(u"https://", Qt::CaseInsensitive);
}

WebFolderCheck::WebFolderCheck(std::string folder, int timeLimitMs, bool encoded,
                               PictureFormat format, NamedTrouble named)
    : m_folder(std::move(folder)), m_timeLimitMs(timeLimitMs), m_encoded(encoded), m_format(format),
      m_named(std::move(named))
{
}

void WebFolderCheck::addText(std::string_view text)
{
    for (const char character : text) {
        // A reference into the table, so setting it below marks the character for later texts too.
        // The texts "abca" and "bd" leave "abcd" in m_characters.
        bool &seen = m_seen[static_cast<unsigned char>(character)];
        if (!seen)
            m_characters += character;
        seen = true;
    }
}

QStringList WebFolderCheck::run()
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // The folder's own faults, said once before any question.
    const QString folder = codepage::toUnicode(m_folder);
    {
        const UrlHandle url(curl_url());
        // Any file name serves here, whatever the format: the address is only parsed, never asked
        // for.
        const std::string address = browserAddress(folder + QStringLiteral("/a.gif"));
        const CURLUcode parsed = curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0);
        if (parsed == CURLUE_BAD_PORT_NUMBER)
            throw checkFailure(QStringLiteral("Die Webadresse „%1“ nennt keinen gültigen Port "
                                              "(1 bis 65535).")
                                   .arg(folder));
        // libcurl takes "https:///a.gif" for the host "a.gif": an empty host is told here.
        const qsizetype hostStart = folder.indexOf(QStringLiteral("://")) + 3;
        const bool noHost = hostStart < 3 || hostStart == folder.size() ||
                            QStringLiteral("/?#").contains(folder[hostStart]);
        if (noHost || parsed == CURLUE_NO_HOST || parsed == CURLUE_BAD_HOSTNAME)
            throw checkFailure(
                QStringLiteral("Die Webadresse „%1“ nennt keinen gültigen Rechner.").arg(folder));
        if (parsed != CURLUE_OK)
            throw checkFailure(QStringLiteral("Die Webadresse „%1“ ist ungültig (libcurl: „%2“).")
                                   .arg(folder, serverText(curl_url_strerror(parsed))));
    }

    // A picture that no browser loads is not asked for: the answer would not matter.
    std::vector<PictureQuestion> questions;
    std::vector<QString> paths;
    questions.reserve(m_characters.size());
    // For each character, its place in questions and paths, or -1 when it is not asked for. If the
    // second of three characters never loads, this holds 0, -1, 1.
    std::vector<int> probeOf(m_characters.size(), -1);
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        const char character = m_characters[i];
        if (webPictureNote(character, m_encoded).trouble == WebPictureTrouble::neverLoads)
            continue;
        const QString path = codepage::toUnicode(inFormat(
            m_encoded ? encodedPicturePath(m_folder, character) : picturePath(m_folder, character),
            m_format));
        probeOf[i] = int(questions.size());
        // The question gets the address as a browser sends it, while paths keeps the readable one
        // for the report. Both must grow together, as one index serves both.
        questions.emplace_back().way.url = browserAddress(path);
        paths.push_back(path);
    }
    askAll(questions, m_timeLimitMs, m_format);

    QStringList lines;
    for (std::size_t i = 0; i < m_characters.size(); ++i) {
        const QString trouble = pictureTroubleLine(m_characters[i], m_encoded);
        if (!trouble.isEmpty()) {
            // Shared by character, not by folder: a trouble already named elsewhere gives no
            // second line and no second count, but m_anyMissing below is still set for this
            // folder.
            bool &named = (*m_named)[static_cast<unsigned char>(m_characters[i])];
            if (!named) {
                named = true;
                lines += trouble;
                ++(probeOf[i] < 0 ? m_tally.neverShown : m_tally.warnings);
            }
            if (probeOf[i] < 0)
                m_anyMissing = true;
        }
        // Independent of the trouble above, so one character can give two lines: its own warning
        // and what the server answered.
        if (probeOf[i] >= 0) {
            const std::size_t asked = std::size_t(probeOf[i]);
            const PictureQuestion &question = questions[asked];
            const QString line =
                reportLine(paths[asked], question.way, question.answer, question.finding, m_format);
            if (!line.isEmpty())
                lines += line;
            m_anyMissing = m_anyMissing || question.finding.missing();
            ++m_tally.asked;
            // A picture shown after a redirect counts as found, although it has a report line.
            if (!question.finding.missing())
                ++m_tally.found;
        }
    }
    return lines;
}

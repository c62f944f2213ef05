// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The web check's words: a picture's report line from what the judgement found, and the
// messages that stop a check.

#include "cli/webjudgement.h"
#include "clibase/failure.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

// Text from the server or from libcurl, with its control characters made visible.
QString serverText(std::string_view text);

// A message that stops the check.
Failure checkFailure(const QString &problem);

// The picture's line: its path as the line has it, a tab and what is wrong; the path
// alone where it is missing; empty when there is nothing to say.
QString reportLine(const QString &path, const PictureWay &way, const WebAnswer &answer,
                   const Finding &finding, PictureFormat format);

// Why the check stops, for a finding that stops it.
Failure stopFailure(const PictureWay &way, const WebAnswer &answer, const Finding &finding);

// The time is up with `unanswered` questions open; `slowestUrl` is the address of the one
// that says most, which has received `headerBytes` of headers so far.
Failure timeLimitFailure(const std::string &slowestUrl, int timeLimitMs, std::size_t unanswered,
                         std::size_t headerBytes);

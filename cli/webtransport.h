// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The web check's questions, asked through libcurl as a browser asks for the pictures of
// a page: all at once, over a few connections to each server or one over HTTP/2, through
// the proxies the environment names, redirect by redirect as the judgement says, within
// one time limit.

#include "cli/webjudgement.h"

#include <vector>

// One picture asked for, and what came of it.
struct PictureQuestion
{
    PictureWay way;
    WebAnswer answer; // the last hop's
    Finding finding;
};

// Asks every question; throws a Failure when a finding stops the check, when the server
// cannot be asked at all, or when the time is up.
void askAll(std::vector<PictureQuestion> &questions, int timeLimitMs, PictureFormat format);

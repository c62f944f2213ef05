// SPDX-FileCopyrightText: 2026 Ruvo Schriftwerkstatt
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The link stands in the line as an unquoted href, which is the line's format: a blank, a
// tab or ">" ends it there, and ", ', `, = and < make the line invalid HTML. A warning
// names them; --kodieren writes them so that the link stays one attribute.

#include <QString>

#include <string>
#include <string_view>

// The warning for `link`, a line ended by a line break; empty when it has none of them.
QString linkBreakWarning(const QString &link);

// `link` (code page 1252) as --kodieren writes it: a blank, ", <, >, ` and a tab
// percent-encoded, as in the pictures' addresses, and ', = and & as character references,
// which the browser reads back to the same link (%3D or %26 would change a query).
std::string encodedLink(std::string_view link);
